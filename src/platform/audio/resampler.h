// platform/audio/resampler.h -- sample-rate conversion of interleaved float audio.
//
// What it is for: bringing decoded clips of any rate to the mixer's 48 kHz once, at load time.
//
// How to use it:
//     std::vector<float> out = platform::resample(in, inFrames, /*channels*/ 2, 22050, 48000);
//     // out.size() / 2 == platform::resampledFrameCount(inFrames, 22050, 48000)
//
// Linear interpolation between neighbouring input frames, with positions computed in exact
// integer arithmetic, so the result is deterministic across machines and runs. The output holds
// round(inFrames * toRate / fromRate) frames (1 s in gives exactly 1 s out); past the last input
// frame the last frame is held. Downsampling applies no low-pass filter (voice and effect clips
// are made at or below 48 kHz, so this is not needed in practice).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

std::size_t resampledFrameCount(std::size_t inFrames, int fromRate, int toRate);

// `channels` interleaved channels (1 or more) in, as many out.
std::vector<float> resample(const float* interleaved, std::size_t inFrames, int channels, int fromRate,
                            int toRate);

} // namespace platform
