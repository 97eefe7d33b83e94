#include "platform/random.h"

namespace platform {

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Rejection sampling keeps the draw uniform and independent of the standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t x;
    do {
        x = engine_();
    } while (x >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(x % span));
}

float Random::range(float lo, float hi) {
    const double u = static_cast<double>(engine_()) / 4294967295.0;
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

} // namespace platform
