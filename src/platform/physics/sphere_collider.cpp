/*
 * Gives overlap tests a world-space sphere and solves the ray quadratic in local space, where
 * uneven scale needs no special handling.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

Volume SphereCollider::worldVolume() const {
    const Mat4 m = transform().localToWorldMatrix();
    Volume v;
    v.kind = Volume::Kind::Sphere;
    v.center = Vec3(m * Vec4(center, 1));
    // The longest matrix column is the largest axis scale: scales 1, 2 and 3 turn radius 0.5 into
    // 1.5.
    const float scale = std::max({length(Vec3(m[0])), length(Vec3(m[1])), length(Vec3(m[2]))});
    v.radius = std::abs(radius) * scale;
    return v;
}

bool SphereCollider::localInterval(const Vec3& origin, const Vec3& dir, float& enter, float& exit) const {
    const float r = std::abs(radius);
    const Vec3 oc = origin - center;
    const float a = dot(dir, dir);
    if (!(a > 0)) return false;
    // Half the usual linear coefficient, so the factors 4 and 2 drop out below. Dividing by a
    // keeps t right for a dir of any length.
    const float b = dot(oc, dir);
    const float c = dot(oc, oc) - r * r;
    const float disc = b * b - a * c;
    if (disc < 0) return false;
    const float s = std::sqrt(disc);
    enter = (-b - s) / a;
    exit = (-b + s) / a;
    return true;
}

void SphereCollider::localBounds(Vec3& c, float& r) const {
    c = center;
    r = std::abs(radius);
}

} // namespace platform
