// When the camera director's moves happen in the packaged game: a slow sway of the camera
// around its start while the wheel waits for a swipe, and back home as soon as the wheel is busy.
//
// Sits next to MovingCamera on the camera object and reaches it only by name. Once the wheel
// has waited `swayDelay` seconds (the director's `spinning` is false), the menu mode starts
// with fresh drift targets, reshuffled every `shuffleEvery` seconds: the camera drifts within
// 0.3 of its start and keeps facing the train's heading, straight ahead. As soon as the wheel
// is busy again the mode stops and the camera eases back to the pose it had at the start
// (`homeTime` seconds, in local space).
//
// Why the menu mode and not the idle mode's turn toward the wheel: the scenery layers scroll
// along the camera's right-hand axis, so a camera turned even a few degrees sends them out of
// line, and the window, the conductor and the tickets hang on the camera or sit just in front
// of it. For the same reason the camera is always home while a sector sequence runs. A home
// move that something stopped (a spin stops every tween) starts again in the next frame.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/tween/tween_options.h"

class CameraCues : public platform::Component {
  public:
    void start() override;
    void update() override;

    float swayDelay = 3;
    float shuffleEvery = 4;
    float homeTime = 1.5f;

    bool swaying() const { return swaying_; }
    bool home() const;

  private:
    void startSway();
    void goHome();

    platform::Vec3 homePos_{0, 0, 0};
    platform::Quat homeRot_ = platform::kIdentity;
    float waited_ = 0;
    float sinceShuffle_ = 0;
    bool swaying_ = false;
    platform::TweenId homeMove_{};
    platform::TweenId homeTurn_{};
};
