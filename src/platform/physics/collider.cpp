#include "platform/physics/collider.h"

#include "platform/game_object.h"
#include "platform/transform.h"

namespace platform {

namespace {
uint64_t g_nextSerial = 1;
} // namespace

Collider::Collider() : serial_(g_nextSerial++) {}

const std::string& Collider::name() const {
    return gameObject().name();
}

bool Collider::raycast(const Ray& ray, float maxDistance, float& distance) const {
    // The shape's local space: the same parameter t measures world distance along the ray,
    // because the mapping is affine and the world direction has unit length.
    const Mat4 toLocal = transform().worldToLocalMatrix();
    const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1));
    const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0));
    if (!isFinite(o) || !isFinite(d)) return false; // a zero scale
    float enter = 0, exit = 0;
    if (!localInterval(o, d, enter, exit)) return false;
    if (!(enter <= exit) || exit < 0 || enter < 0 || enter > maxDistance) return false;
    distance = enter;
    return true;
}

} // namespace platform
