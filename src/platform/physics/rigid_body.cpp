/*
 * Gathers torques in world axes until integrate turns them into angular velocity and then into a
 * new rotation. The sum is cleared on every path through integrate, even when dt is unusable.
 */
#include "platform/physics/rigid_body.h"

#include "platform/transform.h"

#include <cmath>

namespace platform {

void RigidBody::addTorque(const Vec3& worldTorque) {
    if (isFinite(worldTorque)) torque_ += worldTorque;
}

void RigidBody::addRelativeTorque(const Vec3& localTorque) {
    // Converted with the rotation at the time of the call; turning the object later does not
    // redirect it.
    if (isFinite(localTorque)) torque_ += rotate(transform().rotation(), localTorque);
}

void RigidBody::integrate(float dt) {
    Transform& t = transform();
    const Quat q = t.rotation();
    if (!(dt > 0) || !std::isfinite(dt)) {
        torque_ = {0, 0, 0};
        return;
    }
    if (!isFinite(angularVelocity)) angularVelocity = {0, 0, 0};

    // Angular acceleration about the body's own axes, back into world axes.
    const Vec3 local = rotate(glm::inverse(q), torque_);
    Vec3 accel{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const float inertia = inertiaTensor[i];
        // Torque 4 on inertia 2 gives 2 rad/s², so a step of 0.02 s adds 0.04 rad/s.
        if (std::isfinite(inertia) && inertia > 0) accel[i] = local[i] / inertia;
    }
    angularVelocity += rotate(q, accel) * dt;
    torque_ = {0, 0, 0};

    if (std::isfinite(angularDrag) && angularDrag > 0) angularVelocity *= 1.0f / (1.0f + angularDrag * dt);
    const float speed = length(angularVelocity);
    if (maxAngularVelocity > 0 && speed > maxAngularVelocity) angularVelocity *= maxAngularVelocity / speed;

    const float turn = length(angularVelocity) * dt;
    if (!(turn > 0)) return;
    const Quat step = glm::angleAxis(turn, angularVelocity / length(angularVelocity));
    // The step goes on the left because the velocity is in world axes; normalizing keeps rounding
    // from building up over many steps.
    t.setRotation(glm::normalize(step * q));
}

} // namespace platform
