/*
 * Works out the rotation a tween writes at a given eased fraction, by an amount or towards a
 * target, from the start rotation each time so that rounding errors do not build up.
 */
#include "platform/tween/tween_rotation.h"

#include <algorithm>
#include <cmath>

namespace platform {

Quat turnBy(const Quat& start, const Vec3& eulerDegrees, double fraction, Space space) {
    const Vec3 part{static_cast<float>(wrapDegrees(static_cast<double>(eulerDegrees.x) * fraction)),
                    static_cast<float>(wrapDegrees(static_cast<double>(eulerDegrees.y) * fraction)),
                    static_cast<float>(wrapDegrees(static_cast<double>(eulerDegrees.z) * fraction))};
    const Quat turn = fromEuler(part);
    return glm::normalize(space == Space::Local ? start * turn : turn * start);
}

Quat slerpUnclamped(const Quat& a, const Quat& bIn, double t) {
    const glm::dquat qa(a.w, a.x, a.y, a.z);
    glm::dquat qb(bIn.w, bIn.x, bIn.y, bIn.z);
    // q and -q are the same rotation; a negative dot product means the longer way round.
    if (glm::dot(qa, qb) < 0) qb = -qb;
    const glm::dquat rel = glm::normalize(glm::inverse(qa) * qb);
    // Rounding can push w just past 1, where acos would give NaN.
    const double w = std::clamp(rel.w, -1.0, 1.0);
    const double s = std::sqrt(std::max(0.0, 1 - w * w));
    if (s < 1e-12) return a; // the same rotation
    // acos(w) is half the angle between the ends: for ends 90 degrees apart and t = 1.1, the step
    // is 99 degrees.
    const double angle = 2 * std::acos(w) * t;
    const glm::dvec3 axis = glm::dvec3(rel.x, rel.y, rel.z) / s;
    const glm::dquat step(std::cos(angle / 2), axis * std::sin(angle / 2));
    const glm::dquat r = glm::normalize(qa * step);
    return Quat{static_cast<float>(r.w), static_cast<float>(r.x), static_cast<float>(r.y),
                static_cast<float>(r.z)};
}

} // namespace platform
