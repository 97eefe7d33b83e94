// The left hand pivot "handleft_pivot": receives the animation events of the left hand clips.
//
// Each handler hands the pivot on to the clip its name pairs it with, so an event placed in
// one clip chains it into the next: cf_startPointing -> "handleft_startPointing",
// cf_continuePointing -> "handleft_continuePointing", cf_returnIdle -> "handleft_returnToIdle",
// and cf_idle puts the pivot back to its rest place and queues "handleft_idle" behind the clip
// that is playing, raising the director's animationIdling. The body handlers lean, straighten
// and repaint the whole figure through MovingConductor, in step with the gesture.
//
// No game code calls them: the clips' events name them.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

#include <span>

class spinnerHandler;
class MovingConductor;

class handleftEventHandler : public platform::Component {
  public:
    void start() override;
    std::span<const platform::Callable> callables() const override;

  private:
    spinnerHandler* m_spinnerHandler = nullptr;
    platform::Ref<MovingConductor> m_movingConductor; // names what is missing when it is

    void cf_idle();
    void cf_returnIdle();
    void cf_startPointing();
    void cf_continuePointing();
    void continueChooseTicket();
    void bodyRotateDiagR();
    void bodyRotateUp();
    void changeBodyToOne();
    void changeBodyToTwo();
    void changeBodyToThree();

    void crossFade(const char* clip);
    void setAnimationIdling(bool idle);
};
