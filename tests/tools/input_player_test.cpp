// Playing an input script into the input model: frames, phases, delta times, and `@Name`
// resolved through the main camera or a UI rectangle at the event's frame.
#include "tools/input_script.h"

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/rect_transform.h"
#include "platform/world.h"

#include <gtest/gtest.h>

namespace {

using platform::TouchPhase;
using platform::Vec2;

// Plays parsed scripts into a live world one frame at a time and checks the touches, mouse state
// and positions the game would see. A script goes through the parser into a player; the fixture's
// frame helper lets the player feed the world, steps it by a sixtieth of a second and hands back
// that frame's touches. A test therefore counts frames by counting calls. The fixture's camera and
// screen size fix where named targets land, while the test of share offsets builds a world of its
// own for each screen size. The last test skips the helper and applies events to frames whose
// times it supplies itself.
class ScriptPlayer : public testing::Test {
  protected:
    ScriptPlayer() : scope(world) {
        world.log().setEcho(nullptr);
        // Expected positions depend on this size: the centre is (960, 540), and one interface
        // pixel is 1080 / 720 = 1.5 screen pixels.
        world.input().setScreenSize(1920, 1080);
        auto& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        // From z -8 the camera faces the origin, so an object at (0, 0, 0) appears at the screen's
        // centre.
        cam.transform().setPosition({0, 0, -8});
        cam.addComponent<platform::Camera>();
        world.begin();
    }
    // Feeds and steps one frame; the touches the game saw in it.
    std::vector<platform::Touch> frame(tools::InputScriptPlayer& p) {
        // The feed has to come before the step, so that the step and the touches read after it
        // belong to the frame in which the events were applied.
        p.feed(world);
        world.step(1 / 60.0f);
        return world.input().touches();
    }
    // Must stay declared before the scope: members are built in this order and destroyed in
    // reverse, so the world exists for as long as the scope refers to it.
    platform::World world;
    platform::World::Current scope;
};

TEST_F(ScriptPlayer, SwipeBeginsMovesOncePerFrameAndEndsAFrameLater) {
    // 0.05 s at 60 frames a second is three frames, so the 60 by 30 pixel way is covered in three
    // moves of 20 by 10.
    const auto script = tools::InputScript::parse("0 swipe 100 100 60 30 0.05", "s.input");
    tools::InputScriptPlayer p(script, 60);
    struct Expect {
        TouchPhase phase;
        Vec2 pos;
    };
    // The finger lifts one frame after the last move, at the same place, so the game sees the full
    // distance as a move before the touch ends.
    const Expect frames[] = {{TouchPhase::Began, {100, 100}},
                             {TouchPhase::Moved, {120, 110}},
                             {TouchPhase::Moved, {140, 120}},
                             {TouchPhase::Moved, {160, 130}},
                             {TouchPhase::Ended, {160, 130}}};
    for (const Expect& e : frames) {
        const auto t = frame(p);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].fingerId, 0);
        EXPECT_EQ(t[0].phase, e.phase);
        EXPECT_EQ(t[0].position, e.pos);
        if (e.phase == TouchPhase::Ended) {
            EXPECT_FLOAT_EQ(t[0].deltaTime, 1 / 60.0f);
        }
    }
    // An ended touch is gone in the next frame, and the player has nothing left to play.
    EXPECT_TRUE(frame(p).empty());
    EXPECT_TRUE(p.finished());
}

TEST_F(ScriptPlayer, SwipeOfNoLengthStillMovesOnce) {
    // With a length of 0 seconds there are no frames to share the way over, so a single move
    // covers all 10 pixels. Each call below plays another frame: begin, move, end.
    const auto script = tools::InputScript::parse("0 swipe 0 0 10 0 0", "s.input");
    tools::InputScriptPlayer p(script, 60);
    EXPECT_EQ(frame(p)[0].phase, TouchPhase::Began);
    EXPECT_EQ(frame(p)[0].position, Vec2(10, 0));
    EXPECT_EQ(frame(p)[0].phase, TouchPhase::Ended);
}

TEST_F(ScriptPlayer, EventsApplyInTheFirstFrameAtOrAfterTheirTimeInFileOrder) {
    // At 60 fps frame n ends at (n + 1) / 60 s: 0.5 s is frame 29, 0.51 s frame 30.
    const auto script = tools::InputScript::parse(
        "0.51 touch-begin 2 5 5\n0.5 touch-begin 1 1 1\n0.5 touch-begin 0 2 2\n", "s.input");
    // The first line of the script is the latest in time, so the player has to order events by
    // time and yet keep the file's order among the two at 0.5 s.
    tools::InputScriptPlayer p(script, 60);
    // These are frames 0 to 28; the last of them ends at 29 / 60 = 0.483 s, before anything is
    // due.
    for (int i = 0; i < 29; ++i)
        EXPECT_TRUE(frame(p).empty());
    auto t = frame(p);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].fingerId, 1); // file order
    EXPECT_EQ(t[1].fingerId, 0);
    EXPECT_NEAR(world.time().time, 0.5, 1e-6);
    // This frame ends at 31 / 60 = 0.517 s, the first end past 0.51. The two earlier fingers are
    // still down, so the new one is third.
    t = frame(p);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[2].fingerId, 2);
    EXPECT_EQ(t[2].phase, TouchPhase::Began);
}

