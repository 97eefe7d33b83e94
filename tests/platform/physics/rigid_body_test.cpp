/*
 * Checks how torques become angular velocity and how that velocity turns the object. Most tests
 * set the body's fields and call integrate directly, so each step can be worked out by hand. The
 * last one goes through the world instead, where a component's fixedUpdate has to add its torque
 * before the body is integrated in the same step.
 */
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform;

namespace {

constexpr float kDt = 0.02f;

struct Body : ::testing::Test {
    void SetUp() override {
        body = &world.createObject("body").addComponent<RigidBody>();
        // Drag and the speed limit are switched off so that the speeds come out exact. A limit of
        // 0 means no limit, not a body that cannot turn.
        body->angularDrag = 0;
        body->maxAngularVelocity = 0;
    }
    World world;
    RigidBody* body = nullptr;
};

TEST_F(Body, TorqueActsOverTheStepAndIsThenCleared) {
    body->addTorque({0, 2, 0});
    body->addTorque({0, 1, 0}); // torques add up
    body->integrate(kDt);
    EXPECT_NEAR(body->angularVelocity.y, 3 * kDt, 1e-6);
    EXPECT_EQ(body->pendingTorque(), Vec3(0, 0, 0));
    body->integrate(kDt); // no new torque: the speed stays
    EXPECT_NEAR(body->angularVelocity.y, 3 * kDt, 1e-6);

    // A torque of 2 on an inertia of 4 adds 0.5 * 0.02 = 0.01 to the 0.06 already there.
    body->inertiaTensor = {1, 4, 1};
    body->addTorque({0, 2, 0});
    body->integrate(kDt);
    EXPECT_NEAR(body->angularVelocity.y, 3 * kDt + 0.5f * kDt, 1e-6);
}

TEST_F(Body, RelativeTorqueIsInTheBodysAxesAndInertiaToo) {
    body->transform().setEulerAngles({0, 90, 0}); // local x now lies along world -z
    body->inertiaTensor = {2, 1, 1};
    body->addRelativeTorque({1, 0, 0});
    body->integrate(kDt);
    // The speed about local x is 1 / 2 * 0.02 = 0.01. Taking the inertia along world axes would
    // divide by 1 and give 0.02.
    const Vec3 expected = rotate(fromEuler({0, 90, 0}), {0.5f * kDt, 0, 0});
    EXPECT_NEAR(length(body->angularVelocity - expected), 0, 1e-6);
    EXPECT_NEAR(expected.z, -0.5f * kDt, 1e-6);
}

TEST_F(Body, AngularVelocityTurnsTheObject) {
    body->angularVelocity = {0, 0, std::numbers::pi_v<float>}; // half a turn per second
    // 25 steps of 0.02 s make half a second, thus a quarter turn.
    for (int i = 0; i < 25; ++i)
        body->integrate(kDt);
    EXPECT_NEAR(body->transform().eulerAngles().z, 90, 1e-2);
    EXPECT_NEAR(body->transform().eulerAngles().x, 0, 1e-3);
}

TEST_F(Body, DragLimitAndLockedAxes) {
    body->angularVelocity = {0, 1, 0};
    body->angularDrag = 1;
    body->integrate(kDt);
    // Drag divides the speed by 1 + drag * dt, giving 0.98039; multiplying by 1 - drag * dt would
    // give 0.98 and fail.
    EXPECT_NEAR(body->angularVelocity.y, 1 / (1 + kDt), 1e-6);

    body->angularDrag = 0;
    body->maxAngularVelocity = 7;
    body->angularVelocity = {0, 100, 0};
    body->integrate(kDt);
    EXPECT_NEAR(length(body->angularVelocity), 7, 1e-4);

    body->angularVelocity = {0, 0, 0};
    body->inertiaTensor = {0, 1, NAN}; // x and z are locked
    body->addTorque({5, 0, 5});
    // The y axis is free, so the 1 in this torque would turn the body if only the NaN part were
    // dropped.
    body->addTorque({NAN, 1, 0}); // ignored
    body->integrate(kDt);
    EXPECT_EQ(body->angularVelocity, Vec3(0, 0, 0));
}

// Mouse movement read at a physics step turns the body in that same step.
struct Spinner : Component {
    void fixedUpdate() override {
        gameObject().getComponent<RigidBody>()->addTorque({0, world().input().getAxis("Mouse X") * 30, 0});
    }
};

TEST_F(Body, TheWorldsFixedStepIntegrates) {
    body->gameObject().addComponent<Spinner>();
    world.begin();
    // The first mouse position is only the point from which the next move is measured, so the
    // first step adds no speed.
    world.input().beginFrame(0);
    world.input().mouseMove({0, 0});
    world.step(kDt); // starts the component
    world.input().beginFrame(kDt);
    world.input().mouseMove({10, 0}); // Mouse X = 1
    world.step(kDt);
    // Mouse X of 1 times 30 is the torque, and one step of it gives a speed of 0.6.
    EXPECT_NEAR(body->angularVelocity.y, 30 * kDt, 1e-5);
    EXPECT_GT(body->transform().eulerAngles().y, 0);
}

} // namespace
