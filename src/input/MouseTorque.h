// Turns the rigid body of its own object with the mouse, at each physics step: horizontal
// movement spins it about the world's vertical axis, vertical movement tips it about its own x
// axis, and a corrective torque pulls its roll (the local z angle) back toward level.
//
//   {"type": "RigidBody"}, {"type": "MouseTorque", "horizontalSensitivity": 30}
//
// Without a rigid body on the object it does nothing and says so once, when it is created.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace platform {
class RigidBody;
}

class MouseTorque : public platform::Component {
  public:
    void awake() override;
    void fixedUpdate() override;

    // The body-relative torque that levels an object's roll: the cross product of its right
    // direction `right` with that direction turned back by the local z angle `rollDegrees`.
    static platform::Vec3 levellingTorque(const platform::Vec3& right, float rollDegrees);

    float horizontalSensitivity = 30;
    float verticalSensitivity = 30;
    float correctiveStrength = 20;

  private:
    platform::Ref<platform::RigidBody> m_body;
};
