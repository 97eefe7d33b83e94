// When the packaged game moves its camera: a sway around its start while the wheel waits,
// facing the same way all along, and home again whenever the wheel is busy, even when a spin
// stops the home move half way.
#include "camera/CameraCues.h"
#include "camera/MovingCamera.h"
#include "flow/spinnerHandler.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <gtest/gtest.h>

namespace {

// Members initialise in declaration order, so the camera and its CameraCues exist before the
// constructor body adds the MovingCamera and the marker objects. The tests then drive everything
// through the static spinnerHandler::spinning and run().
class CameraCuesTest : public testing::Test {
  protected:
    CameraCuesTest() {
        // The wheel's state is static and would leak from one test into the next, so it is reset
        // here and again in the destructor.
        spinnerHandler::resetStatics();
        camObj.transform().setPosition({0, 0, -8});
        camObj.addComponent<MovingCamera>();
        world.createObject("spinCylinder").transform().setPosition({-1, 0, -1.5f});
        world.createObject("Pelmaroi").transform().setPosition({0, 0, 10000});
        world.createObject("camOverviewCube").transform().setPosition({0.5f, 0.6f, -8});
        world.createObject("camMenuviewCube").transform().setPosition({0, 0, -8});
        // Set before the first frame, so no waiting time has built up when a test begins.
        spinnerHandler::spinning = true;
        world.begin();
        world.step(1 / 60.0f);
    }
    ~CameraCuesTest() override { spinnerHandler::resetStatics(); }
    void run(double seconds) {
        const double until = world.time().time + seconds;
        // The small slack absorbs rounding in the summed clock, which could otherwise add a frame:
        // 0.1 s is six steps of 1/60.
        while (world.time().time + 1e-6 < until) {
            world.step(1 / 60.0f);
            // Both maxima cover every frame of all runs in a test, so a brief excursion between
            // two checks still counts.
            farthest = std::max(farthest, away());
            const platform::Vec3 f = camObj.transform().forward();
            sideways = std::max(sideways, platform::length(platform::Vec2{f.x, f.y}));
        }
    }
    float away() const { return platform::length(camObj.transform().position() - platform::Vec3{0, 0, -8}); }

    platform::World world;
    platform::World::Current scope{world};
    platform::GameObject& camObj = world.createObject("Main Camera");
    CameraCues& cues = camObj.addComponent<CameraCues>();
    float farthest = 0;
    float sideways = 0; // of the camera's forward: the sine of its largest turn from ahead
};

TEST_F(CameraCuesTest, TheCameraStaysHomeWhileTheWheelIsBusy) {
    run(20);
    EXPECT_FALSE(cues.swaying());
    EXPECT_TRUE(cues.home());
    EXPECT_EQ(farthest, 0);
}

TEST_F(CameraCuesTest, AWaitingWheelSwaysTheCameraNearItsStartFacingAhead) {
    spinnerHandler::spinning = false;
    run(2.9);
    EXPECT_FALSE(cues.swaying());
    EXPECT_EQ(away(), 0);
    run(0.2);
    EXPECT_TRUE(cues.swaying());
    run(60);
    EXPECT_GT(farthest, 0.05f) << "it sways";
    // 0.3 on two axes at once gives 0.3 * sqrt(2), about 0.424.
    EXPECT_LT(farthest, 0.43f) << "within 0.3 of its start each way";
    EXPECT_LT(sideways, std::sin(glm::radians(0.01f))) << "and keeps facing ahead";
}

TEST_F(CameraCuesTest, ASpinSendsTheCameraHomeEvenWhenItsTweensAreStopped) {
    spinnerHandler::spinning = false;
    run(8);
    ASSERT_TRUE(cues.swaying());
    // Without a real offset here, the return home would prove nothing.
    ASSERT_GT(away(), 0.01f);
    spinnerHandler::spinning = true;
    run(0.5);
    EXPECT_FALSE(cues.swaying());
    world.tweens().stopAll(); // what a spin does to every tween
    run(0.1);
    EXPECT_FALSE(cues.home());
    // Long enough for a whole new home move, counted from after the stop.
    run(cues.homeTime + 0.1);
    EXPECT_TRUE(cues.home());
    EXPECT_LT(away(), 1e-4f);
}

TEST_F(CameraCuesTest, AfterASpinTheSwayWaitsItsFullDelayAgain) {
    spinnerHandler::spinning = false;
    run(5);
    ASSERT_TRUE(cues.swaying());
    spinnerHandler::spinning = true;
    run(3);
    spinnerHandler::spinning = false;
    // The 5 s waited earlier exceed the delay, so a wait that was not restarted would already show
    // as swaying here.
    run(cues.swayDelay - 0.1);
    EXPECT_FALSE(cues.swaying()) << "the wait before the spin does not count";
    run(0.2);
    EXPECT_TRUE(cues.swaying());
}

} // namespace
