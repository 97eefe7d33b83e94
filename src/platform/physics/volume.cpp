#include "platform/physics/volume.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool finiteVolume(const Volume& v) {
    return isFinite(v.center) && std::isfinite(v.radius) && isFinite(v.axes[0]) && isFinite(v.axes[1]) &&
           isFinite(v.axes[2]);
}

// Half the box's extent along a unit direction.
float projectedRadius(const Volume& box, const Vec3& dir) {
    return std::abs(dot(box.axes[0], dir)) + std::abs(dot(box.axes[1], dir)) +
           std::abs(dot(box.axes[2], dir));
}

bool sphereBox(const Volume& s, const Volume& box) {
    // The point of the box nearest to the sphere's centre, one axis at a time.
    const Vec3 d = s.center - box.center;
    Vec3 nearest = box.center;
    for (const Vec3& axis : box.axes) {
        const float len = length(axis);
        if (len <= 0) continue;
        const Vec3 u = axis / len;
        const float t = std::clamp(dot(d, u), -len, len);
        nearest += u * t;
    }
    const Vec3 gap = s.center - nearest;
    return dot(gap, gap) <= s.radius * s.radius;
}

bool boxBox(const Volume& a, const Volume& b) {
    // Separating axes: the faces of both boxes and the cross products of their edges.
    Vec3 candidates[15];
    int n = 0;
    for (const Vec3& x : a.axes)
        candidates[n++] = x;
    for (const Vec3& x : b.axes)
        candidates[n++] = x;
    for (const Vec3& x : a.axes)
        for (const Vec3& y : b.axes)
            candidates[n++] = cross(x, y);
    const Vec3 d = b.center - a.center;
    for (const Vec3& c : candidates) {
        const float len = length(c);
        if (len < 1e-6f) continue; // parallel edges, or a flat box: covered by the face axes
        const Vec3 u = c / len;
        if (std::abs(dot(d, u)) > projectedRadius(a, u) + projectedRadius(b, u)) return false;
    }
    return true;
}

} // namespace

float boundingRadius(const Volume& v) {
    if (v.kind == Volume::Kind::Sphere) return std::abs(v.radius);
    return length(v.axes[0]) + length(v.axes[1]) + length(v.axes[2]);
}

bool overlaps(const Volume& a, const Volume& b) {
    return overlaps(a, boundingRadius(a), b, boundingRadius(b));
}

bool overlaps(const Volume& a, float radiusA, const Volume& b, float radiusB) {
    // Most pairs are far apart: the spheres around both volumes, a little enlarged so that
    // rounding never turns a touching pair away, settle those first.
    const Vec3 d = a.center - b.center;
    const float reach = (radiusA + radiusB) * 1.001f + 1e-6f;
    if (dot(d, d) > reach * reach) return false; // also for infinite centres; NaN goes on
    if (!finiteVolume(a) || !finiteVolume(b)) return false;
    using K = Volume::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        const Vec3 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return dot(d, d) <= r * r;
    }
    if (a.kind == K::Sphere) return sphereBox(a, b);
    if (b.kind == K::Sphere) return sphereBox(b, a);
    return boxBox(a, b);
}

} // namespace platform
