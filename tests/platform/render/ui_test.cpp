/*
 * Checks how rectangles are laid out on a screen, which button lies under a point, and how a press
 * and a release become a call on a target. Layout is tested with plain numbers, hit testing and
 * clicking with buttons that call a counting receiver. Input goes in after beginFrame and before
 * the update or step that reads it. One test drives the click logic by hand, and the last lets the
 * world's own step do it and checks the frame in which the started routine runs.
 */
#include "platform/input/input.h"
#include "platform/render/rect_transform.h"
#include "platform/render/ui_button.h"
#include "platform/render/ui_hit_test.h"
#include "platform/world.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A rectangle's min is anchor * screen + (offset - pivot * size) * scale, where the scale is the
// screen height over 720. In the second case the right edge is 1280 - 24 = 1256 and the left one
// 1256 - 160 = 1096. At 2560 by 1440 the scale is 2, so the right edge is 2560 - 48 = 2512 and the
// left one 2512 - 320 = 2192.
TEST(RectTransform, AnchorsPivotsAndOffsetsOnAScreen) {
    World world;
    auto& rt = world.createObject("b").addComponent<RectTransform>();
    struct Case {
        Vec2 anchor, pivot, size, offset, screen;
        Vec2 min, max;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {1280, 720}, {590, 335}, {690, 385}},
        {{1, 0}, {1, 0}, {160, 160}, {-24, 24}, {1280, 720}, {1096, 24}, {1256, 184}},
        {{0, 1}, {0, 1}, {100, 100}, {10, -10}, {1280, 720}, {10, 610}, {110, 710}},
        // A screen twice the reference height doubles sizes and offsets.
        {{1, 0}, {1, 0}, {160, 160}, {-24, 24}, {2560, 1440}, {2192, 48}, {2512, 368}},
        // A degenerate screen keeps the scale at 1.
        {{0, 0}, {0, 0}, {10, 10}, {0, 0}, {0, 0}, {0, 0}, {10, 10}},
    };
    for (const auto& c : cases) {
        rt.anchor = c.anchor;
        rt.pivot = c.pivot;
        rt.size = c.size;
        rt.offset = c.offset;
        const Rect r = rt.screenRect(c.screen);
        EXPECT_EQ(r.min, c.min) << c.min.x << "," << c.min.y;
        EXPECT_EQ(r.max, c.max) << c.max.x << "," << c.max.y;
    }
}

// A phone's notch and rounded corners: elements placed against the screen keep clear of the
// insets the input model reports, and those inside a parent rectangle follow their parent.
TEST(RectTransform, ElementsAgainstTheScreenKeepInsideItsSafeArea) {
    World world;
    world.input().setScreenSize(2340, 1080);
    auto& flag = world.createObject("flag").addComponent<RectTransform>();
    flag.anchor = flag.pivot = {1, 1};
    flag.size = {150, 100};
    flag.offset = {-24, -24};
    auto& inner = world.createObject("inner", &flag.gameObject()).addComponent<RectTransform>();
    inner.anchor = inner.pivot = {0, 0};
    inner.size = {10, 10};
    const Vec2 screen{2340, 1080};
    const Rect before = flag.screenRect(screen);
    // The scale is 1080 / 720 = 1.5, which turns the offset of 24 into 36.
    EXPECT_EQ(before.max, Vec2(2340 - 36, 1080 - 36));
    // Insets are in screen pixels and are not scaled: the right edge moves in by exactly 132. The
    // top inset is 0, so the upper edge stays where it was.
    world.input().setSafeInsets({132, 63, 132, 0}); // a notch at either end, a bar at the bottom
    const Rect after = flag.screenRect(screen);
    EXPECT_EQ(after.max, Vec2(2340 - 132 - 36, 1080 - 36));
    EXPECT_EQ(after.size(), before.size());
    // The inner one sits on its parent's lower left corner. It moves only because the parent did;
    // an inset applied to it a second time would push it off that corner.
    EXPECT_EQ(inner.screenRect(screen).min, after.min);
    // Another screen size than the input model's has no insets of its own.
    EXPECT_EQ(flag.screenRect({1280, 720}).max, Vec2(1280 - 24, 720 - 24));
    // Insets are clamped to the screen, and what is not a number counts as none.
    world.input().setSafeInsets({-5, NAN, 1e9f, 10});
    EXPECT_EQ(world.input().safeInsets(), Vec4(0, 0, 2340, 10));
}