TEST_F(ScriptPlayer, ASwipeOfElevenDaysCostsNothingUpFront) {
    // A million seconds are 60 million frames. Moves worked out while playing keep this quick; a
    // list of them made in advance would hold one entry for each of those frames.
    const auto script = tools::InputScript::parse("0 swipe 0 0 1000000 0 1000000", "s.input");
    tools::InputScriptPlayer p(script, 60);
    EXPECT_EQ(frame(p)[0].phase, TouchPhase::Began);
    for (int i = 1; i <= 3; ++i) {
        const auto t = frame(p);
        EXPECT_EQ(t[0].phase, TouchPhase::Moved);
        EXPECT_NEAR(t[0].position.x, i * 1000000.0 / 60e6, 1e-4); // one sixtieth of a pixel a frame
    }
    EXPECT_FALSE(p.finished());
}

TEST_F(ScriptPlayer, ManyEventsAtOneTimeApplyInFileOrder) {
    std::string text;
    constexpr int kEvents = 20000;
    for (int i = 1; i <= kEvents; ++i)
        text += "0.5 mouse-move " + std::to_string(i) + " 0\n";
    // The line for 0.01 s stands last in the file, after 20000 later events, and still has to be
    // played first.
    text += "0.5 touch-begin 3 7 7\n0.01 touch-begin 2 1 1\n";
    const auto script = tools::InputScript::parse(text, "s.input");
    tools::InputScriptPlayer p(script, 60);
    // The first frame ends at 0.0167 s, so finger 2 is down in it and nothing else is due.
    EXPECT_EQ(frame(p)[0].fingerId, 2);
    for (int i = 1; i < 30; ++i)
        frame(p);
    // The position lies far outside the 1920 pixel screen and is expected unclamped.
    EXPECT_EQ(world.input().mousePosition(), Vec2(kEvents, 0)); // the last move of the file
    // Finger 2, held since the first frame, and finger 3, which came with the moves.
    EXPECT_EQ(world.input().touchCount(), 2);
    EXPECT_TRUE(p.finished());
}

TEST_F(ScriptPlayer, TapEndsFiftyMillisecondsLater) {
    const auto script = tools::InputScript::parse("0 tap 10 20", "s.input");
    tools::InputScriptPlayer p(script, 60);
    EXPECT_EQ(frame(p)[0].phase, TouchPhase::Began);
    EXPECT_TRUE(world.input().getMouseButtonDown(0)); // the primary finger drives the button
    // The finger is held without moving in the frame between, which ends at 0.033 s.
    EXPECT_EQ(frame(p)[0].phase, TouchPhase::Stationary);
    auto t = frame(p); // ends at 0.05 s, frame 2
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(world.input().getMouseButtonUp(0));
}

TEST_F(ScriptPlayer, MouseEvents) {
    const auto script =
        tools::InputScript::parse("0 mouse-move 5 6\n0.02 mouse-down 7 8\n0.04 mouse-up 9 9", "s.input");
    // The frames end at 0.017, 0.033 and 0.05 s, so each of the three events falls in a frame of
    // its own.
    tools::InputScriptPlayer p(script, 60);
    frame(p);
    EXPECT_EQ(world.input().mousePosition(), Vec2(5, 6));
    frame(p);
    EXPECT_TRUE(world.input().getMouseButtonDown(0));
    // The press carries its own position and moves the pointer there without a separate move
    // event.
    EXPECT_EQ(world.input().mousePosition(), Vec2(7, 8));
    frame(p);
    EXPECT_TRUE(world.input().getMouseButtonUp(0));
    // The link between the two goes one way: a primary touch drives the mouse button, but mouse
    // events make no touches.
    EXPECT_TRUE(world.input().touches().empty());
}

TEST_F(ScriptPlayer, NamedTargetsThroughTheCameraOrTheirRectangle) {
    auto& wheel = world.createObject("wheel");
    wheel.transform().setPosition({0, 0, 0}); // straight ahead: the screen's centre
    auto& button = world.createObject("button");
    auto& rt = button.addComponent<platform::RectTransform>();
    rt.anchor = {1, 1};
    rt.pivot = {1, 1};
    rt.size = {100, 50};
    rt.offset = {-20, -10}; // interface pixels; 1080 / 720 = 1.5 screen pixels each
    const auto script = tools::InputScript::parse(
        "0 touch-begin 0 @wheel+10,-5\n0 touch-begin 1 @button\n0.02 touch-move 0 @wheel", "s.input");
    // A false result means that the names in the script were found in this world.
    ASSERT_FALSE(script.checkTargets(world));
    tools::InputScriptPlayer p(script, 60);
    auto t = frame(p);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0].position.x, 970, 1e-3);
    // Screen y grows upward, so the offset of -5 puts the point below the centre: 540 - 5 = 535.
    EXPECT_NEAR(t[0].position.y, 535, 1e-3);
    // A named rectangle is touched at its centre. Its right edge is 20 * 1.5 = 30 pixels from the
    // screen's edge, and half its width is 100 * 1.5 / 2 = 75.
    EXPECT_NEAR(t[1].position.x, 1920 - 30 - 75, 1e-3);
    EXPECT_NEAR(t[1].position.y, 1080 - 15 - 37.5, 1e-3);
    // resolved again at the event's own frame
    wheel.transform().setPosition({0, 1, 0});
    t = frame(p);
    EXPECT_NEAR(t[0].position.x, 960, 1e-3);
    // A position worked out when the script was loaded, or kept from the first touch, would still
    // be 540.
    EXPECT_GT(t[0].position.y, 540);
}

