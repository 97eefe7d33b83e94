// A tiled cloud layer that slides past the train and jumps back by one tile of 50 units. Its
// jumps start 17 units to the left of where the scene puts it. The director gathers these and
// ramps their speed, gently (row B: +2 over 200 frames).
#pragma once

#include "scenery/ScrollingLayer.h"

class bgScrollerCloudTiled final : public ScrollingLayer {
  public:
    static constexpr const scenery::ParallaxRow& kRow = scenery::kCloudTiled;
    bgScrollerCloudTiled() : ScrollingLayer(kRow) {}
};
