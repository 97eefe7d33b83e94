/*
 * Slides the layer by handing the world position taken in awake() and the current speed to a
 * shared step each frame. The ramps change that same speed, so update() follows them without
 * further wiring.
 */
#include "scenery/bgScroller.h"

#include "platform/scene/registry.h"
#include "scenery/layerScroll.h"

void bgScroller::awake() {
    m_startPosition = transform().position();
}

void bgScroller::update() {
    scenery::slideAndWrap(*this, speed, m_startPosition, tileSizeX);
}

// The ramp is given the address of speed, so the layer must outlive it.
platform::Routine bgScroller::speedUp() {
    return scenery::speedRamp(&speed, scenery::kRampsA.speedUp);
}
platform::Routine bgScroller::speedUp2x() {
    return scenery::speedRamp(&speed, scenery::kRampsA.speedUp2x);
}
platform::Routine bgScroller::slowDown() {
    return scenery::speedRamp(&speed, scenery::kRampsA.slowDown);
}
platform::Routine bgScroller::slowDown2x() {
    return scenery::speedRamp(&speed, scenery::kRampsA.slowDown2x);
}

namespace {
const platform::Registration<bgScroller> kReg{"bgScroller", {platform::field("speed", &bgScroller::speed)}};
} // namespace
