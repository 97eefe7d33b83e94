#include "scenery/slideStep.h"

#include <cstring>

namespace scenery {

namespace {
constexpr float kGrid = 65536;
} // namespace

const platform::Vec3& SlideStep::along(const platform::Quat& rotation, float distance) {
    for (const Kept& k : kept_)
        if (k.known && std::memcmp(&rotation, &k.rotation, sizeof rotation) == 0 &&
            std::memcmp(&distance, &k.distance, sizeof distance) == 0)
            return k.step;
    Kept& k = kept_[next_];
    next_ = 1 - next_;
    k.rotation = rotation;
    k.distance = distance;
    k.known = true;
    // Sums of steps on the grid are exact within 256 units of the origin.
    k.step = platform::roundHalfAway(platform::rotate(rotation, {distance, 0, 0}) * kGrid) / kGrid;
    return k.step;
}

} // namespace scenery
