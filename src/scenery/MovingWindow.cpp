/*
 * Moves the window in two ways that write the same local position: tweens between the hidden and
 * shown places, and a drift towards random targets. start() sets the centre of the drift and
 * begins the repeating call that picks targets, which update() follows only while shake is set.
 */
#include "scenery/MovingWindow.h"

#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <algorithm>

namespace {
constexpr platform::Vec3 kShown{0, 0, 0.5f};
constexpr platform::Vec3 kHidden{0, 0, 0};
// How far a shake target lies from the centre, at most, in x and in y.
constexpr float kShakeReach = 0.015f;
} // namespace

void MovingWindow::start() {
    // A value given to shake before start() is lost here.
    shake = false;
    origin = kShown;
    // Repeats whether or not shake is set. Until the first call, after 0.12 s, target is still the
    // local origin, which is the hidden place.
    invokeRepeating("ChangeTarget", 0.12f, 0.15f);
}

void MovingWindow::update() {
    if (!shake) return;
    const platform::Vec3 p = transform().localPosition();
    transform().setLocalPosition(p + std::clamp(rate, 0.0f, 1.0f) * (target - p));
}

void MovingWindow::showWindow() {
    world().tweens().moveTo(
        gameObject(), kShown,
        {.time = 1.5f, .ease = platform::Ease::CubicOut, .space = platform::Space::Local});
}

void MovingWindow::hideWindow() {
    world().tweens().moveTo(
        gameObject(), kHidden,
        {.time = 1.5f, .ease = platform::Ease::CubicOut, .space = platform::Space::Local});
}

void MovingWindow::startWindowShake() {
    shake = true;
}

void MovingWindow::stopWindowShake() {
    // Cleared first, so that update() leaves the position to the tween.
    shake = false;
    showWindow();
}

void MovingWindow::ChangeTarget() {
    const float r1 = world().random().range(-kShakeReach, kShakeReach);
    const float r2 = world().random().range(-kShakeReach, kShakeReach);
    target = {origin.x + r1, origin.y + r2, origin.z};
}

std::span<const platform::Callable> MovingWindow::callables() const {
    static const platform::Callable table[] = {
        platform::method<&MovingWindow::ChangeTarget>("ChangeTarget"),
    };
    return table;
}

namespace {
const platform::Registration<MovingWindow> kReg{"MovingWindow",
                                                {platform::field("shake", &MovingWindow::shake)},
                                                {.calls = {platform::sendsOwn("ChangeTarget")}}};
} // namespace
