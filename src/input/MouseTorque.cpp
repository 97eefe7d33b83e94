/*
 * Feeds mouse movement and a roll correction into one rigid body as three torques per physics
 * step. The body is looked up once in awake, and fixedUpdate resolves that reference at each step
 * and applies nothing when it is empty.
 */
#include "input/MouseTorque.h"

#include "platform/scene/registry.h"

#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/world.h"

void MouseTorque::awake() {
    m_body = platform::Ref<platform::GameObject>(&gameObject()).get<platform::RigidBody>();
    m_body.orLog("MouseTorque");
}

void MouseTorque::fixedUpdate() {
    platform::RigidBody* body = m_body.get();
    if (!body) return;
    const platform::Input& input = world().input();
    body->addTorque({0, input.getAxis("Mouse X") * horizontalSensitivity, 0});
    body->addRelativeTorque({input.getAxis("Mouse Y") * verticalSensitivity, 0, 0});
    const platform::Transform& t = transform();
    body->addRelativeTorque(levellingTorque(t.right(), t.localEulerAngles().z) * correctiveStrength);
}

platform::Vec3 MouseTorque::levellingTorque(const platform::Vec3& right, float rollDegrees) {
    // For a body rolled 30 degrees about z and not otherwise turned, right is (0.87, 0.5, 0) and
    // back is (1, 0, 0), so the cross product is (0, 0, -0.5).
    const platform::Vec3 back = platform::rotate(platform::fromEuler({0, 0, -rollDegrees}), right);
    return platform::cross(right, back);
}

namespace {
const platform::Registration<MouseTorque> kReg{
    "MouseTorque",
    {
        platform::field("horizontalSensitivity", &MouseTorque::horizontalSensitivity),
        platform::field("verticalSensitivity", &MouseTorque::verticalSensitivity),
        platform::field("correctiveStrength", &MouseTorque::correctiveStrength),
    }};
} // namespace
