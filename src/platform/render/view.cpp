/*
 * Builds the matrices and axes of a camera for one picture. mainView picks the main camera or a
 * fixed default, cameraView reads the lens fields, and both end in the overload that takes a
 * position and a rotation, where bad lens values are replaced.
 */
#include "platform/render/view.h"

#include "platform/render/camera.h"
#include "platform/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

View perspectiveView(const Vec3& position, const Quat& rotation, float fovDegrees, float nearPlane,
                     float farPlane, const Vec2& screenSize) {
    View v;
    v.screenSize = screenSize;
    v.position = position;
    v.forward = rotate(rotation, {0, 0, 1});
    v.right = rotate(rotation, {1, 0, 0});
    v.up = rotate(rotation, {0, 1, 0});
    // Left without scale, so a scaled camera object does not stretch the picture. With no
    // rotation, a camera at z = 5 gets the world origin at view z = -5, behind it.
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    v.view = glm::inverse(cameraToWorld);
    const float aspect = screenSize.y > 0 && screenSize.x > 0 ? screenSize.x / screenSize.y : 16.0f / 9.0f;
    const float fov = std::clamp(std::isfinite(fovDegrees) ? fovDegrees : 60.0f, 1.0f, 179.0f);
    const float n = nearPlane > 0 ? nearPlane : 0.01f;
    // Equal planes would divide by zero in the projection. A NaN fails both comparisons and so
    // takes the fallback too.
    const float f = farPlane > n ? farPlane : n + 1000.0f;
    v.projection = glm::perspectiveLH_NO(glm::radians(fov), aspect, n, f);
    return v;
}

View perspectiveView(const Transform& camera, float fovDegrees, float nearPlane, float farPlane,
                     const Vec2& screenSize) {
    return perspectiveView(camera.position(), camera.rotation(), fovDegrees, nearPlane, farPlane, screenSize);
}

View cameraView(const Camera& camera, const Vec2& screenSize) {
    return perspectiveView(camera.transform(), camera.fieldOfView, camera.nearClipPlane, camera.farClipPlane,
                           screenSize);
}

View mainView(World& world, const Vec2& screenSize) {
    if (const Camera* cam = Camera::main(world)) return cameraView(*cam, screenSize);
    return perspectiveView(Vec3{0, 0, 0}, kIdentity, 60, 0.3f, 1000, screenSize);
}

} // namespace platform
