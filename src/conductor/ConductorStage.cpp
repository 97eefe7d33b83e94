/*
 * Works out each frame how far the mount must shift from its starting place, and moves it only
 * when the answer changes. start() records that place before the first shift and offsets are
 * measured from it, so they never add up. The figure's post and scale are read afresh each time,
 * so a refit takes effect at the next update.
 */
#include "conductor/ConductorStage.h"

#include "platform/scene/registry.h"

#include "conductor/MovingConductor.h"
#include "platform/render/camera.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>

void ConductorStage::start() {
    base_ = transform().localPosition();
    place();
}

void ConductorStage::update() {
    place();
}

platform::Vec3 ConductorStage::offsetNow() {
    const platform::Camera* camera = platform::Camera::main(world());
    const MovingConductor* figure = conductor ? conductor->getComponent<MovingConductor>() : nullptr;
    if (!camera || !figure) return {0, 0, 0};
    const float aspect = camera->aspect();
    const platform::Vec3 post = figure->onScreenPos();
    const float s = conductor->transform().localScale().x;
    const platform::Vec3 k = transform().localScale();
    const float depth = base_.z + k.z * post.z;
    const float halfTall = depth * std::tan(glm::radians(camera->fieldOfView) / 2);
    if (!std::isfinite(aspect) || !(aspect > 0) || !(depth > 0) || !std::isfinite(halfTall)) return {0, 0, 0};

    platform::Vec3 offset{0, 0, 0};
    const float reach = base_.x + k.x * (post.x + s * right);
    // The view's half width at the figure's depth is aspect * halfTall. With aspect 0.5, halfTall
    // 1 and margin 0.02 the limit is 0.49: a reach of 0.55 gives -0.06, a reach of 0.4 gives 0.
    offset.x = std::min(0.0f, (1 - margin) * aspect * halfTall - reach);
    if (aspect < tallAspect) {
        const platform::Vec4 level = camera->viewMatrix() * platform::Vec4(standLevel, 1);
        if (level.z > 0) {
            const float feetAt = base_.y + k.y * (post.y - s * feet);
            // level.y * depth / level.z carries the scene point along its line of sight to the
            // figure's depth; max() keeps the shift from going down.
            offset.y = std::max(0.0f, level.y * depth / level.z - feetAt);
        }
    }
    return std::isfinite(offset.x) && std::isfinite(offset.y) ? offset : platform::Vec3{0, 0, 0};
}

void ConductorStage::place() {
    const platform::Vec3 offset = offsetNow();
    if (offset == offset_) return;
    offset_ = offset;
    transform().setLocalPosition(base_ + offset);
}

namespace {
const platform::Registration<ConductorStage> kReg{
    "ConductorStage",
    {
        platform::field("conductor", &ConductorStage::conductor),
        platform::field("right", &ConductorStage::right),
        platform::field("feet", &ConductorStage::feet),
        platform::field("margin", &ConductorStage::margin),
        platform::field("tallAspect", &ConductorStage::tallAspect),
        platform::field("standLevel", &ConductorStage::standLevel),
    }};
} // namespace
