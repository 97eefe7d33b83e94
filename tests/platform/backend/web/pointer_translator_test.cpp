#include "platform/backend/web/pointer_translator.h"

#include "platform/input/input.h"

#include <gtest/gtest.h>

using platform::Input;
using platform::TouchPhase;
using platform::web::PointerTranslator;
using platform::web::TouchPoint;
using Phase = PointerTranslator::Phase;

namespace {

struct PointerTranslatorTest : ::testing::Test {
    PointerTranslatorTest() {
        tr.setCanvas(400, 300, 800, 600); // a pixel ratio of 2
        input.setScreenSize(800, 600);
        input.beginFrame(0);
    }
    void touch(Phase phase, std::initializer_list<TouchPoint> points, double seconds) {
        tr.touches(phase, std::span<const TouchPoint>(points.begin(), points.size()), seconds, input);
    }
    PointerTranslator tr;
    Input input;
};

TEST_F(PointerTranslatorTest, CssPixelsBecomeBufferPixelsFromTheBottomLeft) {
    touch(Phase::Start, {{7001, 100, 50}}, 1.0);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    EXPECT_FLOAT_EQ(input.getTouch(0).position.x, 200);
    EXPECT_FLOAT_EQ(input.getTouch(0).position.y, 500);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 500); // finger 0 drives the pointer
}

TEST_F(PointerTranslatorTest, EveryFingerGetsTheLowestFreeIdAndItsOwnDeltaTime) {
    touch(Phase::Start, {{11, 10, 10}, {12, 20, 20}}, 1.0);
    input.beginFrame(1.1);
    touch(Phase::End, {{11, 10, 10}}, 1.2);   // finger 0 lifts
    touch(Phase::Move, {{12, 30, 20}}, 1.25); // finger 1 moves 0.25 s after it came down
    input.beginFrame(1.3);
    touch(Phase::Start, {{13, 40, 40}}, 1.3); // the next finger takes id 0 again
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).fingerId, 1);
    EXPECT_NEAR(input.getTouch(0).deltaTime, 0.05, 1e-6); // Stationary: since its last change
    EXPECT_EQ(input.getTouch(1).fingerId, 0);
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(tr.fingersDown(), 2);
}

TEST_F(PointerTranslatorTest, UnknownFingersRepeatsAndCancelsAreHandledSafely) {
    touch(Phase::Move, {{99, 1, 1}}, 1.0); // never came down
    touch(Phase::End, {{99, 1, 1}}, 1.0);
    EXPECT_EQ(input.touchCount(), 0);
    touch(Phase::Start, {{5, 1, 1}}, 1.0);
    touch(Phase::Start, {{5, 2, 2}}, 1.0); // a second start of the same finger
    EXPECT_EQ(tr.fingersDown(), 1);
    input.beginFrame(1.1);
    tr.cancelAll(1.1, input); // the tab was hidden
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(tr.fingersDown(), 0);
    EXPECT_FALSE(input.getMouseButtonUp(0)); // a cancel clicks nothing
}

TEST_F(PointerTranslatorTest, MouseButtonsMapToTheGameOrder) {
    tr.mouseButton(true, 100, 100, 2, 1.0, input); // the browser's right button
    EXPECT_TRUE(input.getMouseButtonDown(1));
    tr.mouseButton(true, 100, 100, 1, 1.0, input); // middle
    EXPECT_TRUE(input.getMouseButtonDown(2));
    tr.mouseButton(true, 100, 100, 0, 1.0, input);
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 200);
    tr.mouseButton(true, 100, 100, 4, 1.0, input); // a side button: ignored
}

// A left-button drag swipes as a finger does, with the mouse events' own times; while a real
// finger is down the mouse stays a mouse.
TEST_F(PointerTranslatorTest, ALeftButtonDragIsAFinger) {
    tr.mouseButton(true, 100, 100, 0, 1.0, input);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    input.beginFrame(1.05);
    tr.mouseMove(150, 100, 1.1, input);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.getTouch(0).position.x, 300);
    EXPECT_NEAR(input.getTouch(0).deltaTime, 0.1, 1e-6);
    input.beginFrame(1.15);
    tr.mouseButton(false, 160, 100, 0, 1.2, input);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(tr.fingersDown(), 0);
    input.beginFrame(1.25);
    tr.mouseMove(170, 100, 1.3, input); // no button: only the pointer moves
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FLOAT_EQ(input.mousePosition().x, 340);

    touch(Phase::Start, {{21, 10, 10}}, 1.4);
    tr.mouseButton(true, 100, 100, 0, 1.4, input);
    EXPECT_EQ(tr.fingersDown(), 1) << "the finger alone";
    EXPECT_TRUE(input.getMouseButtonDown(0));
}

} // namespace
