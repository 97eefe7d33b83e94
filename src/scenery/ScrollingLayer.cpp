/*
 * Drives the sliding layers and registers their five kinds for the scene. awake() fixes the point
 * the jumps return to; update() then slides at the current speed, which running ramps change
 * through a pointer.
 */
#include "scenery/ScrollingLayer.h"

#include "platform/scene/registry.h"
#include "scenery/bgScroller.h"
#include "scenery/bgScrollerCloudConstant.h"
#include "scenery/bgScrollerCloudTiled.h"
#include "scenery/bgScrollerHills.h"
#include "scenery/bgScrollerTerrain.h"

void ScrollingLayer::awake() {
    m_startPosition = transform().position();
    // Only the return point shifts, not the layer: tiled clouds placed at x 30 get 13, so they
    // jump at 63, back to 13.
    m_startPosition.x -= m_row->startBackX;
}

void ScrollingLayer::update() {
    scenery::slideAndWrap(*this, speed, m_startPosition, tileSizeX);
}

platform::Routine ScrollingLayer::ramp(scenery::Ramp scenery::Ramps::*which) {
    // A row without ramps holds null here, which the next line would dereference.
    if (!m_row->ramps) return {};
    // The ramp keeps the address of `speed`, so the layer must outlive it; ramps running together
    // add up.
    return scenery::speedRamp(&speed, m_row->ramps->*which);
}

platform::Routine ScrollingLayer::speedUp() {
    return ramp(&scenery::Ramps::speedUp);
}
platform::Routine ScrollingLayer::speedUp2x() {
    return ramp(&scenery::Ramps::speedUp2x);
}
platform::Routine ScrollingLayer::slowDown() {
    return ramp(&scenery::Ramps::slowDown);
}
platform::Routine ScrollingLayer::slowDown2x() {
    return ramp(&scenery::Ramps::slowDown2x);
}

namespace {

// Each kind under the name its row gives, with the fields the scene may set: the speed, and the
// tile where the row leaves it to the scene.
template <class Kind> platform::Registration<Kind> registration() {
    std::vector<platform::FieldInfo> fields;
    // Has to be `if constexpr`: tileSizeX is protected in the other kinds, so naming it there
    // would not compile.
    if constexpr (Kind::kRow.tileFromScene) fields.push_back(platform::field("tileSizeX", &Kind::tileSizeX));
    fields.push_back(platform::field("speed", &Kind::speed));
    return platform::Registration<Kind>(Kind::kRow.kind, std::move(fields));
}

// Constructed during static initialisation, with no call needed; a new kind needs its own line.
const auto kRegBg = registration<bgScroller>();
const auto kRegCloudConstant = registration<bgScrollerCloudConstant>();
const auto kRegCloudTiled = registration<bgScrollerCloudTiled>();
const auto kRegHills = registration<bgScrollerHills>();
const auto kRegTerrain = registration<bgScrollerTerrain>();

} // namespace
