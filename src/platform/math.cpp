#include "platform/math.h"

#include <cmath>
#include <cstdint>

namespace platform {

float wrapDegrees(float degrees) {
    const float r = static_cast<float>(wrapDegrees(static_cast<double>(degrees)));
    return r >= 360.0f ? 0.0f : r; // 360 - 1e-9 rounds to 360 in single precision
}

double wrapDegrees(double degrees) {
    if (!std::isfinite(degrees)) return 0.0;
    // Within one turn either way fmod gives the angle itself (it is exact); it is slow.
    double r = degrees > -360.0 && degrees < 360.0 ? degrees : std::fmod(degrees, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0.0; // -1e-20 + 360 rounds to 360
    return r;
}

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat fromEuler(const Vec3& degrees) {
    // Reduce first so that huge angles keep their precision.
    const auto rad = [](float d) {
        return static_cast<float>(glm::radians(wrapDegrees(static_cast<double>(d))));
    };
    // Most turns are about one axis: a turn of +0 is the identity, just as angleAxis gives it
    // (cos 0 = 1, sin +0 = +0), without the sine and cosine.
    const auto turn = [](float radians, const Vec3& axis) {
        return radians == 0.0f && !std::signbit(radians) ? kIdentity : glm::angleAxis(radians, axis);
    };
    const Quat qx = turn(rad(degrees.x), Vec3{1, 0, 0});
    const Quat qy = turn(rad(degrees.y), Vec3{0, 1, 0});
    const Quat qz = turn(rad(degrees.z), Vec3{0, 0, 1});
    return glm::normalize(qy * qx * qz);
}

Vec3 toEuler(const Quat& qIn) {
    const glm::dquat q = glm::normalize(glm::dquat(qIn.w, qIn.x, qIn.y, qIn.z));
    const glm::dmat3 m = glm::mat3_cast(q); // column-major: m[col][row]
    const auto at = [&](int row, int col) { return m[col][row]; };
    const double sx = glm::clamp(-at(1, 2), -1.0, 1.0);
    double x = std::asin(sx);
    double y = 0, z = 0;
    if (std::abs(sx) < 0.9999999) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    const auto deg = [](double r) { return wrapDegrees(static_cast<float>(wrapDegrees(glm::degrees(r)))); };
    return Vec3{deg(x), deg(y), deg(z)};
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    Quat bb = b;
    if (glm::dot(a, b) < 0) bb = -b;
    return glm::normalize(glm::slerp(a, bb, t));
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    if (!isFinite(forward) || glm::dot(forward, forward) < 1e-20f) return kIdentity;
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Up is parallel to forward: any perpendicular will do.
        r = glm::cross(std::abs(f.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

} // namespace platform
