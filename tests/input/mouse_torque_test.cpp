// Mouse torque: the two mouse axes and the roll levelling, at the physics step.
#include "input/MouseTorque.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MouseTorqueTest : public testing::Test {
  protected:
    MouseTorqueTest() {
        body = &obj.addComponent<platform::RigidBody>();
        body->angularDrag = 0;
        torque = &obj.addComponent<MouseTorque>();
        world.input().setScreenSize(800, 600);
        world.begin();
    }
    // One frame of 0.02 s (exactly one physics step) with the mouse moved by (dx, dy) pixels;
    // the body's turn rate after it.
    platform::Vec3 step(float dx, float dy) {
        const double t = world.time().time + 0.02;
        world.input().beginFrame(t);
        world.input().mouseMove(mouse += platform::Vec2{dx, dy});
        world.step(0.02f);
        return body->angularVelocity;
    }

    platform::World world;
    platform::World::Current scope{world};
    platform::GameObject& obj = world.createObject("body");
    platform::RigidBody* body = nullptr;
    MouseTorque* torque = nullptr;
    platform::Vec2 mouse{400, 300};
};

TEST_F(MouseTorqueTest, StillMouseAndLevelObjectAddNoTorque) {
    obj.transform().setLocalEulerAngles({20, 30, 0});
    step(0, 0);
    step(0, 0);
    EXPECT_EQ(body->angularVelocity, platform::Vec3(0, 0, 0));
}

TEST_F(MouseTorqueTest, HorizontalMovementTurnsOnlyAboutTheWorldsVertical) {
    step(0, 0);                           // the first position is a jump, not movement
    const platform::Vec3 w = step(10, 0); // axis 1: torque 30 for 0.02 s
    EXPECT_NEAR(w.y, 30 * 0.02f, 1e-5);
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.z, 0);
}

TEST_F(MouseTorqueTest, VerticalMovementTipsAboutTheObjectsOwnX) {
    obj.transform().setLocalEulerAngles({0, 90, 0}); // its x axis is the world's -z
    step(0, 0);
    const platform::Vec3 w = step(0, 10);
    EXPECT_NEAR(w.z, -30 * 0.02f, 1e-5);
    EXPECT_NEAR(w.x, 0, 1e-5);
    EXPECT_NEAR(w.y, 0, 1e-5);
}

TEST(MouseTorqueLevelling, PullsTheRollBackTowardLevel) {
    for (float roll : {10.0f, 45.0f, -30.0f, 330.0f}) {
        SCOPED_TRACE(roll);
        const platform::Vec3 right = platform::rotate(platform::fromEuler({0, 0, roll}), {1, 0, 0});
        const platform::Vec3 t = MouseTorque::levellingTorque(right, roll);
        // About z alone, against the roll: negative for a counter-clockwise roll below 180.
        EXPECT_NEAR(t.x, 0, 1e-6);
        EXPECT_NEAR(t.y, 0, 1e-6);
        const float expected = -std::sin(glm::radians(platform::wrapDegrees(roll)));
        EXPECT_NEAR(t.z, expected, 1e-5);
    }
    EXPECT_EQ(MouseTorque::levellingTorque({1, 0, 0}, 0), platform::Vec3(0, 0, 0));
}

TEST(MouseTorqueNoBody, SaysOnceThatItHasNothingToTurn) {
    platform::World world;
    platform::World::Current scope{world};
    world.log().setEcho(nullptr);
    world.log().capture(true);
    world.createObject("nobody").addComponent<MouseTorque>();
    world.begin();
    for (int i = 0; i < 10; ++i)
        world.step(0.02f);
    EXPECT_EQ(world.log().lines(), std::vector<std::string>{"missing RigidBody on \"nobody\" (MouseTorque)"});
}

} // namespace