// A `%` offset is a share of the object's size on the screen: the same spot of it at any screen
// size, where a pixel offset falls off a small picture.
TEST(ScriptPlayerShares, ShareOffsetsLandOnTheSameSpotOfTheObjectAtAnySize) {
    const auto script = tools::InputScript::parse(
        "0 touch-begin 0 @wheel+25%,-50%\n0 touch-begin 1 @button+50%,50%", "s.input");
    // One wide and one tall screen, so that a share taken of the screen instead of the object
    // would miss.
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{390, 844}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        platform::World world;
        platform::World::Current scope(world);
        world.input().setScreenSize(w, h);
        auto& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -8});
        const auto& camera = cam.addComponent<platform::Camera>();
        auto& wheel = world.createObject("wheel");
        wheel.transform().setPosition({1, 0, 0});
        // The scale gives the unit quad its size of 2 by 3, of which the shares are taken.
        wheel.transform().setLocalScale({2, 3, 1});
        wheel.transform().setLocalEulerAngles({0, 0, 40}); // a turned wheel keeps its size
        wheel.addComponent<platform::MeshRenderer>().mesh = platform::Mesh::quad();
        world.createObject("button").addComponent<platform::RectTransform>().size = {100, 50};
        world.begin();
        tools::InputScriptPlayer p(script, 60);
        p.feed(world);
        world.step(1 / 60.0f);
        const auto t = world.input().touches();
        ASSERT_EQ(t.size(), 2u);
        // The wheel's picture is 2 by 3 units: a quarter of its width right, half its height down.
        const platform::Vec3 spot = camera.worldToScreenPoint({1 + 0.5f, -1.5f, 0});
        EXPECT_NEAR(t[0].position.x, spot.x, 0.01);
        EXPECT_NEAR(t[0].position.y, spot.y, 0.01);
        // The button's top-right corner: its rectangle is 100 by 50 interface pixels.
        const float px = h / 720.0f;
        // The rectangle keeps its default place at the screen's centre. On the 390 by 844 screen a
        // interface pixel is 844 / 720 = 1.172 screen pixels, so the corner is at about (253.6,
        // 451.3).
        EXPECT_NEAR(t[1].position.x, w / 2.0f + 50 * px, 1e-3);
        EXPECT_NEAR(t[1].position.y, h / 2.0f + 25 * px, 1e-3);
    }
}

TEST_F(ScriptPlayer, AShareOffsetOnAnObjectWithoutAPictureIsAnErrorOfItsLine) {
    world.createObject("marker");
    const auto script = tools::InputScript::parse("0 tap 1 1\n0 tap @marker+10%,0", "s.input");
    tools::InputScriptPlayer p(script, 60);
    try {
        frame(p);
        FAIL() << "no error";
    } catch (const tools::ScriptError& e) {
        EXPECT_STREQ(
            e.what(),
            "s.input:2: cannot size @marker on the screen for a % offset: it has no picture to measure");
    }
}

TEST_F(ScriptPlayer, NamesThatTheSceneLacks) {
    const auto script = tools::InputScript::parse("0 tap 1 1\n0 tap @ghost", "s.input");
    // The check returns its message instead of throwing, and finds the missing name before a frame
    // is played.
    EXPECT_EQ(script.checkTargets(world), "s.input:2: no object named \"ghost\" in the scene");
}

} // namespace

namespace {

// In the window the frames bring their own times and the input snapshot is already started.
TEST_F(ScriptPlayer, WindowFramesApplyWhatIsDueByTheirTime) {
    const auto script = tools::InputScript::parse("0.1 touch-begin 0 1 1\n0.3 touch-end 0 1 1", "s.input");
    // No frame rate is given here, since the times come with each call.
    tools::InputScriptPlayer p(script);
    for (double now : {0.05, 0.099}) {
        // The caller starts the input frame and then applies events for the same time, as the
        // player does not start it on this path.
        world.input().beginFrame(now);
        p.apply(world, now);
        EXPECT_TRUE(world.input().touches().empty()) << now;
    }
    // The frame runs from 0.099 to 0.25 s, so the event due at 0.1 is applied late but not lost.
    world.input().beginFrame(0.25); // a long frame
    p.apply(world, 0.25);
    ASSERT_EQ(world.input().touches().size(), 1u);
    EXPECT_EQ(world.input().touches()[0].phase, TouchPhase::Began);
    world.input().beginFrame(0.31);
    p.apply(world, 0.31);
    EXPECT_EQ(world.input().touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(p.finished());
}

} // namespace
