/*
 * Turns events named in the left hand's clips into the next clip, a change of animationIdling or a
 * change of the whole figure. Clip handlers act on the component's own object, while body handlers
 * pass straight on to the MovingConductor found in start(). Both this class and MovingConductor
 * write the same flag on the spinnerHandler, so it shows whichever of them acted last.
 */
#include "conductor/handleftEventHandler.h"

#include "platform/scene/registry.h"

#include "conductor/MovingConductor.h"
#include "flow/spinnerHandler.h"
#include "platform/actions.h"
#include "platform/animation/animation_player.h"
#include "platform/world.h"

// An event reaches a handler through the string here, so the strings must match the event names in
// the clips. Renaming a method alone does not break that link; changing its string does.
std::span<const platform::Callable> handleftEventHandler::callables() const {
    static const platform::Callable table[] = {
        platform::method<&handleftEventHandler::cf_idle>("cf_idle"),
        platform::method<&handleftEventHandler::cf_returnIdle>("cf_returnIdle"),
        platform::method<&handleftEventHandler::cf_startPointing>("cf_startPointing"),
        platform::method<&handleftEventHandler::cf_continuePointing>("cf_continuePointing"),
        platform::method<&handleftEventHandler::continueChooseTicket>("continueChooseTicket"),
        platform::method<&handleftEventHandler::bodyRotateDiagR>("bodyRotateDiagR"),
        platform::method<&handleftEventHandler::bodyRotateUp>("bodyRotateUp"),
        platform::method<&handleftEventHandler::changeBodyToOne>("changeBodyToOne"),
        platform::method<&handleftEventHandler::changeBodyToTwo>("changeBodyToTwo"),
        platform::method<&handleftEventHandler::changeBodyToThree>("changeBodyToThree"),
    };
    return table;
}

void handleftEventHandler::start() {
    if (auto* wheel = world().find("spinCylinder")) m_spinnerHandler = wheel->getComponent<spinnerHandler>();
    // Kept as a Ref, not a bare pointer, so the body handlers can call through it without testing
    // it first.
    m_movingConductor = platform::lookup(world(), "Conductor").get<MovingConductor>();
}

void handleftEventHandler::crossFade(const char* clip) {
    platform::crossFade(platform::Ref<platform::GameObject>(&gameObject()).get<platform::AnimationPlayer>(),
                        clip);
}

void handleftEventHandler::setAnimationIdling(bool idle) {
    if (m_spinnerHandler) m_spinnerHandler->animationIdling = idle;
}

// Ends a gesture. The rest position is set at once, undoing any offset left by moveLeftHandOut,
// but the idle clip waits its turn. The flag rises now, not when that clip begins, so a spin in
// between already counts the hand as idle.
void handleftEventHandler::cf_idle() {
    transform().setLocalPosition(MovingConductor::kLeftHandRest);
    if (auto* anim = gameObject().getComponent<platform::AnimationPlayer>())
        anim->crossFadeQueued("handleft_idle");
    setAnimationIdling(true);
}

void handleftEventHandler::cf_returnIdle() {
    crossFade("handleft_returnToIdle");
}

void handleftEventHandler::cf_startPointing() {
    crossFade("handleft_startPointing");
    setAnimationIdling(false);
}

// Leaves animationIdling alone: cf_startPointing or MovingConductor::startPointing has already
// cleared it when the gesture began. continueChooseTicket relies on startChooseTicket in the same
// way.
void handleftEventHandler::cf_continuePointing() {
    crossFade("handleft_continuePointing");
}

void handleftEventHandler::continueChooseTicket() {
    crossFade("handleft_continueChooseTicket");
}

// The lean is a tween on the figure, not on this pivot, so stopAllSpeechCoroutine can stop it
// halfway while the hand clip plays on.
void handleftEventHandler::bodyRotateDiagR() {
    m_movingConductor.call<&MovingConductor::bodyRotateDiagR>();
}

void handleftEventHandler::bodyRotateUp() {
    m_movingConductor.call<&MovingConductor::bodyRotateUp>();
}

void handleftEventHandler::changeBodyToOne() {
    m_movingConductor.call<&MovingConductor::changeBodyToOne>();
}

void handleftEventHandler::changeBodyToTwo() {
    m_movingConductor.call<&MovingConductor::changeBodyToTwo>();
}

void handleftEventHandler::changeBodyToThree() {
    m_movingConductor.call<&MovingConductor::changeBodyToThree>();
}

namespace {
const platform::Registration<handleftEventHandler> kReg{
    "handleftEventHandler",
    {},
    {.objects = {"spinCylinder", "Conductor"},
     .clips = {{"handleft_pivot", "handleft_idle"},
               {"handleft_pivot", "handleft_returnToIdle"},
               {"handleft_pivot", "handleft_startPointing"},
               {"handleft_pivot", "handleft_continuePointing"},
               {"handleft_pivot", "handleft_continueChooseTicket"}}}};
} // namespace
