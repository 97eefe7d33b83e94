/*
 * Slides the layer through slideAndWrap from the place awake records, at a `speed` that the four
 * ramps change in place while they run.
 */
#include "scenery/bgScrollerHills.h"

#include "platform/scene/registry.h"
#include "scenery/layerScroll.h"

void bgScrollerHills::awake() {
    // The jump comes at this x plus tileSizeX, so it has to be read before the first slide moves
    // the layer.
    m_startPosition = transform().position();
}

void bgScrollerHills::update() {
    scenery::slideAndWrap(*this, speed, m_startPosition, tileSizeX);
}

// 150 steps of 0.1: a speed of 10 ends near 25.
platform::Routine bgScrollerHills::speedUp() {
    return scenery::speedRamp(&speed, scenery::kRampsA.speedUp);
}
platform::Routine bgScrollerHills::speedUp2x() {
    return scenery::speedRamp(&speed, scenery::kRampsA.speedUp2x);
}
platform::Routine bgScrollerHills::slowDown() {
    return scenery::speedRamp(&speed, scenery::kRampsA.slowDown);
}
platform::Routine bgScrollerHills::slowDown2x() {
    return scenery::speedRamp(&speed, scenery::kRampsA.slowDown2x);
}

namespace {
const platform::Registration<bgScrollerHills> kReg{"bgScrollerHills",
                                                   {platform::field("tileSizeX", &bgScrollerHills::tileSizeX),
                                                    platform::field("speed", &bgScrollerHills::speed)}};
} // namespace
