/*
 * Checks when coroutine routines of a component start, resume, end and fail. The test components
 * note each step together with the current frame number, for example "second@30", so one string
 * comparison covers both order and timing. A routine runs up to its first wait inside
 * startRoutine, and the world's step resumes it in later frames. Creating a routine and starting
 * it are separate acts, and several tests rest on that.
 */
#include "platform/component.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Director : Component {
    std::vector<std::string> events;
    // Appends the frame number, so moving a step by one frame changes the text and fails the
    // comparison.
    void mark(const std::string& s) { events.push_back(s + "@" + std::to_string(world().time().frameCount)); }

    Routine twoSteps(double seconds) {
        mark("first");
        co_await wait(seconds);
        mark("second");
    }
    Routine frames() {
        mark("f0");
        co_await nextFrame();
        mark("f1");
        co_await nextFrame();
        mark("f2");
    }
    // The name is taken by value because the coroutine keeps its own copy across the wait. A
    // reference to the caller's temporary would be dead by the time mark uses it.
    Routine named(std::string name, double seconds) {
        co_await wait(seconds);
        mark(name);
    }
    Routine parent() {
        mark("parent");
        // The child runs to its own first wait inside this call, so "child" is noted before
        // "parent-after-child". The parent does not wait for the child to finish.
        startRoutine(child());
        mark("parent-after-child");
        co_await wait(0.05);
        mark("parent-end");
    }
    Routine child() {
        mark("child");
        co_await nextFrame();
        mark("child-end");
    }
};

struct RoutineTest : testing::Test {
    World w;
    Director* d = nullptr;
    // The world has begun but has not stepped, so a routine started right away sees frame 0.
    void SetUp() override {
        d = &w.createObject("spinCylinder").addComponent<Director>();
        w.begin();
    }
    // Each step lasts a sixtieth of a second, so waits turn into frames by multiplying by 60: 0.1
    // s is 6 frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            w.step(1.0f / 60);
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    d->startRoutine(d->twoSteps(1.0));
    ASSERT_EQ(d->events, (std::vector<std::string>{"first@0"}));
}

TEST_F(RoutineTest, WaitEndsOnTheFirstFrameAtOrAfterItsEnd) {
    struct Case {
        double seconds;
        std::string expected;
    };
    // At 60 fps, 0.5 s ends exactly on frame 30; 0.51 s on frame 31; a zero wait still
    // leaves the frame in which it began.
    for (const Case& c : {Case{0.5, "second@30"}, Case{0.51, "second@31"}, Case{0.0, "second@1"},
                          Case{1.0, "second@60"}, Case{-1.0, "second@1"}}) {
        // A world of its own for each row, so that frame numbers start from 0 and equal the length
        // of the wait.
        World world;
        auto& dir = world.createObject("d").addComponent<Director>();
        world.begin();
        dir.startRoutine(dir.twoSteps(c.seconds));
        // 90 frames leave room after the longest wait, which ends on frame 60.
        for (int i = 0; i < 90; ++i)
            world.step(1.0f / 60);
        // Fatal, because the next line reads the second entry.
        ASSERT_EQ(dir.events.size(), 2u) << c.seconds;
        EXPECT_EQ(dir.events[1], c.expected) << c.seconds;
    }
}

TEST_F(RoutineTest, NextFrameWaitsExactlyOneFrame) {
    frames(3);
    d->startRoutine(d->frames());
    frames(3);
    EXPECT_EQ(d->events, (std::vector<std::string>{"f0@3", "f1@4", "f2@5"}));
}

// The wait of c is 3 frames and ends first although it was started last. Those of b and a both end
// on frame 6, and then the order of the start calls decides, not the names.
TEST_F(RoutineTest, ResumeInStartOrder) {
    d->startRoutine(d->named("b", 0.1));
    d->startRoutine(d->named("a", 0.1));
    d->startRoutine(d->named("c", 0.05));
    frames(10);
    EXPECT_EQ(d->events, (std::vector<std::string>{"c@3", "b@6", "a@6"}));
}

TEST_F(RoutineTest, RoutineMayStartAnotherWhichRunsAtOnce) {
    frames(1);
    d->startRoutine(d->parent());
    EXPECT_EQ(d->events, (std::vector<std::string>{"parent@1", "child@1", "parent-after-child@1"}));
    frames(5);
    // Started in frame 1 with a wait of 0.05 s, which is 3 frames, so the parent ends in frame 4.
    EXPECT_EQ(d->events.back(), "parent-end@4");
    EXPECT_EQ(d->events[3], "child-end@2");
    EXPECT_EQ(w.runningRoutines(), 0u);
}

// Calling the method creates the routine without running its body, so two frames pass with no
// event. Starting takes the routine over by move, and the first step runs then.
TEST_F(RoutineTest, AMethodMayReturnARoutineWithoutStartingIt) {
    Routine r = d->twoSteps(0.1);
    frames(2);
    EXPECT_TRUE(d->events.empty());
    d->startRoutine(std::move(r));
    EXPECT_EQ(d->events.size(), 1u);
    // A routine that is never started is simply dropped.
    { Routine dropped = d->twoSteps(0.1); }
    EXPECT_EQ(d->events.size(), 1u);
}

// The wait would have ended on frame 6, well within the 20 frames. The running count shows that
// the routine is gone and not merely paused.
TEST_F(RoutineTest, RoutinesEndWhenTheirObjectIsDeactivated) {
    d->startRoutine(d->twoSteps(0.1));
    d->gameObject().setActive(false);
    frames(20);
    EXPECT_EQ(d->events.size(), 1u);
    EXPECT_EQ(w.runningRoutines(), 0u);
}

