/*
 * Feeds touch and mouse events with made-up times into an Input and checks what game code would
 * read in the same frame. An event after beginFrame() normally shows at once. The next
 * beginFrame() clears button edges and movement, drops touches that have ended, and then applies
 * the events that were held over. Finger 0 and the mouse share one pointer and button 0, while
 * other fingers exist only as touches. Since times are passed in, no test depends on a real clock.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Looks a touch up by finger id, because its index only tells the order of landing: below, finger
// 1 sits at index 0. Returns null when that finger has no touch.
const Touch* finger(const Input& in, int id) {
    for (const Touch& t : in.touches())
        if (t.fingerId == id) return &t;
    return nullptr;
}

TEST(Input, TouchGoesThroughItsPhasesWithDeltas) {
    Input in;
    in.beginFrame(1.0);
    in.touchDown(0, {100, 200}, 1.0);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.getTouch(0).deltaTime, 0);

    // A frame without events turns Began into Stationary, and its time counts from the last
    // change, the down at 1.0, up to the start of this frame.
    in.beginFrame(1.02);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_NEAR(in.getTouch(0).deltaTime, 0.02, 1e-6);

    in.beginFrame(1.04);
    in.touchMove(0, {110, 200}, 1.03);
    in.touchMove(0, {130, 205}, 1.035);
    const Touch& moved = in.getTouch(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.position, Vec2(130, 205));
    EXPECT_EQ(moved.deltaPosition, Vec2(30, 5)); // the frame's moves add up
    // 1.035 - 1.0: neither the quiet frame at 1.02 nor the first move of this frame restarts the
    // count.
    EXPECT_NEAR(moved.deltaTime, 0.035, 1e-6);   // from the change of an earlier frame

    in.beginFrame(1.06);
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(0, 0));
    // The lift is timed by its own stamp and not by the frame: 1.0517 - 1.035 = 0.0167. Its
    // position counts as movement too, 140 - 130 = 10.
    in.touchUp(0, {140, 205}, 1.0517);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(10, 0));
    EXPECT_NEAR(in.getTouch(0).deltaTime, 0.0167, 1e-5);

    // An ended touch stays readable for the frame in which it ended and is gone in the next.
    in.beginFrame(1.08);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, EventsThatWouldHideBeganOrEndedWaitForTheNextFrame) {
    Input in;
    in.beginFrame(0);
    in.touchDown(3, {10, 10}, 0.001);
    // The touch is still in its Began frame, so this move and the lift after it are held back.
    // Applied now, they would replace the phase and the place where the finger landed.
    in.touchMove(3, {20, 10}, 0.002);
    in.touchUp(3, {30, 10}, 0.003);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.getTouch(0).position, Vec2(10, 10)); // the start is not lost

    // Both held events are applied here. The move is folded into the lift, so the delta covers the
    // whole way from the down: 30 - 10 = 20.
    in.beginFrame(0.02);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.getTouch(0).position, Vec2(30, 10));
    EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(20, 0));
    EXPECT_NEAR(in.getTouch(0).deltaTime, 0.002, 1e-6); // from the down, not the move folded before

    // Lifted and put down again in one frame: Ended now, a new Began next frame.
    in.beginFrame(0.04);
    in.touchDown(3, {50, 50}, 0.041);
    in.beginFrame(0.06);
    in.touchUp(3, {50, 50}, 0.061);
    // The finger id is still taken by the touch that ends in this frame. The new down waits, or
    // the game would never see the end of the first touch.
    in.touchDown(3, {60, 60}, 0.062);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    in.beginFrame(0.08);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.getTouch(0).position, Vec2(60, 60));
}

TEST(Input, SeveralFingersKeepTheirOrderAndOwnDeltas) {
    Input in;
    in.beginFrame(0);
    in.touchDown(1, {10, 10}, 0);
    in.touchDown(0, {500, 10}, 0);
    in.beginFrame(0.1);
    in.touchMove(1, {15, 10}, 0.05);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.getTouch(0).fingerId, 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.mousePosition(), Vec2(500, 10)); // only finger 0 drives the pointer
    // Cancelling replaces the Moved phase at once and does not wait a frame. When the touch is
    // dropped, finger 0 moves up to index 0, so an index must not be kept across frames.
    in.touchCancel(1, 0.06);
    EXPECT_EQ(finger(in, 1)->phase, TouchPhase::Canceled);
    in.beginFrame(0.12);
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).fingerId, 0);
}

TEST(Input, PrimaryFingerDrivesPointerAndButton) {
    Input in;
    in.beginFrame(0);
    // Parks the pointer away from where the finger will land. The touch then makes it jump by 295
    // across, which must not be read as mouse movement.
    in.mouseMove({5, 5});
    in.beginFrame(0.02);
    in.touchDown(0, {300, 400}, 0.01);
    EXPECT_EQ(in.mousePosition(), Vec2(300, 400));
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButton(0));
    EXPECT_FALSE(in.getMouseButtonUp(0));
    EXPECT_EQ(in.getAxis("Mouse X"), 0); // the jump to where the finger lands is no movement

    in.beginFrame(0.04);
    EXPECT_FALSE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButton(0));
    // The finger goes from (300,400) to (320,390), so the axes read +20 and -10 times the scale.
    // The sign of y is passed on unchanged.
    in.touchMove(0, {320, 390}, 0.03);
    EXPECT_EQ(in.mousePosition(), Vec2(320, 390));
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 20 * Input::kMouseAxisScale);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -10 * Input::kMouseAxisScale);

    in.beginFrame(0.06);
    EXPECT_EQ(in.getAxis("Mouse X"), 0);
    in.touchUp(0, {321, 390}, 0.05);
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_FALSE(in.getMouseButton(0));

    // A cancelled primary finger lets the button go without a release edge.
    in.beginFrame(0.08);
    in.touchDown(0, {10, 10}, 0.07);
    in.beginFrame(0.10);
    // The down was in an earlier frame, so the cancel acts now. Code that waits for the release
    // edge to fire a click therefore gets none.
    in.touchCancel(0, 0.09);
    EXPECT_FALSE(in.getMouseButton(0));
    EXPECT_FALSE(in.getMouseButtonUp(0));
}

TEST(Input, MouseButtonEdgesOfAShortPressShowInOneFrame) {
    Input in;
    in.beginFrame(0);
    in.mouseButton(true, {40, 50});
    // Unlike touch events, a mouse release is not held back: both edges and the held state read
    // true in the one frame, so a quick click is not missed.
    in.mouseButton(false, {40, 50});
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_TRUE(in.getMouseButton(0)); // pressed in this frame
    EXPECT_EQ(in.mousePosition(), Vec2(40, 50));
    in.beginFrame(0.02);
    EXPECT_FALSE(in.getMouseButtonDown(0));
    EXPECT_FALSE(in.getMouseButtonUp(0));
    EXPECT_FALSE(in.getMouseButton(0));

    // Mouse and finger 0 both hold button 0: one press, released when both let go.
    in.mouseButton(true, {1, 1});
    in.touchDown(0, {2, 2}, 0.02);
    in.beginFrame(0.04);
    // The finger still holds the button, so this is no release yet. The edge comes when the last
    // holder lets go.
    in.mouseButton(false, {2, 2});
    EXPECT_FALSE(in.getMouseButtonUp(0));
    EXPECT_TRUE(in.getMouseButton(0));
    in.touchUp(0, {2, 2}, 0.03);
    EXPECT_TRUE(in.getMouseButtonUp(0));

    // Right button is its own; unknown buttons and axes read nothing.
    in.mouseButton(true, {2, 2}, 1);
    EXPECT_TRUE(in.getMouseButtonDown(1));
    // A button number outside the known range is dropped when fed and reads as not pressed, and so
    // does a negative one.
    in.mouseButton(true, {2, 2}, 7);
    EXPECT_FALSE(in.getMouseButton(7));
    EXPECT_FALSE(in.getMouseButton(-1));
    EXPECT_EQ(in.getAxis("Horizontal"), 0);
}

TEST(Input, MultiTapCountsQuickNearbyTaps) {
    Input in;
    double t = 0;
    // Each round puts the finger down at t, lifts it 0.05 later and waits another 0.05, so the
    // downs come at 0, 0.1 and 0.2 in one place and the count grows.
    for (int expected : {1, 2, 3}) {
        in.beginFrame(t);
        in.touchDown(0, {100, 100}, t);
        EXPECT_EQ(in.getTouch(0).tapCount, expected);
        in.beginFrame(t += 0.05);
        in.touchUp(0, {100, 100}, t);
        in.beginFrame(t += 0.05);
    }
    // This down follows the last lift by the same 0.05 as the earlier ones, so only the distance
    // of 200 can set the count back to 1.
    in.touchDown(0, {300, 100}, t); // too far away
    EXPECT_EQ(in.getTouch(0).tapCount, 1);
}

// Bad or odd input never crashes; each row says what it yields.
TEST(Input, RobustnessCases) {
    // Each row runs on a fresh Input with the mouse parked at (7,7). A pointer of {7,7} in a row
    // therefore means that the feed did not move it.
    struct Case {
        const char* what;
        void (*feed)(Input&);
        int touches;     // touch count after the feed
        Vec2 pointer;    // pointer after the feed
        bool buttonHeld; // button 0
    };
    const Case cases[] = {
        {"NaN down is ignored",
         [](Input& in) {
             // One bad coordinate drops the whole event: the good y of 5 is not used.
             in.touchDown(0, {kNaN, 5}, 0.01);
         },
         0,
         {7, 7},
         false},
        {"NaN move is ignored",
         [](Input& in) {
             in.touchDown(0, {10, 10}, 0.01);
             in.beginFrame(0.02);
             in.touchMove(0, {kNaN, kNaN}, 0.02);
         },
         1,
         {10, 10},
         true},
        {"NaN lift still ends at the last position",
         [](Input& in) {
             in.touchDown(0, {10, 10}, 0.01);
             in.beginFrame(0.02);
             // A lift must not be dropped for its bad position, or the finger would stay down for
             // good. The touch count is 1 because the ended touch is still shown in this frame.
             in.touchUp(0, {kNaN, 1}, 0.02);
         },
         1,
         {10, 10},
         false},
        {"off-screen positions are kept",
         [](Input& in) {
             in.touchDown(0, {-50, 99999}, 0.01);
         },
         1,
         {-50, 99999},
         true},
        {"end without begin is ignored",
         [](Input& in) {
             in.touchUp(4, {1, 1}, 0.01);
             in.touchMove(5, {1, 1}, 0.01);
             in.touchCancel(6, 0.01);
         },
         0,
         {7, 7},
         false},
        {"NaN mouse is ignored",
         [](Input& in) {
             in.mouseMove({kNaN, 0});
         },
         0,
         {7, 7},
         false},
        {"second down of a finger already down is ignored",
         [](Input& in) {
             // Finger 2 is not the primary one, so pointer and button stay as they were. A second
             // entry would make the touch count 2.
             in.touchDown(2, {1, 1}, 0.01);
             in.touchDown(2, {9, 9}, 0.01);
         },
         1,
         {7, 7},
         false},
        {"forty fingers keep the first kMaxTouches",
         [](Input& in) {
             // Finger 0 comes first and so is among those kept, which is why the pointer goes to
             // (0,0) and the button is held.
             for (int id = 0; id < 40; ++id)
                 in.touchDown(id, {float(id), 0}, 0.01);
         },
         Input::kMaxTouches,
         {0, 0},
         true},
    };
    for (const Case& c : cases) {
        Input in;
        in.beginFrame(0);
        in.mouseMove({7, 7});
        c.feed(in);
        EXPECT_EQ(in.touchCount(), c.touches) << c.what;
        EXPECT_EQ(in.mousePosition(), c.pointer) << c.what;
        EXPECT_EQ(in.getMouseButton(0), c.buttonHeld) << c.what;
    }
}

TEST(Input, LiftInTheSameMillisecondAsTheLastMoveIsTimedFromTheFrameBefore) {
    // A mouse flick on the desktop: the events are stamped when a frame reads them, so the last
    // move and the release often share a millisecond. The release must still time one frame.
    Input in;
    in.beginFrame(1.0);
    in.touchDown(0, {100, 100}, 1.0);
    in.beginFrame(1.017);
    in.touchMove(0, {140, 100}, 1.017);
    in.beginFrame(1.034);
    in.touchMove(0, {180, 100}, 1.034);
    // The move just before has the same stamp, and counting from it would give 0, leaving a flick
    // speed to divide by zero. Counting from the move of the frame before gives 1.034 - 1.017 =
    // 0.017.
    in.touchUp(0, {180, 100}, 1.034);
    ASSERT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_NEAR(in.getTouch(0).deltaTime, 0.017, 1e-6);
}

TEST(Input, DeltaTimeIsNeverNegativeNorNaN) {
    struct Case {
        const char* what;
        // The stamp given to the lift; the down is stamped 1.0 in every row.
        double moveAt;
        float expected;
    };
    const Case cases[] = {
        {"same timestamp: zero", 1.0, 0.0f},
        {"clock going back: zero", 0.5, 0.0f},
        {"NaN timestamp: zero", std::nan(""), 0.0f},
        {"ordinary", 1.25, 0.25f},
    };
    for (const Case& c : cases) {
        Input in;
        in.beginFrame(1.0);
        in.touchDown(0, {0, 0}, 1.0);
        // The frame time differs from every stamp on purpose: were it used for the lift, each row
        // would read 0.5.
        in.beginFrame(1.5);
        in.touchUp(0, {5, 0}, c.moveAt);
        EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended) << c.what;
        EXPECT_FLOAT_EQ(in.getTouch(0).deltaTime, c.expected) << c.what;
    }
}

TEST(Input, OutOfRangeTouchAndScreenSizeAreSafe) {
    Input in;
    EXPECT_EQ(in.getTouch(0).fingerId, -1);
    EXPECT_EQ(in.getTouch(-3).phase, TouchPhase::Canceled);
    // Zero and negative sizes become 1, so dividing by the width or height stays possible.
    in.setScreenSize(0, -5);
    EXPECT_EQ(in.screenWidth(), 1);
    EXPECT_EQ(in.screenHeight(), 1);
    in.setScreenSize(1280, 720);
    EXPECT_EQ(in.screenWidth(), 1280);
    EXPECT_EQ(in.screenHeight(), 720);
}

} // namespace