TEST(RectTransform, CountedOnTheShorterSideAPortraitScreenShowsItAsALandscapeOneOfThatWidth) {
    World world;
    auto& rt = world.createObject("b").addComponent<RectTransform>();
    rt.size = {150, 100};
    // The scale now comes from the smaller of width and height: 720 gives 1 in either orientation,
    // and 1440 gives 2.
    rt.shorterSide = true;
    EXPECT_EQ(rt.screenRect({1280, 720}).size(), Vec2(150, 100));
    EXPECT_EQ(rt.screenRect({720, 1280}).size(), Vec2(150, 100));
    EXPECT_EQ(rt.screenRect({1440, 2560}).size(), Vec2(300, 200));
    rt.shorterSide = false;
    // Back on the height, the same portrait screen scales by 1280 / 720, about 1.78.
    EXPECT_FLOAT_EQ(rt.screenRect({720, 1280}).size().y, 100 * 1280 / 720.0f);
}

struct Clicks : Component {
    int count = 0;
    std::string last;
    void hit() { ++count; }
    void named(std::string s) { last = s; }
    std::span<const Callable> callables() const override {
        // Static, because the returned span only points at the table and must stay valid after the
        // call.
        static const Callable table[] = {method<&Clicks::hit>("hit"), method<&Clicks::named>("named")};
        return table;
    }
};

struct Buttons : ::testing::Test {
    World world;
    Vec2 screen{1280, 720};
    // The receiver and its component are made by member initialisers that use the world, so the
    // world has to be declared before them.
    GameObject& receiver = world.createObject("receiver");
    Clicks& clicks = receiver.addComponent<Clicks>();
    UIButton& button(const std::string& name, Vec2 anchor, Vec2 size) {
        auto& o = world.createObject(name);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchor = anchor;
        rt.size = size;
        auto& b = o.addComponent<UIButton>();
        b.target = &receiver;
        b.method = "hit";
        return b;
    }
};

TEST_F(Buttons, TheTopmostButtonUnderThePointIsHit) {
    auto& below = button("below", {0.5f, 0.5f}, {400, 400});
    auto& above = button("above", {0.5f, 0.5f}, {100, 100});
    // It is made last but has no rectangle, so it can neither be hit nor hide the buttons made
    // before it.
    world.createObject("noRect").addComponent<UIButton>();
    world.begin();
    EXPECT_EQ(uiButtonAt(world, {640, 360}, screen), &above);
    // 150 to the right is off the button that is 100 wide but still on the one that is 400 wide.
    EXPECT_EQ(uiButtonAt(world, {640 + 150, 360}, screen), &below);
    EXPECT_EQ(uiButtonAt(world, {10, 10}, screen), nullptr);
    EXPECT_EQ(uiButtonAt(world, {std::nanf(""), 360}, screen), nullptr);

    // A button that cannot be used does not block the pointer: the one below it is found instead.
    above.interactable = false;
    EXPECT_EQ(uiButtonAt(world, {640, 360}, screen), &below);
    below.gameObject().setActive(false);
    EXPECT_EQ(uiButtonAt(world, {640, 360}, screen), nullptr);
}

TEST_F(Buttons, ClickCallsTheMethodByNameOnTheTarget) {
    auto& b = button("LanguageButton", {0.5f, 0.5f}, {10, 10});
    world.begin();
    // The result is the number of methods that were called, so 0 means that the click reached
    // nothing.
    EXPECT_EQ(b.click(), 1);
    EXPECT_EQ(clicks.count, 1);

    b.method = "named";
    b.argument = std::string("eng");
    b.click();
    EXPECT_EQ(clicks.last, "eng");

    // With no target set, the receiver is looked up by its object's name.
    b.target = nullptr;
    b.targetName = "receiver";
    b.method = "hit";
    EXPECT_EQ(b.click(), 1) << "found by name";
    b.method = "nobodyKnowsMe";
    EXPECT_EQ(b.click(), 0);
    b.method = "hit";
    b.setEnabled(false);
    EXPECT_EQ(b.click(), 0);
    // Only the first click and the one by name ran the counter; the unknown method and the
    // disabled button added nothing.
    EXPECT_EQ(clicks.count, 2);
}