TEST_F(RoutineTest, StopAllRoutines) {
    d->startRoutine(d->twoSteps(0.1));
    d->stopAllRoutines();
    frames(20);
    EXPECT_EQ(d->events.size(), 1u);
}

// A component that starts a routine from its own update(), in a given frame.
struct Starter : Component {
    std::vector<std::string> events;
    // Compared for equality in update(), so the routine is started in one frame and not again in
    // the following ones.
    std::uint64_t startAt = 2;
    std::function<Routine(Starter&)> make;
    void mark(const std::string& s) { events.push_back(s + "@" + std::to_string(world().time().frameCount)); }
    void update() override {
        if (world().time().frameCount == startAt) startRoutine(make(*this));
    }
};

// Starting from update() means that the wait begins in the middle of a step. If the same step also
// looked for finished waits, a zero wait could end at once; all three kinds must end one frame
// later instead.
TEST(RoutineInFrame, AWaitBegunInUpdateNeverEndsInThatFrame) {
    struct Case {
        const char* what;
        std::function<Routine(Starter&)> make;
    };
    // The lambdas capture nothing, and what they need comes in as a reference to the component,
    // which lives in the world for as long as the routine runs.
    const Case cases[] = {
        {"one frame",
         [](Starter& s) -> Routine {
             s.mark("begin");
             co_await nextFrame();
             s.mark("end");
         }},
        {"zero seconds",
         [](Starter& s) -> Routine {
             s.mark("begin");
             co_await wait(0.0);
             s.mark("end");
         }},
        {"one frame's time",
         [](Starter& s) -> Routine {
             s.mark("begin");
             co_await wait(1.0 / 60);
             s.mark("end");
         }},
    };
    for (const Case& c : cases)
        for (std::uint64_t at : {1u, 2u}) {
            World w;
            auto& st = w.createObject("x").addComponent<Starter>();
            st.startAt = at;
            st.make = c.make;
            for (int i = 0; i < 5; ++i)
                w.step(1.0f / 60);
            EXPECT_EQ(st.events, (std::vector<std::string>{"begin@" + std::to_string(at),
                                                           "end@" + std::to_string(at + 1)}))
                << c.what << ", started in frame " << at;
        }
}

struct Thrower : Component {
    int after = 0;
    Routine failAtOnce() {
        throw std::runtime_error("no conductor");
        // Not reached, but it makes the function a coroutine. Without it the exception would leave
        // the call itself, before startRoutine could catch and log it.
        co_return;
    }
    // Throws on being resumed from the world's step, so the error has to be caught there and not
    // in startRoutine.
    Routine failLater() {
        co_await wait(0.1);
        std::vector<int> none;
        (void)none.at(3);
    }
    Routine carryOn() {
        co_await wait(0.2);
        ++after;
    }
};

TEST(RoutineErrors, AThrowingRoutineIsLoggedWithItsNameAndTheGameCarriesOn) {
    World w;
    w.log().setEcho(nullptr);
    w.log().capture(true);
    auto& t = w.createObject("spinCylinder").addComponent<Thrower>();
    w.begin();
    // Started first and finished last, at 0.2 s or frame 12, so it is waiting while both other
    // routines fail.
    t.startRoutine(t.carryOn());
    t.startRoutine(t.failAtOnce());
    t.startRoutine(t.failLater());
    // At this point only failAtOnce has run into its error; failLater is still waiting.
    ASSERT_EQ(w.log().lines().size(), 1u);
    EXPECT_EQ(w.log().lines()[0], "routine \"failAtOnce\" failed: no conductor");
    for (int i = 0; i < 20; ++i)
        w.step(1.0f / 60);
    ASSERT_EQ(w.log().lines().size(), 2u);
    // Only the beginning is compared, because the rest is the standard library's own text and
    // differs between platforms.
    EXPECT_TRUE(w.log().lines()[1].starts_with("routine \"failLater\" failed: ")) << w.log().lines()[1];
    EXPECT_EQ(t.after, 1);
    EXPECT_EQ(w.runningRoutines(), 0u);
}

Routine freeRoutine(int) {
    co_return;
}

TEST(RoutineName, IsTheFunctionsOwnName) {
    // This component belongs to no world. That is enough here, as the routines are only created
    // and their bodies, which would ask for the world's time, do not run.
    Director d;
    EXPECT_EQ(d.twoSteps(1).name(), "twoSteps");
    EXPECT_EQ(d.named("x", 1).name(), "named");
    EXPECT_EQ(freeRoutine(1).name(), "freeRoutine");
    auto lambda = []() -> Routine { co_return; };
    // "TestBody::lambda", or "lambda" where the compiler gives bare names only.
    EXPECT_TRUE(lambda().name().ends_with("lambda")) << lambda().name();
    // A default routine has no function behind it, so its name is empty.
    EXPECT_EQ(Routine().name(), "");
    // The return type, class and parameters are cut away. The parameter list contains "::" too, so
    // taking what follows the last "::" of the whole text would give "string)".
    EXPECT_EQ(Routine::nameOf("platform::Routine spinnerHandler::startNormalSector(std::string)"),
              "startNormalSector");
    EXPECT_EQ(Routine::nameOf("platform::Routine bgScroller::speedUp()"), "speedUp");
}

} // namespace
