/*
 * Recomputes the view only when the camera's aspect differs from the last one fitted, then derives
 * the field of view, the camera's offset and the mount's scale from it together. The conversions
 * go through the tangent of the half angle, because widths on the view plane scale with aspect
 * while angles do not.
 */
#include "camera/CameraFit.h"

#include "platform/scene/registry.h"

#include "platform/render/camera.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>

namespace {

float halfTan(float degrees) {
    return std::tan(glm::radians(degrees) / 2);
}
float fromHalfTan(float t) {
    return glm::degrees(2 * std::atan(t));
}

} // namespace

void CameraFit::start() {
    apply();
}

void CameraFit::update() {
    apply();
}

float CameraFit::fitFor(float aspect) const {
    if (!std::isfinite(aspect) || aspect <= 0) return fieldOfView;
    // With 60 degrees at 16:9, 0.577 * 1.778 gives about 91.49 across, inside the limits, so 60
    // stays. At 9:16 it gives about 36, which is raised to 50, and the vertical view becomes about
    // 79.3.
    const float across = fromHalfTan(halfTan(fieldOfView) * aspect);
    // Keeps the clamp's bounds in order; if the minimum is set above the maximum, the maximum
    // wins.
    const float lo = std::min(minHorizontalFov, maxHorizontalFov);
    const float wanted = std::clamp(across, lo, maxHorizontalFov);
    return wanted == across ? fieldOfView : fromHalfTan(halfTan(wanted) / aspect);
}

platform::Camera* CameraFit::camera() {
    const platform::SceneVersion now = world().sceneVersion();
    if (now != cameraAt_) {
        camera_ = gameObject().getComponent<platform::Camera>();
        cameraAt_ = now;
    }
    return camera_;
}

void CameraFit::apply() {
    platform::Camera* camera = this->camera();
    if (!camera) return;
    const float aspect = camera->aspect();
    // fittedAspect_ starts at 0, so the first real aspect gets through.
    if (aspect == fittedAspect_) return;
    fittedAspect_ = aspect;
    camera->fieldOfView = fitFor(aspect);
    // Moved by the difference only, so that whatever else moves the camera keeps its part.
    const platform::Vec3 offset = aspect < 1 ? portraitOffset : platform::Vec3{0, 0, 0};
    transform().setLocalPosition(transform().localPosition() + offset - offset_);
    offset_ = offset;
    if (mount) {
        const float k = halfTan(camera->fieldOfView) / halfTan(fieldOfView);
        mount->transform().setLocalScale({k, k, 1});
    }
}

namespace {
const platform::Registration<CameraFit> kReg{
    "CameraFit",
    {
        platform::field("fieldOfView", &CameraFit::fieldOfView),
        platform::field("maxHorizontalFov", &CameraFit::maxHorizontalFov),
        platform::field("minHorizontalFov", &CameraFit::minHorizontalFov),
        platform::field("mount", &CameraFit::mount),
        platform::field("portraitOffset", &CameraFit::portraitOffset),
    }};
} // namespace
