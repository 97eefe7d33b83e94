// A hills layer that slides past the train and jumps back by one tile, its width set in the
// scene. It offers the speed ramps, but nothing in the game starts them.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"

class bgScrollerHills : public platform::Component {
  public:
    void awake() override;
    void update() override;

    // Each call returns a new ramp of this layer's speed, not yet running; the caller starts it.
    platform::Routine speedUp();
    platform::Routine speedUp2x();
    platform::Routine slowDown();
    platform::Routine slowDown2x();

  public:
    float tileSizeX = 0; // the art repeats every this many units along x; set in the scene
  private:
    platform::Vec3 m_startPosition{0, 0, 0}; // where the layer goes back to at each jump

  public:
    float speed = 10; // world units per second

  private:
    [[maybe_unused]] bool m_incomingStation = false;

    friend struct scrollerProbe; // tests read the start position
};
