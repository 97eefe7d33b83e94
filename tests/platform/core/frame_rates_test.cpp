// The engine's timing at frame rates other than 60: a wait, a fixed step and a tween each end in
// the first frame at or after their time, however the frame times add up in floats.
#include "../tween/tween_fixture.h"
#include "param_name.h"
#include "platform/component.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace platform;

namespace {

struct Waiter : Component {
    std::uint64_t wokeIn = 0;
    std::vector<std::uint64_t> fixedIn; // the frame of each fixed step
    Routine waitFor(double seconds) {
        co_await wait(seconds);
        wokeIn = world().time().frameCount;
    }
    void fixedUpdate() override { fixedIn.push_back(world().time().frameCount); }
};

struct Rate {
    int fps;
    double seconds;      // the time of the wait, the tween or the fixed step
    std::uint64_t frame; // the frame in which it ends: the first at or after `seconds`
};

// 1 s at 50 fps ends on frame 50 (not 51, where the float sum of the frame times lags 1 s);
// 0.2 s at 55 fps is frame 11 exactly.
const Rate kRates[] = {
    {50, 1.0, 50},   {50, 0.2, 10},  {55, 0.2, 11},   {55, 1.0, 55},
    {100, 1.0, 100}, {100, 0.2, 20}, {100, 0.34, 34},
};

class AtFrameRate : public testing::TestWithParam<Rate> {
  protected:
    void SetUp() override {
        world.log().setEcho(nullptr);
        waiter = &world.createObject("w").addComponent<Waiter>();
        world.begin();
        world.step(0.0f); // the start frame, frame 1 at time 0
        waiter->fixedIn.clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(1.0f / GetParam().fps);
    }
    // The frame counted from the first one after the start frame.
    std::uint64_t sinceStart(std::uint64_t frame) const { return frame - 1; }

    World world;
    Waiter* waiter = nullptr;
};

TEST_P(AtFrameRate, AWaitEndsInTheFrameItsTimeIsUp) {
    waiter->startRoutine(waiter->waitFor(GetParam().seconds));
    frames(GetParam().frame + 5);
    EXPECT_EQ(sinceStart(waiter->wokeIn), GetParam().frame);
}

TEST_P(AtFrameRate, TheFixedStepDueAtATimeRunsInThatFrame) {
    frames(GetParam().frame + 5);
    // Fixed steps are 0.02 s apart: the one due at `seconds` is number seconds / 0.02.
    const auto n = static_cast<size_t>(std::lround(GetParam().seconds / 0.02));
    ASSERT_GE(waiter->fixedIn.size(), n);
    EXPECT_EQ(sinceStart(waiter->fixedIn[n - 1]), GetParam().frame);
}

TEST_P(AtFrameRate, ATweenEndsOnItsTargetInTheFrameItsTimeIsUp) {
    World::Current scope(world);
    auto& rec = world.createObject("rec").addComponent<tweentest::Recorder>();
    GameObject& moved = world.createObject("moved");
    world.tweens().moveTo(
        moved, {0, 0, 1},
        {.time = float(GetParam().seconds), .onComplete = "done", .onCompleteTarget = &rec.gameObject()});
    frames(GetParam().frame - 1);
    EXPECT_EQ(rec.completed, 0);
    EXPECT_NE(moved.transform().localPosition(), (Vec3{0, 0, 1}));
    frames(1);
    EXPECT_EQ(rec.completed, 1);
    EXPECT_EQ(moved.transform().localPosition(), (Vec3{0, 0, 1}));
}

INSTANTIATE_TEST_SUITE_P(Rates, AtFrameRate, testing::ValuesIn(kRates), [](const auto& info) {
    return testparam::name(info.param.fps, "fps", info.param.seconds, "s");
});

} // namespace
