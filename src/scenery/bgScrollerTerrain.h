// The terrain beside the track: slides past the train and jumps back by one tile, its width set
// in the scene. Its jumps start 20 units to the left of where the scene puts it. The director
// gathers these and ramps their speed (row A).
#pragma once

#include "scenery/ScrollingLayer.h"

class bgScrollerTerrain final : public ScrollingLayer {
  public:
    static constexpr const scenery::ParallaxRow& kRow = scenery::kTerrain;
    bgScrollerTerrain() : ScrollingLayer(kRow) {}

    using ScrollingLayer::tileSizeX; // set in the scene
};
