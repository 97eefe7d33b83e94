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

// The face normals of the box and their lengths come from its facts.
bool sphereBox(const Volume& s, const Volume& box, const VolumeFacts& boxFacts) {
    // The point of the box nearest to the sphere's centre, one axis at a time.
    const Vec3 d = s.center - box.center;
    Vec3 nearest = box.center;
    for (int i = 0; i < 3; ++i) {
        const float len = boxFacts.axisLength[i];
        if (len <= 0) continue;
        const Vec3& u = boxFacts.face[i];
        const float t = std::clamp(dot(d, u), -len, len);
        nearest += u * t;
    }
    const Vec3 gap = s.center - nearest;
    return dot(gap, gap) <= s.radius * s.radius;
}

bool separates(const Vec3& d, const Vec3& u, float reachA, float reachB) {
    return std::abs(dot(d, u)) > reachA + reachB;
}

bool boxBox(const Volume& a, const VolumeFacts& fa, const Volume& b, const VolumeFacts& fb) {
    // Separating axes: the faces of both boxes and the cross products of their edges. Each face
    // and the box's own reach along it are in its facts.
    const Vec3 d = b.center - a.center;
    for (int i = 0; i < 3; ++i) {
        if (fa.axisLength[i] < 1e-6f) continue; // a flat box: covered by the other axes
        if (separates(d, fa.face[i], fa.faceReach[i], projectedRadius(b, fa.face[i]))) return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (fb.axisLength[i] < 1e-6f) continue;
        if (separates(d, fb.face[i], projectedRadius(a, fb.face[i]), fb.faceReach[i])) return false;
    }
    for (const Vec3& x : a.axes)
        for (const Vec3& y : b.axes) {
            const Vec3 c = cross(x, y);
            const float len = length(c);
            if (len < 1e-6f) continue; // parallel edges: covered by the face axes
            const Vec3 u = c / len;
            if (separates(d, u, projectedRadius(a, u), projectedRadius(b, u))) return false;
        }
    return true;
}

} // namespace

float boundingRadius(const Volume& v) {
    if (v.kind == Volume::Kind::Sphere) return std::abs(v.radius);
    return length(v.axes[0]) + length(v.axes[1]) + length(v.axes[2]);
}

VolumeFacts factsOf(const Volume& v) {
    VolumeFacts f;
    f.finite = finiteVolume(v);
    if (v.kind == Volume::Kind::Sphere) {
        f.radius = std::abs(v.radius);
        return f;
    }
    for (int i = 0; i < 3; ++i) {
        f.axisLength[i] = length(v.axes[i]);
        f.face[i] = v.axes[i] / f.axisLength[i];
        f.faceReach[i] = projectedRadius(v, f.face[i]);
    }
    f.radius = f.axisLength[0] + f.axisLength[1] + f.axisLength[2];
    return f;
}

bool overlaps(const Volume& a, const Volume& b) {
    return overlaps(a, factsOf(a), b, factsOf(b));
}

bool overlaps(const Volume& a, const VolumeFacts& fa, const Volume& b, const VolumeFacts& fb) {
    // Most pairs are far apart: the spheres around both volumes, a little enlarged so that
    // rounding never turns a touching pair away, settle those first.
    const Vec3 d = a.center - b.center;
    const float reach = (fa.radius + fb.radius) * 1.001f + 1e-6f;
    if (dot(d, d) > reach * reach) return false; // also for infinite centres; NaN goes on
    if (!fa.finite || !fb.finite) return false;
    using K = Volume::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        const Vec3 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return dot(d, d) <= r * r;
    }
    if (a.kind == K::Sphere) return sphereBox(a, b, fb);
    if (b.kind == K::Sphere) return sphereBox(b, a, fa);
    return boxBox(a, fa, b, fb);
}

} // namespace platform
