// Calls by name as the engine makes them: tween completions and updates, named calls,
// animation events and interface buttons all go through here, so that each is traced and a
// name that nothing answers is said once.
//
//   dispatch(*target, "determineRotation", {}, CallVia::TweenComplete);
//
// With the trace on, each call is a `call` event (`anim-event` for animation events, with
// the clip) carrying `found`; tween update calls, which come every frame, are traced only
// when nothing answers them. A method name that no component of the object answers logs one
// line, the first time for that object name and method:
//   missing method "determineRotaton" on "spinCylinder" (tween completion)
#pragma once

#include "platform/call.h"

#include <cstdint>
#include <string_view>

namespace platform {

class Component;
class GameObject;

enum class CallVia : std::uint8_t { TweenComplete, TweenUpdate, Invoke, AnimationEvent, Button };

// "tween completion", "named call", ...
std::string_view describe(CallVia via);

// Calls `method` on every component of `target` that has it; how many did.
int dispatch(GameObject& target, std::string_view method, const CallArg& argument, CallVia via,
             std::string_view clip = {});
// Calls `method` of one component (named calls); false when it has no such method.
bool dispatch(Component& target, std::string_view method, CallVia via);

// Whether any component of the object offers a method of that name; whether one does.
bool answers(const GameObject& target, std::string_view method);
bool offers(const Component& component, std::string_view method);

} // namespace platform
