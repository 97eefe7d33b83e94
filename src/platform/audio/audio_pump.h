// platform/audio/audio_pump.h -- pulls the mixer in step with a fixed-rate frame loop.
//
// What it is for: runs without an audio device. The headless driver renders, after each game
// frame, exactly the audio that frame lasted, and writes it to `--audio-out FILE.wav` or throws
// it away. Either way the mixer takes its commands and finished voices are reported, so
// isPlaying() follows game time. The desktop backend uses it too when no device opens.
//
// How to use it:
//     platform::WavWriter wav;                    // optional
//     wav.open("out.wav");
//     platform::AudioPump pump(world.mixer(), 60, &wav);   // or nullptr: render and discard
//     driver.setAfterFrame([&] { pump.frame(); });
//     ...
//     wav.close();
//
// Frame k gets floor((k + 1) * 48000 / fps) - floor(k * 48000 / fps) frames, so any frame rate
// adds up to exactly 48000 frames a second with no drift, and the same run writes the same bytes.
// Game-thread only; do not also open a device on the same mixer.
#pragma once

#include "platform/audio/mixer.h"

#include <array>
#include <cstdint>

namespace platform {

class WavWriter;

class AudioPump {
  public:
    AudioPump(Mixer& mixer, int framesPerSecond, WavWriter* out = nullptr);

    // Renders (and writes) the audio of one game frame; returns the number of frames rendered.
    std::size_t frame();
    std::uint64_t gameFrames() const { return m_frame; }

  private:
    Mixer& m_mixer;
    std::uint64_t m_fps;
    WavWriter* m_out;
    std::uint64_t m_frame = 0;
    std::array<float, 2 * 1024> m_block{};
};

} // namespace platform
