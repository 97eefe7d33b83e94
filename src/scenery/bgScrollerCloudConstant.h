// A cloud layer that slides past the train at its own steady speed and jumps back by one tile
// (69 units). Nothing changes its speed.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"

class bgScrollerCloudConstant : public platform::Component {
  public:
    void awake() override;
    void update() override;

  private:
    float tileSizeX = 69; // the art repeats every this many units along x
  private:
    platform::Vec3 m_startPosition{0, 0, 0}; // where the layer goes back to at each jump

  public:
    float speed = 3; // world units per second

    friend struct scrollerProbe; // tests read the start position
};
