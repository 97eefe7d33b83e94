/*
 * Chains the right hand's clips when their events call in by name. It works only on its own object
 * and does not look up the conductor or the spinnerHandler.
 */
#include "conductor/handrightEventHandler.h"

#include "platform/scene/registry.h"

#include "conductor/MovingConductor.h"
#include "platform/actions.h"
#include "platform/animation/animation_player.h"

// These strings are the names the clip events must use.
std::span<const platform::Callable> handrightEventHandler::callables() const {
    static const platform::Callable table[] = {
        platform::method<&handrightEventHandler::cf_idle>("cf_idle"),
        platform::method<&handrightEventHandler::cf_returnIdle>("cf_returnIdle"),
        platform::method<&handrightEventHandler::cf_startWhistle>("cf_startWhistle"),
    };
    return table;
}

void handrightEventHandler::crossFade(const char* clip) {
    platform::crossFade(platform::Ref<platform::GameObject>(&gameObject()).get<platform::AnimationPlayer>(),
                        clip);
}

void handrightEventHandler::cf_idle() {
    // Undoes the jump made by MovingConductor::startWhistle, for instance x from 0.05 back to
    // 0.0464.
    transform().setLocalPosition(MovingConductor::kRightHandRest);
    crossFade("handright_idle");
}

void handrightEventHandler::cf_returnIdle() {
    crossFade("handright_returnToIdle");
}

// Plays the clip only. Moving the pivot to the whistle place and clearing animationIdling belong
// to MovingConductor::startWhistle.
void handrightEventHandler::cf_startWhistle() {
    crossFade("handright_startWhistle");
}

namespace {
const platform::Registration<handrightEventHandler> kReg{
    "handrightEventHandler",
    {},
    {.clips = {{"handright_pivot", "handright_idle"},
               {"handright_pivot", "handright_returnToIdle"},
               {"handright_pivot", "handright_startWhistle"}}}};
} // namespace
