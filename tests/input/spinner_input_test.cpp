// The spinner input: a raised swipe becomes a spin of the wheel by 60 degrees per unit of
// force, in the sense its quadrant and direction give, when the force is above 3.
#include "../flow/director_world.h"
#include "input/spinnertouchinput.h"

#include <gtest/gtest.h>

namespace {

using D = swipeHandlerEventArgs::ESwipeDirection;
using platform::Vec2;

class SpinnerInput : public testing::Test {
  protected:
    void SetUp() override {
        input = &w.world.createObject("spinnertouchinput").addComponent<spinnertouchinput>();
    }
    // What the detector would raise; returns the powers of the spins it caused.
    std::vector<float> swipe(D direction, Vec2 begPosition, float force) {
        const size_t before = w.events("spin").size();
        swipehandler::swiped.emit(nullptr, swipeHandlerEventArgs(direction, begPosition, force));
        std::vector<float> powers;
        const auto spins = w.events("spin");
        for (size_t i = before; i < spins.size(); ++i)
            powers.push_back(spins[i]["power"].get<float>());
        return powers;
    }

    DirectorWorld w;
    spinnertouchinput* input = nullptr;
};

TEST_F(SpinnerInput, AForceAboveThreeSpinsBySixtyDegreesAUnit) {
    w.begin();
    spinnerHandler::spinning = false;
    EXPECT_TRUE(swipe(D::EUp, {100, 1000}, 3.0f).empty());
    EXPECT_EQ(swipe(D::EUp, {100, 1000}, 3.01f), std::vector<float>{-3.01f * 60});
    w.run(2.5);
    // Clockwise by 180.6 from 0 rests at 179.4.
    EXPECT_NEAR(w.wheelAngle(), 179.4f, 0.01f);
    EXPECT_EQ(swipe(D::EUp, {1800, 1000}, 60), std::vector<float>{3600});
}

TEST_F(SpinnerInput, TheSplitPointCountsAsLeftAndBelow) {
    // 1920 x 1080: the split point is (640 + 147, 540).
    w.begin();
    const struct {
        D direction;
        Vec2 at;
        float sign;
    } cases[] = {
        {D::EUp, {787, 100}, -1},   // bottom-left
        {D::EUp, {788, 100}, +1},   // bottom-right
        {D::ELeft, {100, 540}, -1}, // bottom-left
        {D::ELeft, {100, 541}, +1}, // top-left
        {D::EUpRight, {700, 300}, -1}, {D::EUpRight, {900, 300}, +1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(swipe(c.direction, c.at, 10), std::vector<float>{c.sign * 600})
            << c.direction << " at " << c.at.x << ", " << c.at.y;
}

TEST_F(SpinnerInput, TheSplitPointFollowsTheScreenWheneverItsSizeChanges) {
    // Made for the screen at creation, then again for each new size (a window that opens after
    // the load, a resize, fullscreen): a stale one would turn the wheel the wrong way.
    const struct {
        int width, height;
        int midX, midY; // width / 3 + width / 13, height / 2
    } screens[] = {
        {1000, 800, 409, 400}, {1280, 720, 524, 360}, {1920, 1080, 787, 540}, {720, 1280, 295, 640}};
    w.world.input().setScreenSize(screens[0].width, screens[0].height);
    w.begin();
    for (const auto& s : screens) {
        w.world.input().setScreenSize(s.width, s.height);
        const float x = float(s.midX), y = float(s.midY);
        EXPECT_EQ(swipe(D::EUp, {x, 10}, 10), std::vector<float>{-600}) << s.width << "x" << s.height;
        EXPECT_EQ(swipe(D::EUp, {x + 1, 10}, 10), std::vector<float>{600}) << s.width << "x" << s.height;
        EXPECT_EQ(swipe(D::ELeft, {10, y}, 10), std::vector<float>{-600}) << s.width << "x" << s.height;
        EXPECT_EQ(swipe(D::ELeft, {10, y + 1}, 10), std::vector<float>{600}) << s.width << "x" << s.height;
    }
}

TEST_F(SpinnerInput, ADisabledInputSpinsNothing) {
    w.begin();
    input->setEnabled(false);
    EXPECT_TRUE(swipe(D::EUp, {100, 1000}, 60).empty());
    input->setEnabled(true);
    EXPECT_EQ(swipe(D::EUp, {100, 1000}, 60).size(), 1u);
}

TEST(SpinnerInputAlone, WithoutTheDirectorASwipeDoesNothing) {
    swipehandler::resetStatics();
    platform::World world;
    platform::World::Current scope(world);
    std::vector<std::string> trace;
    world.trace().setSink([&](const std::string& line) { trace.push_back(line); });
    world.createObject("spinCylinder"); // the wheel, but no director on it
    world.createObject("spinnertouchinput").addComponent<spinnertouchinput>();
    world.begin();
    world.step(1 / 60.0f);
    ASSERT_EQ(swipehandler::swiped.size(), 1u);
    swipehandler::swiped.emit(nullptr, swipeHandlerEventArgs(D::EUp, {0, 0}, 60));
    EXPECT_TRUE(trace.empty());
    swipehandler::resetStatics();
}

} // namespace
