// When the camera director's moves happen in the packaged game: a slow glide toward the wheel
// while it waits for a swipe, and back home as soon as the wheel is busy.
//
// Sits next to MovingCamera on the camera object and reaches it only by name. Once the wheel
// has waited `glideDelay` seconds (the director's `spinning` is false), the idle mode starts
// with fresh drift targets, reshuffled every `shuffleEvery` seconds; after `glideLength`
// seconds of gliding, or as soon as the wheel is busy again, the idle mode stops and the camera
// eases back to the pose it had at the start (`homeTime` seconds, in local space).
//
// The window, the conductor and the tickets hang on the camera or sit just in front of it, so
// the camera is always home while a sector sequence runs. A home move that something stopped
// (a spin stops every tween) starts again in the next frame.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/tween/tween_options.h"

class CameraCues : public platform::Component {
  public:
    void start() override;
    void update() override;

    float glideDelay = 3;
    float glideLength = 10;
    float shuffleEvery = 4;
    float homeTime = 1.5f;

    bool gliding() const { return gliding_; }
    bool home() const;

  private:
    void startGlide();
    void goHome();

    platform::Vec3 homePos_{0, 0, 0};
    platform::Quat homeRot_ = platform::kIdentity;
    float waited_ = 0;
    float glided_ = 0;
    float sinceShuffle_ = 0;
    bool gliding_ = false;
    platform::TweenId homeMove_{};
    platform::TweenId homeTurn_{};
};
