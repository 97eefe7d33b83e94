/*
 * Scales the object so that it fills the view of the main camera, checking in start and again on
 * update. The work goes through fit(), which returns early while the aspect and field of view
 * match the last fitted pair.
 */
#include "camera/ViewCover.h"

#include "platform/scene/registry.h"

#include "platform/render/camera.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>

void ViewCover::start() {
    // Must come before fit(), which overwrites this scale; later fits multiply the saved value, so
    // factors do not pile up.
    baseScale_ = transform().localScale();
    fit();
}

void ViewCover::update() {
    fit();
}

float ViewCover::coverFactor(const platform::Vec2& size, const platform::Vec2& view) {
    if (!(size.x > 0) || !(size.y > 0)) return 1;
    const float f = std::max(view.x / size.x, view.y / size.y);
    return std::isfinite(f) ? std::max(1.0f, f) : 1.0f;
}

void ViewCover::fit() {
    const platform::Camera* camera = platform::Camera::main(world());
    if (!camera) return;
    const float aspect = camera->aspect();
    if (aspect == fittedAspect_ && camera->fieldOfView == fittedFov_) return;
    fittedAspect_ = aspect;
    fittedFov_ = camera->fieldOfView;
    // View height at `depth`: a 60 degree field of view at 0.5 gives 2 * 0.5 * tan(30), about
    // 0.577.
    const float tall = 2 * depth * std::tan(glm::radians(camera->fieldOfView) / 2);
    const float f = coverFactor({baseScale_.x, baseScale_.y}, {tall * aspect, tall});
    transform().setLocalScale(baseScale_ * f);
}

namespace {
const platform::Registration<ViewCover> kReg{"ViewCover", {platform::field("depth", &ViewCover::depth)}};
} // namespace
