// A scenery layer that slides past the train and jumps back by one tile, so that art repeating
// every 69 units scrolls without end. The director gathers these and ramps their speed.
//
//   startRoutine(layer->speedUp());   // +15 over 150 frames
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"

class bgScroller : public platform::Component {
  public:
    void awake() override;
    void update() override;

    // Each call returns a new ramp of this layer's speed, not yet running; the caller starts it.
    platform::Routine speedUp();
    platform::Routine speedUp2x();
    platform::Routine slowDown();
    platform::Routine slowDown2x();

  private:
    float tileSizeX = 69; // the art repeats every this many units along x
  private:
    platform::Vec3 m_startPosition{0, 0, 0}; // where the layer goes back to at each jump

  public:
    float speed = 15; // world units per second

  private:
    [[maybe_unused]] bool m_incomingStation = false;

    friend struct scrollerProbe; // tests read the start position
};
