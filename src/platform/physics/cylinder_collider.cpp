/*
 * Meets rays and overlap tests with a disk around local z. A ray is cut first to the box around
 * the disk, which settles the caps, then to the round side; overlap tests get that box in world
 * space.
 */
#include "platform/physics/cylinder_collider.h"

#include "platform/physics/box_collider.h"
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

Volume CylinderCollider::worldVolume() const {
    const float r = std::abs(radius);
    return worldBox(transform().localToWorldMatrix(), center, {r, r, std::abs(height) * 0.5f});
}

bool CylinderCollider::localInterval(const Vec3& origin, const Vec3& dir, float& enter, float& exit) const {
    const float r = std::abs(radius);
    const float h = std::abs(height) * 0.5f;
    // Between the two caps.
    const Vec3 lo{center.x - r, center.y - r, center.z - h};
    const Vec3 hi{center.x + r, center.y + r, center.z + h};
    float t0 = 0, t1 = 0;
    if (!boxInterval(lo, hi, origin, dir, t0, t1)) return false;
    // Within the radius: (ox + t dx)^2 + (oy + t dy)^2 <= r^2 around the axis.
    const float ox = origin.x - center.x, oy = origin.y - center.y;
    const float a = dir.x * dir.x + dir.y * dir.y;
    const float c = ox * ox + oy * oy - r * r;
    // No movement across the axis leaves no quadratic to solve, and dividing by a would fail, so
    // the distance from the axis decides.
    if (a <= 0) {
        if (c > 0) return false; // along the axis, outside the radius
    } else {
        const float b = ox * dir.x + oy * dir.y;
        const float disc = b * b - a * c;
        if (disc < 0) return false;
        const float s = std::sqrt(disc);
        t0 = std::max(t0, (-b - s) / a);
        t1 = std::min(t1, (-b + s) / a);
    }
    if (t0 > t1) return false;
    enter = t0;
    exit = t1;
    return true;
}

void CylinderCollider::localBounds(Vec3& c, float& r) const {
    c = center;
    // The farthest points are on the rims: radius 3 and height 8 give sqrt(9 + 16) = 5.
    r = std::sqrt(radius * radius + height * height * 0.25f);
}

} // namespace platform
