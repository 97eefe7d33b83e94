// The right hand pivot "handright_pivot": receives the animation events of the right hand clips.
//
// cf_returnIdle -> "handright_returnToIdle", cf_startWhistle -> "handright_startWhistle", and
// cf_idle puts the pivot back to its rest place and cross-fades to "handright_idle" at once
// (unlike the left hand, it does not queue and leaves animationIdling alone).
//
// No game code calls them: the clips' events name them.
#pragma once

#include "platform/component.h"

#include <span>

class handrightEventHandler : public platform::Component {
  public:
    std::span<const platform::Callable> callables() const override;

  private:
    void cf_idle();
    void cf_returnIdle();
    void cf_startWhistle();

    void crossFade(const char* clip);
};
