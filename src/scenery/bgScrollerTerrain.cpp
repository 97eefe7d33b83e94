/*
 * Slides the layer through slideAndWrap, jumping back to a point left of its scene place, at a
 * `speed` that the four ramps change in place.
 */
#include "scenery/bgScrollerTerrain.h"

#include "platform/scene/registry.h"
#include "scenery/layerScroll.h"

void bgScrollerTerrain::awake() {
    // Placed at x 5 with a tile of 50, the layer has its start at -15, so it first jumps on
    // reaching 35.
    m_startPosition = transform().position() - platform::Vec3{20, 0, 0};
}

void bgScrollerTerrain::update() {
    scenery::slideAndWrap(*this, speed, m_startPosition, tileSizeX);
}

platform::Routine bgScrollerTerrain::speedUp() {
    return scenery::speedRamp(&speed, scenery::kRampsA.speedUp);
}
platform::Routine bgScrollerTerrain::speedUp2x() {
    return scenery::speedRamp(&speed, scenery::kRampsA.speedUp2x);
}
platform::Routine bgScrollerTerrain::slowDown() {
    return scenery::speedRamp(&speed, scenery::kRampsA.slowDown);
}
platform::Routine bgScrollerTerrain::slowDown2x() {
    return scenery::speedRamp(&speed, scenery::kRampsA.slowDown2x);
}

namespace {
const platform::Registration<bgScrollerTerrain> kReg{
    "bgScrollerTerrain",
    {platform::field("tileSizeX", &bgScrollerTerrain::tileSizeX),
     platform::field("speed", &bgScrollerTerrain::speed)}};
} // namespace
