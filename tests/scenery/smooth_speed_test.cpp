// The speed toggle, its tween and its wrap, and the straight move it keeps.
#include "scenery_world.h"

#include "platform/input/input.h"
#include "scenery/smoothSpeed.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

// Records the toggle's tween values.
class tweenRecorder : public platform::Component {
  public:
    std::vector<float> values;
    // The test never calls this itself: values arrive in order while the world runs, so front() is
    // a tween's first step and back() its last.
    void speedTween(float v) { values.push_back(v); }
    std::span<const platform::Callable> callables() const override {
        // Static because the returned span only points at the array, which must outlive the call.
        static const platform::Callable table[] = {
            platform::method<&tweenRecorder::speedTween>("speedTween")};
        return table;
    }
};

struct smoothSpeedProbe {
    static bool speeding(const smoothSpeed& s) { return s.speeding; }
    static void move(smoothSpeed& s, platform::Transform& t, platform::Vec3 a, platform::Vec3 b, float time) {
        s.MoveObject(t, a, b, time);
    }
};

namespace {

// Presses and releases the button at one point within a single input frame, then steps the world
// by the same 1/60 s, so the input's time and the world's clock agree.
void releaseFrame(SceneryWorld& w) {
    const double now = w.world.time().time + 1 / 60.0;
    w.world.input().beginFrame(now);
    w.world.input().mouseButton(true, {10, 10});
    w.world.input().mouseButton(false, {10, 10});
    w.world.step(1 / 60.0f);
}

TEST(SmoothSpeed, EachReleaseFlipsTheStateAndStartsItsTween) {
    SceneryWorld w;
    auto& obj = w.object("toggle", {0, 0, 0});
    auto& toggle = obj.addComponent<smoothSpeed>();
    auto& rec = obj.addComponent<tweenRecorder>();
    w.begin();
    w.frame();
    releaseFrame(w);
    EXPECT_TRUE(smoothSpeedProbe::speeding(toggle));
    w.run(3.1);
    ASSERT_FALSE(rec.values.empty());
    EXPECT_NEAR(rec.values.front(), 1, 0.01);
    EXPECT_EQ(rec.values.back(), 0);
    // Without this, front() below would still be the first tween's value near 1, not the second
    // one's near 0.
    rec.values.clear();
    releaseFrame(w);
    EXPECT_FALSE(smoothSpeedProbe::speeding(toggle));
    w.run(3.1);
    EXPECT_NEAR(rec.values.front(), 0, 0.01);
    EXPECT_EQ(rec.values.back(), 1);
    EXPECT_EQ(w.at(obj), (platform::Vec3{0, 0, 0})) << "the tweens move nothing";
}

// The limit is on the x offset from the start, not the whole distance: at x = 101 the offset is
// exactly 100 and the object stays, though it is about 100.06 away in all. At 101.01 it goes back,
// in y and z too.
TEST(SmoothSpeed, PutsItsObjectBackOnlyBeyondAHundredUnits) {
    SceneryWorld w;
    auto& obj = w.object("toggle", {1, 2, 3});
    obj.addComponent<smoothSpeed>();
    w.begin();
    w.frame();
    obj.transform().setPosition({101, 5, 5});
    w.frame();
    EXPECT_EQ(w.at(obj), (platform::Vec3{101, 5, 5}));
    obj.transform().setPosition({101.01f, 5, 5});
    w.frame();
    EXPECT_EQ(w.at(obj), (platform::Vec3{1, 2, 3}));
}

TEST(SmoothSpeed, MoveObjectEndsAtTheEndWhateverTheTimes) {
    // With no frame time, or a move time of zero, below zero or not finite, the fraction could
    // never reach 1; a step too small to count could not either.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float frame, time;
    } cases[] = {{1 / 60.0f, 0.5f}, {0, 0.5f},        {1 / 60.0f, 0},    {1 / 60.0f, -2},
                 {1 / 60.0f, nan},  {1 / 60.0f, inf}, {1 / 60.0f, 1e12f}};
    // MoveObject is called once and no frame follows, so the move must be complete when it
    // returns. The frame before it sets the frame time it works with. In the last case 1/60 over
    // 1e12 is about 1.7e-14, far below the spacing of floats near 1 (about 6e-8).
    for (const auto& c : cases) {
        SceneryWorld w;
        auto& obj = w.object("toggle", {0, 0, 0});
        auto& toggle = obj.addComponent<smoothSpeed>();
        w.begin();
        w.frame(c.frame);
        smoothSpeedProbe::move(toggle, obj.transform(), {1, 1, 1}, {4, -2, 7}, c.time);
        EXPECT_EQ(w.at(obj), (platform::Vec3{4, -2, 7})) << c.frame << " " << c.time;
    }
}

} // namespace
