// A cloud layer that slides past the train at its own steady speed and jumps back by one tile
// (69 units). It has no ramps: nothing changes its speed.
#pragma once

#include "scenery/ScrollingLayer.h"

class bgScrollerCloudConstant final : public ScrollingLayer {
  public:
    static constexpr const scenery::ParallaxRow& kRow = scenery::kCloudConstant;
    bgScrollerCloudConstant() : ScrollingLayer(kRow) {}

    platform::Routine speedUp() = delete;
    platform::Routine speedUp2x() = delete;
    platform::Routine slowDown() = delete;
    platform::Routine slowDown2x() = delete;
};
