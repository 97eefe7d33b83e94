// What every tween takes: its time, easing, space and the methods it calls by name, and the
// id a started tween is known by.
//
//   tweens.rotateBy(wheel, {0, 0, power},
//                   {.time = 2.5f, .ease = Ease::CubicOut, .space = Space::Local,
//                    .onComplete = "determineRotation", .onCompleteTarget = &gameObject()});
#pragma once

#include "platform/tween/ease.h"

#include <cstdint>
#include <string_view>

namespace platform {

class GameObject;

// Local: the object's values relative to its parent. World: the values in the scene.
enum class Space : std::uint8_t { Local, World };

struct TweenOptions {
    float time = 1.0f; // seconds of game time; zero or less (or not a number) ends at once
    Ease ease = Ease::Linear;
    Space space = Space::Local;
    // Called by name, with no argument, on every component of `onCompleteTarget` (by default
    // the tweened object) in the frame the tween reaches its end. A stopped tween never calls it.
    std::string_view onComplete{};
    GameObject* onCompleteTarget = nullptr;
    // Called by name at every step: a value tween passes its new value (a float), the other
    // kinds pass nothing. By default on the tweened object.
    std::string_view onUpdate{};
    GameObject* onUpdateTarget = nullptr;
};

// Names a started tween. A default id names none; an id stays valid (and not running) after
// its tween has ended, even when its storage has been reused.
struct TweenId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != UINT32_MAX; }
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

} // namespace platform
