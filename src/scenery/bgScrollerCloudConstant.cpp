/*
 * Records the layer's world position in awake(), before the first update(), which then passes it
 * with speed to the shared slide-and-wrap step.
 */
#include "scenery/bgScrollerCloudConstant.h"

#include "platform/scene/registry.h"
#include "scenery/layerScroll.h"

void bgScrollerCloudConstant::awake() {
    m_startPosition = transform().position();
}

void bgScrollerCloudConstant::update() {
    scenery::slideAndWrap(*this, speed, m_startPosition, tileSizeX);
}

namespace {
const platform::Registration<bgScrollerCloudConstant> kReg{
    "bgScrollerCloudConstant", {platform::field("speed", &bgScrollerCloudConstant::speed)}};
} // namespace
