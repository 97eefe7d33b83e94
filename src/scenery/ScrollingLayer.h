// A scenery layer that slides past the train and jumps back by one tile, so that art repeating
// every tile width scrolls without end. One class serves every kind of layer; a kind is a row
// of the parallax table (layerScroll.h): its tile, its speed, where its jumps start and its
// ramps. The kinds the scene names are the small classes bgScroller, bgScrollerCloudConstant,
// bgScrollerCloudTiled, bgScrollerHills and bgScrollerTerrain, each giving its row.
//
//   auto& layer = obj.addComponent<bgScrollerCloudTiled>();
//   director.startRoutine(layer.speedUp());   // +2 over 200 frames (its row's ramp)
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "scenery/layerScroll.h"

class ScrollingLayer : public platform::Component {
  public:
    void awake() override;
    void update() override;

    // Each call returns a new ramp of this layer's speed, not yet running; the caller starts it.
    // A kind without ramps gives an empty routine, which changes nothing.
    platform::Routine speedUp();
    platform::Routine speedUp2x();
    platform::Routine slowDown();
    platform::Routine slowDown2x();

  protected:
    explicit ScrollingLayer(const scenery::ParallaxRow& row)
        : m_row(&row), tileSizeX(row.tileSizeX), speed(row.speed) {}

  private:
    platform::Routine ramp(scenery::Ramp scenery::Ramps::*which);

    const scenery::ParallaxRow* m_row;

  protected:
    float tileSizeX; // the art repeats every this many units along x; public where the scene sets it
  private:
    platform::Vec3 m_startPosition{0, 0, 0}; // where the layer goes back to at each jump

  public:
    float speed; // world units per second

  private:
    [[maybe_unused]] bool m_incomingStation = false;

    friend struct scrollerProbe; // tests read the start position
};
