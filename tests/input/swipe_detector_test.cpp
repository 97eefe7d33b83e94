// The swipe detector in a small scene: a camera with the detector, the wheel's collider, and a
// subscriber that records what is raised. Touches are fed frame by frame at 60 Hz.
#include "flow/spinnerHandler.h"
#include "input/swipehandler.h"
#include "platform/input/input.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/render/camera.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct swipehandlerProbe {
    static bool hitSpinner(const swipehandler& s) { return s.hitSpinner; }
    static platform::Vec2 initialPos(const swipehandler& s) { return s.m_initialPos; }
};

namespace {

using platform::Vec2;
using D = swipeHandlerEventArgs::ESwipeDirection;

struct Raised {
    D direction;
    Vec2 begPosition;
    float force;
    platform::Component* sender;
};

class SwipeDetector : public testing::Test {
  protected:
    void SetUp() override {
        spinnerHandler::resetStatics();
        swipehandler::resetStatics();
        auto& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -8});
        camera = &cam.addComponent<platform::Camera>();
        detector = &cam.addComponent<swipehandler>();
        auto& wheel = world.createObject("spinCylinder");
        wheel.transform().setPosition({-1, 0, -1.5f});
        wheel.addComponent<platform::CylinderCollider>().radius = 2;
        world.begin();
        onWheel = toScreen({-1, 0, -1.5f});
        offWheel = toScreen({4, 2, -1.5f});
        subscribe();
    }
    void TearDown() override {
        spinnerHandler::resetStatics();
        swipehandler::resetStatics();
    }

    Vec2 toScreen(platform::Vec3 p) const {
        const platform::Vec3 s = camera->worldToScreenPoint(p);
        return {s.x, s.y};
    }
    void subscribe() { subscription = swipehandler::swiped.connect<&SwipeDetector::record>(*this); }
    void record(platform::Component* sender, const swipeHandlerEventArgs& e) {
        raised.push_back({e.direction, e.begPosition, e.force, sender});
    }

    // One frame: `feed` reports this frame's events at the frame's time, then the world steps.
    void frame(const std::function<void(platform::Input&, double)>& feed = {}) {
        const double now = static_cast<double>(world.time().frameCount + 1) / 60.0;
        platform::Input& in = world.input();
        in.beginFrame(now);
        if (feed) feed(in, now);
        world.step(1 / 60.0f);
    }
    // Finger `f` goes down at `from`, moves to `from + by` over `moves` frames and lifts one frame
    // after its last move.
    void swipe(Vec2 from, Vec2 by, int moves = 6, int f = 0) {
        frame([&](platform::Input& in, double t) { in.touchDown(f, from, t); });
        for (int i = 1; i <= moves; ++i)
            frame([&](platform::Input& in, double t) { in.touchMove(f, from + by * (float(i) / moves), t); });
        frame([&](platform::Input& in, double t) { in.touchUp(f, from + by, t); });
    }

    platform::World world;
    platform::World::Current scope{world};
    platform::Camera* camera = nullptr;
    swipehandler* detector = nullptr;
    Vec2 onWheel, offWheel;
    std::vector<Raised> raised;
    platform::Connection subscription;
};

TEST_F(SwipeDetector, ASwipeBegunOnTheWheelIsRaisedOnceWithItsStartAndForce) {
    swipe(onWheel, {0, 60});
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].direction, D::EUp);
    EXPECT_EQ(raised[0].begPosition, onWheel);
    EXPECT_NEAR(raised[0].force, 60, 0.01); // its last move came one frame before the end
    EXPECT_EQ(raised[0].sender, detector);
    EXPECT_FALSE(swipehandlerProbe::hitSpinner(*detector));
}

TEST_F(SwipeDetector, ASlowEndGivesASmallForce) {
    frame([&](platform::Input& in, double t) { in.touchDown(0, onWheel, t); });
    frame([&](platform::Input& in, double t) { in.touchMove(0, onWheel + Vec2{-40, -40}, t); });
    for (int i = 0; i < 30; ++i)
        frame();
    frame([&](platform::Input& in, double t) { in.touchUp(0, onWheel + Vec2{-40, -40}, t); });
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].direction, D::EDownLeft);
    EXPECT_NEAR(raised[0].force, 60 / 31.0, 0.01);
}

TEST_F(SwipeDetector, ASwipeBegunOffTheWheelRaisesNothing) {
    swipe(offWheel, {0, 60});
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(swipehandlerProbe::hitSpinner(*detector));
}

