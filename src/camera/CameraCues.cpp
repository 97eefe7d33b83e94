/*
 * Switches between two states each frame on spinnerHandler::spinning: busy ends the sway and eases
 * the camera home, idle counts up to the next sway and then keeps it supplied with new targets.
 * The sway's motion comes from whatever on the same object answers the messages; only the homeward
 * tweens are started here. start() has to run while the camera stands at its rest pose, because
 * home() and goHome() both measure against what it records.
 */
#include "camera/CameraCues.h"

#include "platform/scene/registry.h"

#include "flow/spinnerHandler.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <cmath>

namespace {

// Closer than this to the home pose counts as home (units; and the rotation's dot product).
constexpr float kHomeDistance = 1e-4f;
constexpr float kHomeAlignment = 1 - 1e-7f;

} // namespace

void CameraCues::start() {
    homePos_ = transform().localPosition();
    homeRot_ = transform().localRotation();
    // Until the first shuffle the drift targets sit at the world's origin.
    gameObject().sendMessage("ShuffleCamTarget");
}

bool CameraCues::home() const {
    const platform::Transform& t = transform();
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation, so a dot product near -1 is also home.
    return platform::length(t.localPosition() - homePos_) < kHomeDistance &&
           std::abs(glm::dot(t.localRotation(), homeRot_)) > kHomeAlignment;
}

void CameraCues::update() {
    if (spinnerHandler::spinning) {
        waited_ = 0;
        if (swaying_) {
            swaying_ = false;
            // The sway stops before goHome(), so the follow mode and the tweens do not both write
            // the camera's pose.
            gameObject().sendMessage("stopMenuRotation");
        }
        goHome();
        return;
    }

    const float dt = world().time().deltaTime;
    if (!swaying_) {
        waited_ += dt;
        if (waited_ >= swayDelay) startSway();
        return;
    }
    sinceShuffle_ += dt;
    if (sinceShuffle_ >= shuffleEvery) {
        sinceShuffle_ = 0;
        gameObject().sendMessage("ShuffleCamTarget");
    }
}

void CameraCues::startSway() {
    platform::Tweens& tw = world().tweens();
    tw.stop(homeMove_);
    tw.stop(homeTurn_);
    swaying_ = true;
    sinceShuffle_ = 0;
    gameObject().sendMessage("ShuffleCamTarget");
    gameObject().sendMessage("startMenuRotation");
}

void CameraCues::goHome() {
    platform::Tweens& tw = world().tweens();
    // Called in every busy frame, so a running tween must be left alone; restarting it each time
    // would keep the easing at its beginning.
    if (tw.isRunning(homeMove_) || tw.isRunning(homeTurn_) || home()) return;
    const platform::TweenOptions opts{
        .time = homeTime, .ease = platform::Ease::SineInOut, .space = platform::Space::Local};
    homeMove_ = tw.moveTo(gameObject(), homePos_, opts);
    homeTurn_ = tw.rotateTo(gameObject(), platform::toEuler(homeRot_), opts);
}

namespace {
const platform::Registration<CameraCues> kReg{
    "CameraCues",
    {
        platform::field("swayDelay", &CameraCues::swayDelay),
        platform::field("shuffleEvery", &CameraCues::shuffleEvery),
        platform::field("homeTime", &CameraCues::homeTime),
    },
    {.calls = {platform::sendsToOwnObject("ShuffleCamTarget"), platform::sendsToOwnObject("stopMenuRotation"),
               platform::sendsToOwnObject("startMenuRotation")}}};
} // namespace
