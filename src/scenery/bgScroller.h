// A scenery layer that slides past the train and jumps back by one tile, so that art repeating
// every 69 units scrolls without end. The director gathers these and ramps their speed
// (row A: +15 over 150 frames).
#pragma once

#include "scenery/ScrollingLayer.h"

class bgScroller final : public ScrollingLayer {
  public:
    static constexpr const scenery::ParallaxRow& kRow = scenery::kBgScroller;
    bgScroller() : ScrollingLayer(kRow) {}
};
