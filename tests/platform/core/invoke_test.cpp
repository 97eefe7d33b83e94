/*
 * Tests calls to component methods by name, both scheduled with invoke() and invokeRepeating() and
 * made directly with call() and sendMessage(). Names are matched against the table a component
 * returns from callables(). The fixture begins a world and steps it at 60 frames a second, and
 * tick() notes the frame number, so a schedule is checked as a list of frames. The direct calls
 * need neither begin() nor a step.
 */
#include "platform/component.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

struct Ticker : Component {
    std::vector<std::uint64_t> ticks;
    std::vector<float> values;
    std::string text;
    bool flag = false;
    void tick() { ticks.push_back(world().time().frameCount); }
    void takeFloat(float v) { values.push_back(v); }
    // Stored as a float so that both number methods share one list; a fraction lost on the way in
    // stays visible.
    void takeInt(int v) { values.push_back(static_cast<float>(v)); }
    void takeString(std::string s) { text = std::move(s); }
    void takeBool(bool b) { flag = b; }
    void stopMe() { cancelInvoke("tick"); }

    std::span<const Callable> callables() const override {
        static const Callable table[] = {
            method<&Ticker::tick>("tick"),         method<&Ticker::takeFloat>("takeFloat"),
            method<&Ticker::takeInt>("takeInt"),   method<&Ticker::takeString>("takeString"),
            method<&Ticker::takeBool>("takeBool"), method<&Ticker::stopMe>("stopMe"),
        };
        return table;
    }
};

// Has no table of its own, so sendMessage() must pass it over without counting it.
struct Silent : Component {};

struct InvokeTest : testing::Test {
    World w;
    Ticker* t = nullptr;
    void SetUp() override {
        t = &w.createObject("Conductor").addComponent<Ticker>();
        w.begin();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            w.step(1.0f / 60);
    }
};

TEST_F(InvokeTest, DelayedCallRunsOnceOnTheFirstFrameAtOrAfterItsTime) {
    // 0.5 s at 60 frames a second is frame 30; the 70 frames after it would reveal a second call.
    t->invoke("tick", 0.5f);
    frames(100);
    EXPECT_EQ(t->ticks, (std::vector<std::uint64_t>{30}));
}

TEST_F(InvokeTest, RepeatingWithZeroFirstDelayCallsAtOnceThenEveryInterval) {
    frames(6);
    t->invokeRepeating("tick", 0, 1.0f);
    // Checked before any further step: the first call happens inside invokeRepeating() itself,
    // still in frame 6.
    EXPECT_EQ(t->ticks, (std::vector<std::uint64_t>{6}));
    frames(200);
    EXPECT_EQ(t->ticks, (std::vector<std::uint64_t>{6, 66, 126, 186}));
}

TEST_F(InvokeTest, RepeatingWithFirstDelay) {
    t->invokeRepeating("tick", 0.12f, 0.15f);
    frames(30);
    // 0.12 s -> frame 8 (7.2 rounds up), 0.27 -> 17 (16.2), 0.42 -> 26 (25.2)
    EXPECT_EQ(t->ticks, (std::vector<std::uint64_t>{8, 17, 26}));
}

TEST_F(InvokeTest, CancelStopsOnlyThatName) {
    t->invokeRepeating("tick", 0, 0.1f);
    t->invoke("takeInt", 0.5f);
    frames(12);
    t->cancelInvoke("tick");
    const auto n = t->ticks.size();
    frames(60);
    EXPECT_EQ(t->ticks.size(), n);
    // The call was due at frame 30, well after the cancel at frame 12.
    EXPECT_EQ(t->values.size(), 1u); // the other named call still ran
}

TEST_F(InvokeTest, ACalledMethodMayCancelItsOwnRepeat) {
    t->invokeRepeating("tick", 0, 0.1f);
    // Due at frame 15, after the ticks of frames 0, 6 and 12 and before the one of frame 18.
    t->invoke("stopMe", 0.25f);
    frames(60);
    EXPECT_EQ(t->ticks.size(), 3u); // 0, 0.1, 0.2
}

TEST_F(InvokeTest, UnknownNameDoesNothing) {
    t->invoke("nobodyKnowsMe", 0);
    t->invokeRepeating("nobodyKnowsMe", 0, 0.1f);
    frames(10);
    EXPECT_TRUE(t->ticks.empty());
}

TEST(CallByName, ArgumentsConvertAndMismatchesAreRefused) {
    World w;
    auto& o = w.createObject("o");
    auto& t = o.addComponent<Ticker>();
    o.addComponent<Silent>();
    EXPECT_TRUE(t.call("takeFloat", 0.25f));
    EXPECT_TRUE(t.call("takeFloat", 3));
    // The fraction is cut off, not rounded: 2.9 arrives as 2.
    EXPECT_TRUE(t.call("takeInt", 2.9f));
    EXPECT_EQ(t.values, (std::vector<float>{0.25f, 3.0f, 2.0f}));
    EXPECT_TRUE(t.call("takeString", std::string("collArea2")));
    EXPECT_EQ(t.text, "collArea2");
    EXPECT_FALSE(t.call("takeString", 1.0f));
    EXPECT_FALSE(t.call("takeFloat", std::string("x")));
    EXPECT_TRUE(t.call("takeBool", true));
    EXPECT_TRUE(t.flag);
    EXPECT_FALSE(t.call("missing"));
    // sendMessage reaches every component that knows the name, and only those.
    EXPECT_EQ(o.sendMessage("tick"), 1);
    EXPECT_EQ(o.sendMessage("missing"), 0);
}

} // namespace
