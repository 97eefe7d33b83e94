#include "platform/audio/resampler.h"

namespace platform {

std::size_t resampledFrameCount(std::size_t inFrames, int fromRate, int toRate) {
    if (fromRate <= 0 || toRate <= 0) return 0;
    const std::uint64_t from = std::uint64_t(fromRate), to = std::uint64_t(toRate);
    return std::size_t((std::uint64_t(inFrames) * to + from / 2) / from);
}

std::vector<float> resampleStereo(const float* in, std::size_t inFrames, int fromRate, int toRate) {
    const std::size_t outFrames = resampledFrameCount(inFrames, fromRate, toRate);
    std::vector<float> out(outFrames * 2);
    if (inFrames == 0 || outFrames == 0) return out;
    if (fromRate == toRate) {
        out.assign(in, in + inFrames * 2);
        return out;
    }
    const std::uint64_t from = std::uint64_t(fromRate), to = std::uint64_t(toRate);
    const std::size_t last = inFrames - 1;
    for (std::size_t i = 0; i < outFrames; ++i) {
        // Input position i * from / to, split into its integer frame and exact fraction.
        const std::uint64_t num = std::uint64_t(i) * from;
        const std::size_t i0 = std::size_t(num / to);
        const float t = float(double(num % to) / double(to));
        const std::size_t a = i0 < last ? i0 : last;
        const std::size_t b = i0 + 1 < last ? i0 + 1 : last;
        out[2 * i] = in[2 * a] + (in[2 * b] - in[2 * a]) * t;
        out[2 * i + 1] = in[2 * a + 1] + (in[2 * b + 1] - in[2 * a + 1]) * t;
    }
    return out;
}

} // namespace platform
