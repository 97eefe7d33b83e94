// When the packaged game moves its camera: a glide toward the wheel while it waits, and home
// again whenever the wheel is busy, even when a spin stops the home move half way.
#include "camera/CameraCues.h"
#include "camera/MovingCamera.h"
#include "flow/spinnerHandler.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <gtest/gtest.h>

namespace {

class CameraCuesTest : public testing::Test {
  protected:
    CameraCuesTest() {
        spinnerHandler::resetStatics();
        camObj.transform().setPosition({0, 0, -8});
        camObj.addComponent<MovingCamera>();
        wheel.transform().setPosition({-1, 0, -1.5f});
        world.createObject("camOverviewCube").transform().setPosition({0.5f, 0.6f, -8});
        world.createObject("camMenuviewCube").transform().setPosition({0, 0, -8});
        spinnerHandler::spinning = true;
        world.begin();
        world.step(1 / 60.0f);
    }
    ~CameraCuesTest() override { spinnerHandler::resetStatics(); }
    void run(double seconds) {
        const double until = world.time().time + seconds;
        while (world.time().time + 1e-6 < until)
            world.step(1 / 60.0f);
    }
    float away() const { return platform::length(camObj.transform().position() - platform::Vec3{0, 0, -8}); }

    platform::World world;
    platform::World::Current scope{world};
    platform::GameObject& camObj = world.createObject("Main Camera");
    CameraCues& cues = camObj.addComponent<CameraCues>();
    platform::GameObject& wheel = world.createObject("spinCylinder");
};

TEST_F(CameraCuesTest, TheCameraStaysHomeWhileTheWheelIsBusy) {
    run(20);
    EXPECT_FALSE(cues.gliding());
    EXPECT_TRUE(cues.home());
}

TEST_F(CameraCuesTest, AWaitingWheelDrawsTheCameraIntoAShortGlideAndBack) {
    spinnerHandler::spinning = false;
    run(2.9);
    EXPECT_FALSE(cues.gliding());
    EXPECT_EQ(away(), 0);
    run(0.2);
    EXPECT_TRUE(cues.gliding());
    run(5);
    EXPECT_GT(away(), 0.2f) << "glides toward the overview marker";
    EXPECT_LT(away(), 1.2f) << "but stays near the start: the markers drift close to it";
    run(5.0 + cues.homeTime + 0.1);
    EXPECT_FALSE(cues.gliding());
    EXPECT_TRUE(cues.home()) << "ten seconds of gliding, then home again";
}

TEST_F(CameraCuesTest, ASpinSendsTheCameraHomeEvenWhenItsTweensAreStopped) {
    spinnerHandler::spinning = false;
    run(8);
    ASSERT_TRUE(cues.gliding());
    spinnerHandler::spinning = true;
    run(0.5);
    EXPECT_FALSE(cues.gliding());
    world.tweens().stopAll(); // what a spin does to every tween
    run(0.1);
    EXPECT_FALSE(cues.home());
    run(cues.homeTime + 0.1);
    EXPECT_TRUE(cues.home());
    EXPECT_LT(away(), 1e-4f);
}

} // namespace
