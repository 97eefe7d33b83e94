// Game time. Advanced once per frame by the world, before any component runs.
#pragma once

#include <cstdint>

namespace platform {

struct Time {
    float deltaTime = 0;         // seconds of game time since the previous frame (scaled)
    float unscaledDeltaTime = 0; // seconds of real time since the previous frame
    double time = 0;             // game clock: seconds of game time since the game started
    float timeScale = 1;         // game time per real time
    std::uint64_t frameCount = 0;
    float fixedDeltaTime = 0.02f; // the physics step
    double fixedTime = 0;         // game time of the last physics step
};

// Largest frame step the world accepts: a longer (or non-finite) step is played as this much
// (or no) time, so that a stalled frame never runs the physics loop for minutes. The desktop
// backend caps its own steps lower, at 0.1 s.
inline constexpr float kMaxFrameStep = 1.0f;

} // namespace platform
