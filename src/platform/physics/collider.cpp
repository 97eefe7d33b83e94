#include "platform/physics/collider.h"

#include "platform/game_object.h"
#include "platform/transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {
uint64_t g_nextSerial = 1;

// The object's local-to-world mapping as a 3 x 3 matrix and a translation, built straight from
// each level's position, rotation and scale (the mapping of Transform::localToWorldMatrix,
// without the general 4 x 4 products: ray casts do this for every collider).
struct Affine {
    glm::mat3 m;
    Vec3 t;
};

Affine localToWorld(const Transform& tr) {
    const glm::mat3 r = glm::mat3_cast(tr.localRotation());
    const Vec3& s = tr.localScale();
    Affine a{glm::mat3(r[0] * s.x, r[1] * s.y, r[2] * s.z), tr.localPosition()};
    if (const Transform* p = tr.parent()) {
        const Affine up = localToWorld(*p);
        a = {up.m * a.m, up.m * a.t + up.t};
    }
    return a;
}

} // namespace

Collider::Collider() : serial_(g_nextSerial++) {}

const Collider::Placed& Collider::placed() const {
    const uint64_t at = gameObject().transform().chainStamp();
    const Shape now = shape();
    if (placedVersion_ != 0 && at == placedAt_ && std::memcmp(&now, &placedShape_, sizeof now) == 0)
        return placed_;
    return place(at, now);
}

const Collider::Placed& Collider::place(uint64_t at, const Shape& now) const {
    placedAt_ = at;
    placedShape_ = now;
    const Volume v = worldVolume();
    if (placedVersion_ == 0 || std::memcmp(&v, &placed_.volume, sizeof v) != 0) {
        placed_ = {v, factsOf(v)};
        ++placedVersion_;
    }
    return placed_;
}

const std::string& Collider::name() const {
    return gameObject().name();
}

bool Collider::raycast(const Ray& ray, float maxDistance, float& distance) const {
    const Affine toWorld = localToWorld(transform());

    // Out of reach of the sphere around the shape: no hit, without the exact test.
    Vec3 boundsCenter{0, 0, 0};
    float boundsRadius = 0;
    localBounds(boundsCenter, boundsRadius);
    const glm::mat3& m = toWorld.m;
    const float scale2 = std::max({glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])});
    const float r2 = boundsRadius * boundsRadius * scale2;
    const Vec3 oc = m * boundsCenter + toWorld.t - ray.origin;
    const float along = glm::dot(oc, ray.direction);
    if (glm::dot(oc, oc) - along * along > r2) return false;
    const float r = std::sqrt(r2);
    if (along + r < 0 || along - r > maxDistance) return false;

    // The shape's local space: the same parameter t measures world distance along the ray,
    // because the mapping is affine and the world direction has unit length.
    const glm::mat3 inv = glm::inverse(m);
    const Vec3 o = inv * (ray.origin - toWorld.t);
    const Vec3 d = inv * ray.direction;
    if (!isFinite(o) || !isFinite(d)) return false; // a zero scale
    float enter = 0, exit = 0;
    if (!localInterval(o, d, enter, exit)) return false;
    if (!(enter <= exit) || exit < 0 || enter < 0 || enter > maxDistance) return false;
    distance = enter;
    return true;
}

} // namespace platform
