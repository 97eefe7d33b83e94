// Vectors, quaternions and Euler angles for the game, on glm.
//
// Conventions: positions in world units, angles in degrees, screen points in pixels with
// the origin at the bottom-left corner and y upward. The scene is left-handed like most
// game editors: x right, y up, z forward (into the screen). Euler angles apply about Z
// first, then X, then Y (q = qY * qX * qZ) and read back each in [0, 360).
//
//   Quat q = fromEuler({0, 0, 90});      // a quarter turn about z
//   Vec3 e = toEuler(q);                 // (0, 0, 90)
#pragma once

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Brings an angle in degrees into [0, 360).
float wrapDegrees(float degrees);
double wrapDegrees(double degrees);

// Rotation from Euler angles in degrees (Z first, then X, then Y).
Quat fromEuler(const Vec3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 toEuler(const Quat& q);

Quat angleAxis(float degrees, const Vec3& axis);
// Inline: the physics and the frame's components call these in their inner loops.
inline Vec3 rotate(const Quat& q, const Vec3& v) {
    return q * v;
}
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return glm::cross(a, b);
}
inline float dot(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}
inline float length(const Vec3& v) {
    return glm::length(v);
}
inline float length(const Vec2& v) {
    return glm::length(v);
}
// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat slerp(const Quat& a, const Quat& b, float t);
// Rotation whose forward (+z) axis points along `forward` and whose up (+y) axis points as
// nearly as possible along `up`. A zero forward gives the identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});

// std::round (halves away from zero), bit for bit, inline: without SSE4.1 std::round is a
// library call, and the scrollers round three values per layer every frame.
inline float roundHalfAway(float x) {
    if (!(std::abs(x) < 8388608.0f)) return x; // 2^23 and up are whole already; so are inf and NaN
    const float whole = static_cast<float>(static_cast<std::int32_t>(x)); // toward zero
    const float part = x - whole;                                         // exact
    const float r = part >= 0.5f ? whole + 1 : part <= -0.5f ? whole - 1 : whole;
    return std::copysign(r, x); // -0.4 rounds to -0
}
inline Vec3 roundHalfAway(const Vec3& v) {
    return {roundHalfAway(v.x), roundHalfAway(v.y), roundHalfAway(v.z)};
}

inline bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool isFinite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace platform
