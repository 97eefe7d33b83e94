// A tiled cloud layer that scrolls past the train, with speed ramps the director starts on itself.
//
// Its behaviour arrives with its own issue; for now each ramp is an empty routine.
#pragma once

#include "platform/component.h"
#include "platform/routine.h"

class bgScrollerCloudTiled : public platform::Component {
  public:
    // Each call returns a new ramp, not yet running; the caller starts it.
    platform::Routine speedUp();
    platform::Routine speedUp2x();
    platform::Routine slowDown();
    platform::Routine slowDown2x();

    float speed = 10;
};
