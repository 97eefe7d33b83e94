// The wheel's slides in and out, and the trigger marker on it.
#include "flow/MovingSpinner.h"
#include "flow/spinnerAreaCollisions.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/world.h"

#include <gtest/gtest.h>

namespace {

class WheelPresentation : public testing::Test {
  protected:
    void SetUp() override { world.begin(); }
    void run(double seconds) {
        // The small margin in the loop below keeps rounding in the summed steps from adding an
        // extra frame.
        const double until = world.time().time + seconds;
        while (world.time().time + 1e-6 < until)
            world.step(1 / 60.0f);
    }
    platform::Vec3 at() const { return wheel.transform().position(); }

    // The order of these members matters: the world must exist and be current before the wheel and
    // its component are created in it.
    platform::World world;
    platform::World::Current scope{world};
    platform::GameObject& wheel = world.createObject("spinCylinder");
    MovingSpinner& spinner = wheel.addComponent<MovingSpinner>();
};

TEST_F(WheelPresentation, ShowJumpsInFromTheLeftAndSlidesInOverFourSeconds) {
    wheel.transform().setPosition({-1, 0, -1.5f}); // already in view: it still jumps first
    spinner.showSpinner();
    // Checked before any step, so the jump to x -10 has to happen inside the call.
    EXPECT_EQ(at(), platform::Vec3(-10, 0, -1.5f));
    run(2.0);
    // The slide covers 9 units in 4 s. At half time ease-out gives 1 - 0.5 * 0.5 = 0.75, so x is
    // -3.25.
    EXPECT_NEAR(at().x, -10 + 9 * 0.75f, 1e-3) << "quadratic ease-out: three quarters at half time";
    run(2.0);
    EXPECT_EQ(at(), platform::Vec3(-1, 0, -1.5f));
}

TEST_F(WheelPresentation, HideSlidesOffToTheRightFromWhereverItIs) {
    wheel.transform().setPosition({2, 1, -1.5f});
    spinner.hideSpinner();
    EXPECT_EQ(at(), platform::Vec3(2, 1, -1.5f));
    run(1.25);
    EXPECT_NEAR(at().x, 2 + 9.5f * 0.25f, 1e-3) << "quadratic ease-in: a quarter at half time";
    run(1.25);
    // The target is a fixed place, not an offset: y goes from 1 to 0 as well, and x ends at 11.5
    // whatever the start.
    EXPECT_EQ(at(), platform::Vec3(11.5f, 0, -1.5f));
}

TEST_F(WheelPresentation, TheMarkerRemembersTheLastAreaThatEnteredIt) {
    auto& marker = wheel.addComponent<spinnerAreaCollisions>();
    wheel.addComponent<platform::SphereCollider>().isTrigger = true;
    for (const char* name : {"collArea1", "collArea2"}) {
        auto& area = world.createObject(name);
        // Both areas wait far from the wheel, so the name must stay empty until one is moved onto
        // it.
        area.transform().setPosition({50, 0, 0});
        area.addComponent<platform::BoxCollider>();
    }
    run(0.1);
    EXPECT_TRUE(marker.m_areaName.empty());
    world.find("collArea2")->transform().setPosition({0, 0, 0});
    run(0.1);
    EXPECT_EQ(marker.m_areaName, "collArea2");
    // collArea2 is still on the wheel at this point, so the newest entry replaces the name even
    // though the earlier area has not left.
    world.find("collArea1")->transform().setPosition({0, 0, 0.2f});
    run(0.1);
    EXPECT_EQ(marker.m_areaName, "collArea1");
}

} // namespace
