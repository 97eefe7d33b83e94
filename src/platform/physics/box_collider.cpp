/*
 * Supplies the box's geometry to Collider: its ray interval and bounding sphere in local space,
 * and its oriented volume in world space. Each takes the absolute value of `size`, so negative
 * edges act as positive ones.
 */
#include "platform/physics/box_collider.h"

#include "platform/transform.h"

#include <cmath>
#include <limits>

namespace platform {

bool boxInterval(const Vec3& lo, const Vec3& hi, const Vec3& origin, const Vec3& dir, float& enter,
                 float& exit) {
    float t0 = -std::numeric_limits<float>::infinity();
    float t1 = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab is inside it all along or never; dividing could give 0 *
        // infinity, a NaN.
        if (dir[i] == 0) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
            continue;
        }
        const float inv = 1.0f / dir[i];
        float a = (lo[i] - origin[i]) * inv;
        float b = (hi[i] - origin[i]) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    // `enter` is negative when the origin lies inside the box. On a miss neither output is
    // written.
    enter = t0;
    exit = t1;
    return true;
}

Volume worldBox(const Mat4& m, const Vec3& center, const Vec3& half) {
    Volume v;
    v.kind = Volume::Kind::Box;
    v.center = Vec3(m * Vec4(center, 1));
    // Matrix columns carry the object's scale, so each axis is a half edge in world units.
    for (int i = 0; i < 3; ++i)
        v.axes[i] = Vec3(m[i]) * half[i];
    return v;
}

Volume BoxCollider::worldVolume() const {
    return worldBox(transform().localToWorldMatrix(), center, glm::abs(size) * 0.5f);
}

bool BoxCollider::localInterval(const Vec3& origin, const Vec3& dir, float& enter, float& exit) const {
    const Vec3 half = glm::abs(size) * 0.5f;
    return boxInterval(center - half, center + half, origin, dir, enter, exit);
}

void BoxCollider::localBounds(Vec3& c, float& radius) const {
    c = center;
    radius = length(glm::abs(size) * 0.5f);
}

} // namespace platform
