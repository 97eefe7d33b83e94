// What the renderer needs to know of the camera for one picture: the view and projection
// matrices, the camera's place and axes, the screen size and the clear colour.
//
// The scene is left-handed and the camera looks along its +z axis; the projection maps the
// view space (x right, y up, z forward) to OpenGL clip space (depth -1..1).
//
//   View v = mainView(world, {1280, 720});      // the main camera, on a 1280 x 720 screen
#pragma once

#include "platform/math.h"

namespace platform {

class Camera;
class Transform;
class World;

struct View {
    Mat4 view{1.0f};       // world -> camera
    Mat4 projection{1.0f}; // camera -> clip
    Vec3 position{0, 0, 0};
    Vec3 forward{0, 0, 1};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec2 screenSize{1280, 720};
    Vec4 clearColor{0.53f, 0.78f, 0.94f, 1}; // a daytime sky
};

// A perspective view from a camera object's transform (scale ignored). fovDegrees is the
// vertical field of view.
View perspectiveView(const Transform& camera, float fovDegrees, float nearPlane, float farPlane,
                     const Vec2& screenSize);
// The same from a position and rotation.
View perspectiveView(const Vec3& position, const Quat& rotation, float fovDegrees, float nearPlane,
                     float farPlane, const Vec2& screenSize);
// The view of a camera component on a screen of that size.
View cameraView(const Camera& camera, const Vec2& screenSize);
// The view of the world's main camera; without one, a camera at the origin looking along +z.
View mainView(World& world, const Vec2& screenSize);

} // namespace platform
