// A perspective camera: the view the scene is drawn from, and the mapping between screen pixels
// and the scene.
//
// The camera looks along its object's +z axis (left-handed: x right, y up). The field of view is
// vertical, in degrees; the aspect is the screen's width over its height, read from the world's
// input model. Screen points are pixels with the origin at the bottom-left and y up; the z of a
// screen point is its depth in world units in front of the camera (negative behind it).
//
// projectionMatrix() maps camera space to OpenGL clip space (x, y, z in -1..1 after the divide,
// near plane at z = -1, far plane at z = +1); viewMatrix() maps world space to camera space (x
// right, y up, z forward), ignoring the camera object's scale. A renderer draws with
// projection * view * model directly.
//
//   Camera* cam = Camera::main(world);
//   Ray ray = cam->screenPointToRay(input.mousePosition());
//   Vec3 s = cam->worldToScreenPoint(target.position());   // pixels, and depth in z
//
// Bad values never produce a broken matrix: the field of view is kept within [1, 179] degrees
// (60 when not finite), the near plane above 0 (0.01 otherwise) and the far plane beyond the
// near one (near + 1000 otherwise).
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/ray.h"

namespace platform {

class World;

class Camera : public Component {
  public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // Screen width over height.
    float aspect() const;
    Vec2 screenSize() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    // The ray from the near plane through a screen point, with a unit direction. A point that
    // is not finite gives a ray with a zero direction, which hits nothing.
    Ray screenPointToRay(Vec2 pixels) const;
    // Pixels in x and y, depth in front of the camera in z. A point in the camera's own plane
    // (depth 0) maps to the screen centre.
    Vec3 worldToScreenPoint(Vec3 world) const;

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera on an active object, in scene order; null when there is none.
    static Camera* main(World& world);
};

} // namespace platform
