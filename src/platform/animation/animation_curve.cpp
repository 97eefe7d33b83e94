/*
 * Samples keyed curves at a given time and brings clip data into the shape that sampling relies
 * on. Both sample() overloads find their segment by binary search, so the keys must already be in
 * time order; tidy() puts them in order and removes values that would spoil the arithmetic.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// With keys at 0, 1, 1 and 2, time 1 gives index 3: the segment starts at the later of the two
// equal keys, so a pair at one time makes a clean jump.
template <class Key> std::size_t segmentAfter(std::span<const Key> keys, float time) {
    // First key later than `time`.
    return static_cast<std::size_t>(
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) -
        keys.begin());
}

// Also refuses a quaternion of almost no length, since normalising it would divide by nearly zero.
bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           glm::dot(q, q) > 1e-12f;
}

template <class Key, class Ok> void tidyKeys(std::vector<Key>& keys, Ok ok) {
    // Has to run before the sort: a NaN time compares false with everything and would break the
    // ordering the sort needs.
    std::erase_if(keys, [&](const Key& k) { return !std::isfinite(k.time) || !ok(k.value); });
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

} // namespace

Vec3 sample(std::span<const Vec3Key> keys, float time) {
    if (keys.empty()) return Vec3{0};
    const std::size_t i = segmentAfter(keys, time);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const Vec3Key& a = keys[i - 1];
    const Vec3Key& b = keys[i];
    const float span = b.time - a.time;
    // For keys at 1 and 3, time 1.5 gives f = 0.25.
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
}

Quat sample(std::span<const QuatKey> keys, float time) {
    if (keys.empty()) return kIdentity;
    const std::size_t i = segmentAfter(keys, time);
    // Tidying keeps quaternions of other lengths than 1, so each is normalised where it is used.
    if (i == 0) return glm::normalize(keys.front().value);
    if (i == keys.size()) return glm::normalize(keys.back().value);
    const QuatKey& a = keys[i - 1];
    const QuatKey& b = keys[i];
    const float span = b.time - a.time;
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    return slerp(glm::normalize(a.value), glm::normalize(b.value), f);
}

bool hasRotation(const TransformCurves& c) {
    return !c.eulerRotation.empty() || !c.rotation.empty();
}

Quat sampleRotation(const TransformCurves& c, float time) {
    if (!c.eulerRotation.empty()) return fromEuler(sample(c.eulerRotation, time));
    return sample(c.rotation, time);
}

void tidy(AnimationClip& clip) {
    // Comes first because the clamp of the event times below needs a finite upper bound that is
    // not under 0.
    if (!std::isfinite(clip.length) || clip.length < 0) clip.length = 0;
    for (TransformCurves& c : clip.curves) {
        const auto vecOk = [](const Vec3& v) { return isFinite(v); };
        tidyKeys(c.position, vecOk);
        tidyKeys(c.eulerRotation, vecOk);
        tidyKeys(c.scale, vecOk);
        tidyKeys(c.rotation, [](const Quat& q) { return finite(q); });
    }
    std::erase_if(clip.events,
                  [](const AnimationEvent& e) { return !std::isfinite(e.time) || e.function.empty(); });
    for (AnimationEvent& e : clip.events)
        e.time = std::clamp(e.time, 0.0f, clip.length);
    // Sorted after the clamp: in a clip of length 2, events at 5 and 2 both end up at 2 and keep
    // their order in the list.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

} // namespace platform
