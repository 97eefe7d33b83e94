/*
 * Converts interleaved float audio between sample rates: the output length is computed first, then
 * each output frame blends the two input frames around its position.
 */
#include "platform/audio/resampler.h"

namespace platform {

std::size_t resampledFrameCount(std::size_t inFrames, int fromRate, int toRate) {
    if (fromRate <= 0 || toRate <= 0) return 0;
    const std::uint64_t from = std::uint64_t(fromRate), to = std::uint64_t(toRate);
    // Adding half the divisor rounds to nearest: 5 frames from 22050 to 48000 give 251025 / 22050
    // = 11, not 10.
    return std::size_t((std::uint64_t(inFrames) * to + from / 2) / from);
}

std::vector<float> resample(const float* in, std::size_t inFrames, int channels, int fromRate, int toRate) {
    const std::size_t c = channels > 0 ? std::size_t(channels) : 1;
    const std::size_t outFrames = resampledFrameCount(inFrames, fromRate, toRate);
    std::vector<float> out(outFrames * c);
    // Bad rates also end here, as a zero count, before `to` divides; empty input would wrap
    // `last`.
    if (inFrames == 0 || outFrames == 0) return out;
    if (fromRate == toRate) {
        out.assign(in, in + inFrames * c);
        return out;
    }
    const std::uint64_t from = std::uint64_t(fromRate), to = std::uint64_t(toRate);
    const std::size_t last = inFrames - 1;
    for (std::size_t i = 0; i < outFrames; ++i) {
        // Input position i * from / to, split into its integer frame and exact fraction.
        const std::uint64_t num = std::uint64_t(i) * from;
        const std::size_t i0 = std::size_t(num / to);
        const float t = float(double(num % to) / double(to));
        // Doubling 2 frames, i = 3 gives i0 = 1, t = 0.5; both indices clamp to frame 1, holding
        // it.
        const std::size_t a = (i0 < last ? i0 : last) * c;
        const std::size_t b = (i0 + 1 < last ? i0 + 1 : last) * c;
        for (std::size_t k = 0; k < c; ++k)
            out[i * c + k] = in[a + k] + (in[b + k] - in[a + k]) * t;
    }
    return out;
}

} // namespace platform