TEST_F(SwipeDetector, ATooShortSwipeOnTheWheelLeavesItArmedForTheNextSwipeAnywhere) {
    swipe(onWheel, {0, 10}); // exactly touchLenght: no swipe
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(swipehandlerProbe::hitSpinner(*detector));
    swipe(offWheel, {-60, 0});
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].direction, D::ELeft);
    EXPECT_EQ(raised[0].begPosition, offWheel);
}

TEST_F(SwipeDetector, WithoutASubscriberNothingIsRaisedAndItStaysArmed) {
    swipehandler::swiped.clear();
    swipe(onWheel, {60, 0});
    EXPECT_TRUE(swipehandlerProbe::hitSpinner(*detector));
    subscribe();
    swipe(offWheel, {60, 0});
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].direction, D::ERight);
}

TEST_F(SwipeDetector, ATapRaisesNothing) {
    frame([&](platform::Input& in, double t) { in.touchDown(0, onWheel, t); });
    frame([&](platform::Input& in, double t) { in.touchUp(0, onWheel, t); });
    EXPECT_TRUE(raised.empty());
}

TEST_F(SwipeDetector, AFlickLiftedWithItsLastMoveHasOneFramesForceButAZeroTimeIsNoSwipe) {
    // The last move and the lift in one frame, at one moment (as a mouse flick on the desktop
    // often comes): timed from the frame before, a force of 60.
    frame([&](platform::Input& in, double t) { in.touchDown(0, onWheel, t); });
    frame([&](platform::Input& in, double t) {
        in.touchMove(0, onWheel + Vec2{0, 80}, t);
        in.touchUp(0, onWheel + Vec2{0, 80}, t);
    });
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].direction, swipeHandlerEventArgs::EUp);
    EXPECT_NEAR(raised[0].force, 60, 0.01);

    // A clock that stood still: delta time 0 would make the force infinite. No swipe, and the
    // wheel stays armed.
    frame([&](platform::Input& in, double) { in.touchDown(0, onWheel, 5.0); });
    frame([&](platform::Input& in, double) { in.touchUp(0, onWheel + Vec2{0, 80}, 5.0); });
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_TRUE(swipehandlerProbe::hitSpinner(*detector));
}

TEST_F(SwipeDetector, SilentWhileSpinningOrSwitchedOff) {
    spinnerHandler::spinning = true;
    swipe(onWheel, {0, 60});
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(swipehandlerProbe::hitSpinner(*detector)) << "no ray while spinning";
    EXPECT_EQ(swipehandlerProbe::initialPos(*detector), Vec2(0, 0)) << "no start while spinning";
    spinnerHandler::spinning = false;

    swipehandler::enableSwipe = false;
    swipe(onWheel, {0, 60});
    EXPECT_TRUE(raised.empty());
    swipehandler::enableSwipe = true;
    swipe(onWheel, {0, 60});
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(SwipeDetector, ATouchBegunWhileSpinningIsMeasuredFromThePreviousStart) {
    swipe(onWheel, {0, 5}); // too short: armed, start at onWheel
    spinnerHandler::spinning = true;
    const Vec2 later = onWheel + Vec2{300, 0};
    frame([&](platform::Input& in, double t) { in.touchDown(0, later, t); });
    spinnerHandler::spinning = false;
    frame([&](platform::Input& in, double t) { in.touchMove(0, later + Vec2{0, 2}, t); });
    frame([&](platform::Input& in, double t) { in.touchUp(0, later + Vec2{0, 2}, t); });
    // Measured from onWheel, the end lies 300 px to the right.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].direction, D::ERight);
    EXPECT_EQ(raised[0].begPosition, onWheel);
}

TEST_F(SwipeDetector, TwoFingersShareTheLatestStart) {
    const Vec2 second = onWheel + Vec2{0, 200};
    frame([&](platform::Input& in, double t) { in.touchDown(0, onWheel, t); });
    frame([&](platform::Input& in, double t) { in.touchDown(1, second, t); });
    // Finger 0 lifts at its start: measured from finger 1's start it went down 200 px.
    frame([&](platform::Input& in, double t) { in.touchMove(0, onWheel + Vec2{0, 1}, t); });
    frame([&](platform::Input& in, double t) { in.touchUp(0, onWheel + Vec2{0, 1}, t); });
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].direction, D::EDown);
    EXPECT_EQ(raised[0].begPosition, second);
}

} // namespace
