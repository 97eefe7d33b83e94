/*
 * Turns touches that begin on the wheel into swipe events. Each frame, unless detection is off or
 * the wheel is spinning, update walks the touches: a beginning one casts the look that may arm
 * hitSpinner and stores its position, an ending one is classified, given a force and raised. The
 * event goes out only when direction, force, a subscriber and the armed flag are all there. The
 * switch and the signal are static, so every detector shares them, while the start position and
 * the flag belong to the instance.
 */
#include "input/swipehandler.h"

#include "flow/spinnerHandler.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/pointer_hit.h"
#include "platform/scene/registry.h"
#include "platform/world.h"

#include <cmath>

bool swipehandler::enableSwipe = true;
swipehandler::swipedEvent swipehandler::swiped;

// Statics outlive any one component, so both are put back by hand; without the clear, earlier
// subscribers would stay connected.
void swipehandler::resetStatics() {
    enableSwipe = true;
    swiped.clear();
}

swipehandler::ESwipeDirection swipehandler::classify(platform::Vec2 touchPos, platform::Vec2 pointerPos,
                                                     platform::Vec2 initialPos, std::int32_t touchLenght) {
    const platform::Vec2 d = touchPos - initialPos;
    const float len = platform::length(d);
    // A touch that ends where it began gets a zero vector instead of a division by zero; it then
    // fails every test below and ends as ENoSwipe.
    const platform::Vec2 n = len > 0.00001f ? d / len : platform::Vec2{0, 0};
    const float minLength = static_cast<float>(touchLenght);

    // Within 30 degrees of an axis (sin 30 = 0.5): an axis swipe, if it is long enough.
    if (n.x > -0.5f && n.x < 0.5f && n.y > 0)
        return touchPos.y - initialPos.y > minLength ? swipeHandlerEventArgs::EUp
                                                     : swipeHandlerEventArgs::ENoSwipe;
    // The bounds are strict: a component of exactly 0.5 falls through to the diagonals.
    if (n.x > -0.5f && n.x < 0.5f && n.y < 0)
        return touchPos.y - initialPos.y < -minLength ? swipeHandlerEventArgs::EDown
                                                      : swipeHandlerEventArgs::ENoSwipe;
    if (n.y > -0.5f && n.y < 0.5f && n.x < 0)
        return pointerPos.x - initialPos.x < -minLength ? swipeHandlerEventArgs::ELeft
                                                        : swipeHandlerEventArgs::ENoSwipe;
    if (n.y > -0.5f && n.y < 0.5f && n.x > 0)
        return pointerPos.x - initialPos.x > minLength ? swipeHandlerEventArgs::ERight
                                                       : swipeHandlerEventArgs::ENoSwipe;
    // The diagonals, 30 to 60 degrees from the axes, have no minimum length.
    if (n.x < 0 && n.y > 0) return swipeHandlerEventArgs::EUpLeft;
    // A move from (100, 100) to (104, 104) gives n of about (0.71, 0.71) and counts as EUpRight,
    // though it is under 6 pixels long.
    if (n.x > 0 && n.y > 0) return swipeHandlerEventArgs::EUpRight;
    if (n.x < 0 && n.y < 0) return swipeHandlerEventArgs::EDownLeft;
    if (n.x > 0 && n.y < 0) return swipeHandlerEventArgs::EDownRight;
    return swipeHandlerEventArgs::ENoSwipe;
}

std::optional<float> swipehandler::swipeForce(float deltaTime) {
    if (!std::isfinite(deltaTime) || !(deltaTime > 0)) return std::nullopt;
    // 0.02 seconds gives a force of 50, 0.5 seconds gives 2.
    const float force = 1.0f / deltaTime; // the direction is a unit vector
    // A tiny positive time, such as 1e-39, still overflows the division to infinity.
    if (!std::isfinite(force)) return std::nullopt;
    return force;
}

void swipehandler::update() {
    if (!enableSwipe || spinnerHandler::spinning) return;
    const platform::Input& input = world().input();
    // The count is read again before each touch: a handler may change the scene.
    for (int i = 0; i < input.touchCount(); ++i) {
        const platform::Touch touch = input.getTouch(i);
        if (touch.phase == platform::TouchPhase::Began) {
            shootRay();
            m_initialPos = touch.position;
        } else if (touch.phase == platform::TouchPhase::Ended) {
            const ESwipeDirection direction =
                classify(touch.position, input.mousePosition(), m_initialPos, touchLenght);
            if (direction == swipeHandlerEventArgs::ENoSwipe) continue;
            const std::optional<float> force = swipeForce(touch.deltaTime);
            if (!force || swiped.empty() || !hitSpinner) continue;
            // The record carries the start position, since the spinner input picks its quadrant
            // from where the swipe began.
            const swipeHandlerEventArgs e(direction, m_initialPos, *force);
            swiped.emit(this, e);
            // Disarmed once raised, so the next swipe needs a new touch on the wheel.
            hitSpinner = false;
        }
    }
}

void swipehandler::shootRay() {
    // The world's one look for the frame, through the main camera: trigger areas are passed
    // through, as for the director's taps, so only the wheel's own collider counts.
    const platform::PointerHit& hit = world().pointerHit();
    if (hit.within(100) && hit.ray.collider && hit.ray.collider->name() == "spinCylinder") hitSpinner = true;
}

namespace {
// The object name here matches the one shootRay compares, so a rename has to change both.
const platform::Registration<swipehandler> kReg{"swipehandler",
                                                {platform::field("touchLenght", &swipehandler::touchLenght)},
                                                {.objects = {"spinCylinder"}}};
const platform::StaticReset kReset{&swipehandler::resetStatics};
} // namespace
