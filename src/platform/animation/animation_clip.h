// Animation clips as the scene file describes them: plain data, no behaviour.
//
// A clip has a name, a length in seconds, a wrap mode, a layer, curves that move the player's
// object (path "") or named descendants ("arm" or "arm/hand"), and events that call a method
// by name on the components of the player's object when the clip's time passes them.
//
//   AnimationClip c;
//   c.name = "handleft_returnToIdle";
//   c.length = 0.8f;
//   c.curves.push_back({.path = "", .eulerRotation = {{0, {0, 0, 40}}, {0.8f, {0, 0, 0}}}});
//   c.events.push_back({.time = 0.8f, .function = "cf_idle"});
//   player.addClip(std::move(c));
//
// Curves interpolate linearly between keys and hold their first and last keys outside them.
// Each curve list may be empty (that property is left alone). Rotation keys come either as
// Euler angles in degrees (interpolated angle by angle, so 0 to 720 turns twice about that
// axis) or as quaternions (interpolated the shorter way); when both are given, the Euler keys
// are used.
#pragma once

#include "platform/call.h"
#include "platform/math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class WrapMode : std::uint8_t {
    Once,  // plays to its end, shows its last pose and stops
    Loop,  // starts over at its end, for ever
    Clamp, // plays to its end and holds its last pose; it counts as playing until stopped
};

struct Vec3Key {
    float time = 0;
    Vec3 value{0, 0, 0};
};

struct QuatKey {
    float time = 0;
    Quat value{1, 0, 0, 0};
};

// The curves of one object's local transform.
struct TransformCurves {
    std::string path{}; // "" = the player's own object; else child names joined by '/'
    std::vector<Vec3Key> position{};
    std::vector<Vec3Key> eulerRotation{}; // degrees
    std::vector<QuatKey> rotation{};
    std::vector<Vec3Key> scale{};
};

struct AnimationEvent {
    float time = 0;         // seconds into the clip, from 0 to its length
    std::string function{}; // the method called by name on the player's object
    CallArg argument = {};  // nothing, or one float, int, bool or string
};

struct AnimationClip {
    std::string name{};
    float length = 0; // seconds; zero makes a single pose
    WrapMode wrapMode = WrapMode::Once;
    int layer = 0; // a cross-fade fades out the other clips of its layer; higher layers win
    std::vector<TransformCurves> curves{};
    std::vector<AnimationEvent> events{};
};

} // namespace platform
