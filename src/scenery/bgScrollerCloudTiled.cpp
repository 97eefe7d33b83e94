/*
 * Slides the layer through the shared wrap step, but with a start position set apart from where
 * the layer was placed. Its ramps take their values from kRampsB and work on the speed that
 * update() reads.
 */
#include "scenery/bgScrollerCloudTiled.h"

#include "platform/scene/registry.h"
#include "scenery/layerScroll.h"

void bgScrollerCloudTiled::awake() {
    // Only the stored start shifts, not the layer: one placed at x = 20 stays there and stores 3.
    m_startPosition = transform().position() - platform::Vec3{17, 0, 0};
}

void bgScrollerCloudTiled::update() {
    scenery::slideAndWrap(*this, speed, m_startPosition, tileSizeX);
}

platform::Routine bgScrollerCloudTiled::speedUp() {
    return scenery::speedRamp(&speed, scenery::kRampsB.speedUp);
}
platform::Routine bgScrollerCloudTiled::speedUp2x() {
    return scenery::speedRamp(&speed, scenery::kRampsB.speedUp2x);
}
platform::Routine bgScrollerCloudTiled::slowDown() {
    return scenery::speedRamp(&speed, scenery::kRampsB.slowDown);
}
platform::Routine bgScrollerCloudTiled::slowDown2x() {
    return scenery::speedRamp(&speed, scenery::kRampsB.slowDown2x);
}

namespace {
const platform::Registration<bgScrollerCloudTiled> kReg{
    "bgScrollerCloudTiled", {platform::field("speed", &bgScrollerCloudTiled::speed)}};
} // namespace
