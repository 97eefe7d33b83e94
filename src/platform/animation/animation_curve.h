// Reading animation clips: sampling their curves at a time, and tidying a clip as it is added
// to a player (keys and events in time order, unusable entries dropped).
//
//   Vec3 p = sample(curves.position, 0.25f);
//   Quat q = sampleRotation(curves, 0.25f);
#pragma once

#include "platform/animation/animation_clip.h"

#include <span>

namespace platform {

// Linear between keys, the first or last key's value outside them. Keys must be in time order.
Vec3 sample(std::span<const Vec3Key> keys, float time);
Quat sample(std::span<const QuatKey> keys, float time);
// The rotation of a curve set: its Euler keys if it has any, else its quaternion keys.
Quat sampleRotation(const TransformCurves& curves, float time);
bool hasRotation(const TransformCurves& curves);

// Sorts keys and events by time (events at one time keep their order), drops keys and events
// whose numbers are not finite and events without a method name, makes the length finite and not negative,
// and brings event times into [0, length].
void tidy(AnimationClip& clip);

} // namespace platform