TEST_F(Buttons, AClickIsAPressAndAReleaseOverTheSameButton) {
    button("flag", {0.5f, 0.5f}, {100, 100});
    world.begin();
    Input& in = world.input();
    in.setScreenSize(1280, 720);
    // The click logic is driven directly and the world is never stepped here, so the world's own
    // click handling cannot count a click twice.
    UIClicks ui;
    double t = 1;
    auto frame = [&](auto feed) {
        // The time moves on before the feed runs, so a touch fed with t carries the time of the
        // frame it arrives in.
        in.beginFrame(t += 0.016);
        feed();
        return ui.update(world) != nullptr;
    };
    const Vec2 on{640, 360}, off{100, 100};
    struct Case {
        const char* what;
        Vec2 press, release;
        bool sameFrame;
        bool clicked;
    } cases[] = {
        {"press and release on it", on, on, false, true},
        {"a tap shorter than a frame", on, on, true, true},
        {"a swipe that ends on it", off, on, false, false},
        {"a press on it dragged away", on, off, false, false},
    };
    for (const auto& c : cases) {
        const int before = clicks.count;
        // Collects over all frames of a case whether one of them clicked. The |= matters: unlike
        // ||, it still runs the later frames after a click.
        bool any = false;
        if (c.sameFrame) {
            any |= frame([&] {
                in.mouseButton(true, c.press);
                in.mouseButton(false, c.release);
            });
        } else {
            any |= frame([&] { in.mouseButton(true, c.press); });
            any |= frame([&] { in.mouseMove(c.release); });
            any |= frame([&] { in.mouseButton(false, c.release); });
        }
        EXPECT_EQ(any, c.clicked) << c.what;
        // The receiver's own count is checked too, as a click reported once could still have
        // called the method twice.
        EXPECT_EQ(clicks.count - before, c.clicked ? 1 : 0) << c.what;
    }
    // A finger drives the primary button too.
    const int before = clicks.count;
    frame([&] { in.touchDown(0, on, t); });
    frame([&] { in.touchUp(0, on, t); });
    EXPECT_EQ(clicks.count - before, 1);
}

// The world's own frame clicks: a bare World::step sees the click, and what the click starts
// begins in that frame, so a one-frame wait it begins ends in the next one.
struct Starter : Component {
    std::vector<std::uint64_t> frames;
    // Notes the frame it begins in and the frame it resumes in, so the two numbers show how long
    // the wait took.
    Routine oneFrame() {
        frames.push_back(world().time().frameCount);
        co_await nextFrame();
        frames.push_back(world().time().frameCount);
    }
    void go() { startRoutine(oneFrame()); }
    std::span<const Callable> callables() const override {
        static const Callable table[] = {method<&Starter::go>("go")};
        return table;
    }
};

TEST_F(Buttons, TheWorldsFrameClicksAndWhatAClickStartsBeginsInThatFrame) {
    auto& flag = button("flag", {0.5f, 0.5f}, {100, 100});
    auto& starter = receiver.addComponent<Starter>();
    // The receiver holds two components with callable methods, and only this one lists "go".
    flag.method = "go";
    world.begin();
    Input& in = world.input();
    in.setScreenSize(1280, 720);
    in.beginFrame(1.0);
    in.mouseButton(true, {640, 360});
    world.step(1 / 60.0f);
    in.beginFrame(1.1);
    in.mouseButton(false, {640, 360});
    world.step(1 / 60.0f); // frame 2: the click
    // Three more frames, though the wait needs one: a routine that resumed late or ran twice would
    // show in the list. The press is in frame 1, the release and the start in frame 2, the end of
    // the wait in frame 3.
    for (int i = 0; i < 3; ++i) {
        in.beginFrame(1.2 + i);
        world.step(1 / 60.0f);
    }
    EXPECT_EQ(starter.frames, (std::vector<std::uint64_t>{2, 3}));
}

} // namespace
