#include "scenery/slideStep.h"

namespace scenery {

namespace {
constexpr float kGrid = 65536;
} // namespace

const platform::Vec3& SlideStep::work(const platform::Quat& rotation, float distance) {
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
