// A rigid body that turns: torques make its object's rotation change at each physics step.
//
// Torques are continuous forces: each one added before a step acts over that whole step (torque
// times the step's length), then the sum is cleared. At the step the angular acceleration is the
// torque divided by the inertia about the body's own axes (inertiaTensor is the diagonal in the
// object's local axes), the angular drag slows the turn (w *= 1 / (1 + angularDrag * dt)), the
// speed is limited to maxAngularVelocity, and the object turns by w * dt. The gyroscopic term of
// a tumbling body is left out. There is no gravity and no linear motion; mass is kept for the
// scene but moves nothing.
//
//   auto& body = obj.addComponent<RigidBody>();
//   body.addTorque({0, 30 * input.getAxis("Mouse X"), 0});      // world axes
//   body.addRelativeTorque({30 * input.getAxis("Mouse Y"), 0, 0}); // the body's own axes
//
// Torques that are not finite are ignored. An inertia component that is zero, negative or not
// finite locks that axis (torque about it turns nothing).
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class RigidBody : public Component {
  public:
    float mass = 1;
    Vec3 inertiaTensor{1, 1, 1};   // diagonal, about the object's local axes
    Vec3 angularVelocity{0, 0, 0}; // radians per second, world axes
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7; // radians per second; 0 or less: no limit

    void addTorque(const Vec3& worldTorque);
    void addRelativeTorque(const Vec3& localTorque);
    // The torque added since the last step, in world axes.
    const Vec3& pendingTorque() const { return torque_; }

    // One physics step of length dt (called by Physics).
    void integrate(float dt);

  private:
    Vec3 torque_{0, 0, 0};
};

} // namespace platform
