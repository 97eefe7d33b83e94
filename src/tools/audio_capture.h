// The sound of a headless run: after each frame the mixer renders exactly that frame's share
// of 48 kHz samples (carrying the fraction when 48000 / fps is not whole), written to a WAV file
// when one is asked for and dropped otherwise. Pulling every frame also keeps the mixer's
// notion of what is playing in step with game time.
//
//   AudioCapture capture(world.mixer(), 60);
//   if (!capture.open("out.wav")) { /* capture.error() */ }
//   ... after each world.step: capture.frame();
//   capture.close();
#pragma once

#include "platform/audio/wav_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Mixer;
}

namespace tools {

class AudioCapture {
  public:
    AudioCapture(platform::Mixer& mixer, int fps);
    bool open(const std::string& wavFile);
    void frame();
    bool close();
    const std::string& error() const { return wav_.error(); }
    std::uint64_t framesRendered() const { return rendered_; }

  private:
    platform::Mixer& mixer_;
    int fps_;
    std::uint64_t frames_ = 0;   // game frames so far
    std::uint64_t rendered_ = 0; // audio frames so far
    std::vector<float> buffer_;
    platform::WavWriter wav_;
};

} // namespace tools
