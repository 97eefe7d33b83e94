// Fits the camera's view to the screen's shape: the scene is laid out for 16:9, so a wider
// screen sees no more to the sides than 16:9 does (the view narrows from top and bottom
// instead, and nothing parked beside the view shows), and a narrow, portrait screen opens the
// view upward and downward until it is at least `minHorizontalFov` wide, so the wheel and the
// title still fit across.
//
//   Main Camera: {"type": "Camera", "fieldOfView": 60}, {"type": "CameraFit"}
//
// It sets the Camera's vertical field of view on its object whenever the screen's shape
// changes, from `fieldOfView` (the vertical view between the two limits). What hangs on the
// camera under `mount` keeps the size and place it has with `fieldOfView`: the mount is
// stretched across the view (x and y, not depth) by as much as the view has widened, so the
// conductor's fit to the screen's shape holds whatever the view. On a portrait screen the
// camera also stands `portraitOffset` (local units) from where the scene put it, for the
// pieces laid out in front of it off the middle (the tickets).
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

#include <cstdint>

namespace platform {
class Camera;
}

class CameraFit : public platform::Component {
  public:
    void start() override;
    void update() override;

    // The vertical field of view, in degrees, for a screen of that aspect (width over height).
    float fitFor(float aspect) const;

    float fieldOfView = 60;
    float maxHorizontalFov = 91.5f; // a little over what 16:9 sees across with 60 degrees upright
    float minHorizontalFov = 50;
    platform::GameObject* mount = nullptr; // a child of the camera, or none
    platform::Vec3 portraitOffset{0, 0, 0};

  private:
    void apply();
    // The Camera on this object, looked for again only when components came or went or one
    // was removed (asked every frame).
    platform::Camera* camera();
    platform::Camera* camera_ = nullptr;
    platform::SceneVersion cameraAt_;
    float fittedAspect_ = 0;
    platform::Vec3 offset_{0, 0, 0}; // the part of the camera's position that is ours
};
