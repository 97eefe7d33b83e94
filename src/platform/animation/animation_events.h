// Which events of a clip the playhead passes in one step.
//
// Times are seconds since the clip (re)started, not wrapped. An event fires once per pass of
// its clip: a looping clip that runs through three passes in one long step fires each of its
// events three times, in time order. Once and clamped clips fire nothing past their end. A
// clip of length zero is a single pose: its events fire once, on its first step.
//
//   visitPassedEvents(clip, before, after, firstStep, [&](const AnimationEvent& e) {
//       obj.sendMessage(e.function, e.argument);
//       return true; // false stops the visit
//   });
#pragma once

#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Passes of a looping clip visited in one step at most; a shorter clip in a longer step has
// its oldest passes skipped.
inline constexpr double kMaxEventPassesPerStep = 1000;

// Visits the events with a time in (from, to], or [from, to] when `includeFrom` (the first step
// after a start, so that events at 0 fire). Returns false when `visit` stopped it.
template <class Visit>
bool visitPassedEvents(const AnimationClip& clip, double from, double to, bool includeFrom, Visit&& visit) {
    if (clip.events.empty() || !(to >= from)) return true;
    const auto passed = [&](double t) { return (t > from || (includeFrom && t >= from)) && t <= to; };
    const double length = clip.length;
    if (!(length > 0)) {
        if (!includeFrom) return true;
        for (const AnimationEvent& e : clip.events)
            if (!visit(e)) return false;
        return true;
    }
    if (clip.wrapMode != WrapMode::Loop) {
        for (const AnimationEvent& e : clip.events)
            if (passed(e.time) && !visit(e)) return false;
        return true;
    }
    double last = std::floor(to / length);
    double first = std::max(std::floor(from / length), last - kMaxEventPassesPerStep);
    for (double pass = first; pass <= last; pass += 1) {
        const double base = pass * length;
        for (const AnimationEvent& e : clip.events)
            if (passed(base + e.time) && !visit(e)) return false;
    }
    return true;
}

} // namespace platform
