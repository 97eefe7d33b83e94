/*
 * Slides its own object in and out with one tween per call, easing out on entry and easing in on
 * exit.
 */
#include "flow/MovingSpinner.h"

#include "platform/scene/registry.h"

#include "platform/tween/tweens.h"
#include "platform/world.h"

void MovingSpinner::showSpinner() {
    // The tween starts from the current place, so the jump has to come first.
    transform().setPosition(m_offScreenEnterPos);
    world().tweens().moveTo(gameObject(), m_onScreenPos,
                            {.time = 4.0f, .ease = platform::Ease::QuadOut, .space = platform::Space::Local});
}

void MovingSpinner::hideSpinner() {
    world().tweens().moveTo(gameObject(), m_offScreenPos,
                            {.time = 2.5f, .ease = platform::Ease::QuadIn, .space = platform::Space::Local});
}

namespace {
const platform::Registration<MovingSpinner> kReg{"MovingSpinner"};
} // namespace
