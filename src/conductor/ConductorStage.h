// Keeps the conductor whole in view beside the wheel on every screen shape. It sits on the
// object the conductor hangs on (the camera's mount) and moves that object, so the figure's
// post and scale stay what the screen-shape table gives and only where the table's frame
// shows on the screen changes:
// - sideways, when the figure standing at its post would stick out of the view's right edge:
//   just far enough in that it stands `margin` (a fraction of the view's half width) inside;
// - upward, on screens taller than `tallAspect` (width over height): so that the figure's feet
//   stand at the height of `standLevel` (a point of the scene, by the wheel's foot) instead of
//   low on the bare ground below the wheel.
//
//   cameraMount: {"type": "ConductorStage", "conductor": "Conductor", "right": 0.06,
//                 "feet": 0.11, "standLevel": [-1, -2.5, -1.5]}
//
// `right` and `feet` are how far the figure reaches to its right and down from its origin at
// scale 1. The mount's scale (CameraFit's) counts; the mount must not be turned.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

class ConductorStage : public platform::Component {
  public:
    void start() override;
    void update() override;

    // The mount's offset from where the scene put it, for the view as it is now.
    platform::Vec3 offsetNow();

    platform::GameObject* conductor = nullptr;
    float right = 0.06f;
    float feet = 0.11f;
    float margin = 0.02f;
    float tallAspect = 9.0f / 16.0f;
    platform::Vec3 standLevel{-1, -2.5f, -1.5f};

  private:
    void place();
    platform::Vec3 base_{0, 0, 0};
    platform::Vec3 offset_{0, 0, 0};
};
