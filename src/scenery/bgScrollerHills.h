// A hills layer that slides past the train and jumps back by one tile, its width set in the
// scene. It offers the speed ramps (row A), but nothing in the game starts them.
#pragma once

#include "scenery/ScrollingLayer.h"

class bgScrollerHills final : public ScrollingLayer {
  public:
    static constexpr const scenery::ParallaxRow& kRow = scenery::kHills;
    bgScrollerHills() : ScrollingLayer(kRow) {}

    using ScrollingLayer::tileSizeX; // set in the scene
};
