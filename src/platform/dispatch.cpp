/*
 * Delivers a call by name to a whole object or to one component, traces it while a trace is on,
 * and reports a call that nothing took. Both dispatch overloads trace first, from a lookup by name
 * alone, and then judge the outcome by what the call itself returned. The two can differ: a method
 * whose argument cannot be converted is found by the lookup but does not count as called.
 */
#include "platform/dispatch.h"

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/world.h"

namespace platform {

namespace {

void traceCall(Trace& trace, const GameObject& target, std::string_view method, CallVia via,
               std::string_view clip, bool found) {
    if (via == CallVia::AnimationEvent)
        trace.emit("anim-event",
                   {{"object", target.name()}, {"clip", clip}, {"method", method}, {"found", found}});
    else
        trace.emit("call",
                   {{"object", target.name()}, {"method", method}, {"via", describe(via)}, {"found", found}});
}

void sayUnanswered(World& world, const GameObject& target, std::string_view method, CallVia via) {
    // Keyed by the object's name, not the object, so objects that share a name also share one
    // report per method.
    if (!world.firstReport(target.name(), method)) return;
    std::string what = "method \"";
    what += method;
    what += "\" on ";
    what += detail::quotedName(target);
    logMissing(what, describe(via));
}

} // namespace

std::string_view describe(CallVia via) {
    switch (via) {
    case CallVia::TweenComplete:
        return "tween completion";
    case CallVia::TweenUpdate:
        return "tween update";
    case CallVia::Invoke:
        return "named call";
    case CallVia::AnimationEvent:
        return "animation event";
    case CallVia::Button:
        return "button";
    }
    // Each enumerator returns above, so only a value cast from outside the enum gets here.
    return "call";
}

bool offers(const Component& c, std::string_view method) {
    for (const Callable& callable : c.callables())
        if (callable.name == method) return true;
    return false;
}

bool answers(const GameObject& target, std::string_view method) {
    for (const auto& c : target.components())
        if (offers(*c, method)) return true;
    return false;
}

int dispatch(GameObject& target, std::string_view method, const CallArg& argument, CallVia via,
             std::string_view clip) {
    World& world = target.world();
    if (Trace* trace = world.actionTrace()) {
        // Traced before the call, so that what the call does follows it in the trace.
        const bool found = answers(target, method);
        if (!found || via != CallVia::TweenUpdate) traceCall(*trace, target, method, via, clip, found);
    }
    const int n = target.sendMessage(method, argument);
    if (n == 0) sayUnanswered(world, target, method, via);
    return n;
}

bool dispatch(Component& target, std::string_view method, CallVia via) {
    World& world = target.world();
    if (Trace* trace = world.actionTrace())
        traceCall(*trace, target.gameObject(), method, via, {}, offers(target, method));
    // No argument goes along, so a method that takes one receives its type's empty value from
    // invokeMember: 0, false or an empty string.
    const bool done = target.call(method);
    if (!done) sayUnanswered(world, target.gameObject(), method, via);
    return done;
}

} // namespace platform
