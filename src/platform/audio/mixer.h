// platform/audio/mixer.h -- the software audio mixer.
//
// Renders every playing source into interleaved float stereo at 48 kHz. The game thread
// creates sources and sends commands (play, playOneShot, stop, volume, loop); the device
// thread (or the headless driver) calls render(). Work in progress: see the full header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class Mixer {
public:
    static constexpr int kSampleRate = 48000;
    using SourceId = std::uint32_t;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Device / headless thread: mixes `frames` stereo frames into `out` (overwrites).
    void render(float* interleavedStereo, std::size_t frames);
};

} // namespace platform
