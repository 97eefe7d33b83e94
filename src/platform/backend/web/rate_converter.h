// Streams the mixer's 48 kHz stereo out at the audio output's own rate (44.1 kHz, 96 kHz, ...),
// block by block, with linear interpolation between neighbouring frames and the position kept
// in exact integer steps, so that no drift builds up however long the game plays.
//
//   RateConverter rc(48000, context.sampleRate, [&](float* stereo, size_t n) {
//       mixer.render(stereo, n);
//   });
//   rc.render(out, 1024);   // 1024 frames at the output's rate, interleaved stereo
//
// Equal rates pass the source through untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::web {

class RateConverter {
  public:
    using Source = std::function<void(float* interleavedStereo, std::size_t frames)>;
    static constexpr std::size_t kPullFrames = 256;

    RateConverter(int fromRate, int toRate, Source source);

    void render(float* interleavedStereo, std::size_t frames);
    int fromRate() const { return from_; }
    int toRate() const { return to_; }

  private:
    void nextSourceFrame();

    int from_, to_;
    Source source_;
    std::vector<float> pulled_;
    std::size_t next_ = 0;   // next unread frame in pulled_
    std::int64_t phase_ = 0; // 0 .. to_-1: the output's place between a_ and b_
    float a_[2] = {0, 0}, b_[2] = {0, 0};
    bool primed_ = false;
};

} // namespace platform::web
