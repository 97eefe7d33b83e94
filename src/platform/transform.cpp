/*
 * Checks and stores local values, and derives world values from them on demand. Each cached world
 * value carries the chain stamp it was derived at and is rebuilt when chainStamp() differs, so a
 * write to a parent needs no walk over its children.
 */
#include "platform/transform.h"

#include "platform/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace platform {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(const Vec3& p) {
    if (isFinite(p)) assign(localPosition_, p);
}

void Transform::setLocalRotation(const Quat& q) {
    // Rejects a quaternion shorter than about 1e-6, which cannot be normalized reliably; the old
    // rotation then stays.
    if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
        glm::dot(q, q) > 1e-12f) {
        assign(localRotation_, glm::normalize(q));
    }
}

void Transform::setLocalScale(const Vec3& s) {
    if (isFinite(s)) assign(localScale_, s);
}

Mat4 Transform::localMatrix() const {
    // A point is scaled first, then rotated, then moved.
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
    const std::uint64_t now = chainStamp();
    if (worldAt_ != now) {
        const Transform* p = parent();
        // The parent answers from its own cache, so only stale levels are recomputed.
        world_ = p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
        worldAt_ = now;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    const std::uint64_t now = chainStamp();
    if (inverseAt_ != now) {
        inverse_ = glm::inverse(localToWorldMatrix());
        inverseAt_ = now;
    }
    return inverse_;
}

Vec3 Transform::positionUnder(const Transform& p) const {
    // The fourth component 1 makes the parent's translation count.
    return Vec3(p.localToWorldMatrix() * Vec4(localPosition_, 1.0f));
}

void Transform::setPositionUnder(const Transform& p, const Vec3& world) {
    setLocalPosition(Vec3(p.worldToLocalMatrix() * Vec4(world, 1.0f)));
}

Quat Transform::rotationUnder(const Transform& p) const {
    const std::uint64_t now = chainStamp();
    if (rotationAt_ != now) {
        rotation_ = glm::normalize(p.rotation() * localRotation_);
        rotationAt_ = now;
    }
    return rotation_;
}

void Transform::setRotation(const Quat& q) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's is undone on the left: under a parent
    // turned 90 degrees about z, a world turn of 120 about z is stored as 30.
    setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

void Transform::translate(const Vec3& v, const Transform* relativeTo) {
    const Quat q = relativeTo ? relativeTo->rotation() : rotation();
    translateWorld(rotate(q, v));
}

} // namespace platform
