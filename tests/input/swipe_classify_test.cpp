// How an ended touch is classified: the axis bands with their strict length limits, the
// diagonals without one, and which position each length test measures.
#include "input/swipehandler.h"
#include "param_name.h"

#include <gtest/gtest.h>

namespace {

using D = swipeHandlerEventArgs::ESwipeDirection;
using platform::Vec2;

struct Case {
    const char* what;
    Vec2 initial;
    Vec2 touch;
    Vec2 pointer;
    D expected;
};

class SwipeClassify : public testing::TestWithParam<Case> {};

TEST_P(SwipeClassify, GivesTheDirectionOfItsRow) {
    const Case& c = GetParam();
    EXPECT_EQ(swipehandler::classify(c.touch, c.pointer, c.initial, 10), c.expected) << c.what;
}

constexpr Vec2 o{100, 100};

INSTANTIATE_TEST_SUITE_P(
    Rows, SwipeClassify,
    testing::Values(
        // Row 1 and 2: vertical, strictly more than touchLenght along y.
        Case{"up exactly 10", o, {100, 110}, {100, 110}, D::ENoSwipe},
        Case{"up 11", o, {100, 111}, {100, 111}, D::EUp},
        Case{"down exactly 10", o, {100, 90}, {100, 90}, D::ENoSwipe},
        Case{"down 11", o, {100, 89}, {100, 89}, D::EDown},
        // Rows 3 and 4: horizontal.
        Case{"left exactly 10", o, {90, 100}, {90, 100}, D::ENoSwipe},
        Case{"left 11", o, {89, 100}, {89, 100}, D::ELeft},
        Case{"right exactly 10", o, {110, 100}, {110, 100}, D::ENoSwipe},
        Case{"right 11", o, {111, 100}, {111, 100}, D::ERight},
        // An axis band that fails its length is no swipe; the diagonals are not tried.
        Case{"short, 20 degrees off vertical", o, {103, 108}, {103, 108}, D::ENoSwipe},
        Case{"short, 20 degrees off horizontal", o, {92, 97}, {92, 97}, D::ENoSwipe},
        // Rows 5 to 8: diagonals need no length.
        Case{"diagonal 2 px up-left", o, {98, 102}, {98, 102}, D::EUpLeft},
        Case{"diagonal 2 px up-right", o, {102, 102}, {102, 102}, D::EUpRight},
        Case{"diagonal 2 px down-left", o, {98, 98}, {98, 98}, D::EDownLeft},
        Case{"diagonal 2 px down-right", o, {102, 98}, {102, 98}, D::EDownRight},
        // Row 9: no movement.
        Case{"tap", o, o, o, D::ENoSwipe},
        Case{"moved less than 0.00001", o, {100.000002f, 100}, {100.000002f, 100}, D::ENoSwipe},
        // The vertical length is the touch's own, the horizontal one the pointer's.
        Case{"up on the touch, pointer still", o, {100, 130}, o, D::EUp},
        Case{"touch 5 right, pointer 30 right", o, {105, 100}, {130, 100}, D::ERight},
        Case{"touch 30 right, pointer 5 right", o, {130, 100}, {105, 100}, D::ENoSwipe},
        Case{"touch 30 left, pointer 30 right", o, {70, 100}, {130, 100}, D::ENoSwipe}),
    testparam::ByWhat{});

TEST(SwipeClassify, ExactlyThirtyDegreesFromAnAxisIsDiagonal) {
    // (10, 17.320507) is 30 degrees from vertical to float precision: n.x is exactly 0.5.
    const Vec2 steep{10, 17.320507f};
    ASSERT_EQ(steep.x / platform::length(steep), 0.5f);
    EXPECT_EQ(swipehandler::classify(steep, steep, {0, 0}, 10), D::EUpRight);
    const Vec2 flat{-17.320507f, -10};
    ASSERT_EQ(flat.y / platform::length(flat), -0.5f);
    EXPECT_EQ(swipehandler::classify(flat, flat, {0, 0}, 10), D::EDownLeft);
    // One step inside the band is an axis swipe again.
    const Vec2 inside{50, 86.6025467f};
    ASSERT_LT(inside.x / platform::length(inside), 0.5f);
    EXPECT_EQ(swipehandler::classify(inside, inside, {0, 0}, 10), D::EUp);
}

TEST(SwipeClassify, TouchLenghtIsTheSceneValue) {
    EXPECT_EQ(swipehandler::classify({0, 40}, {0, 40}, {0, 0}, 40), D::ENoSwipe);
    EXPECT_EQ(swipehandler::classify({0, 41}, {0, 41}, {0, 0}, 40), D::EUp);
    EXPECT_EQ(swipehandler::classify({0, 1}, {0, 1}, {0, 0}, 0), D::EUp);
}

TEST(SwipeForce, IsTheReciprocalOfTheDeltaTimeAndNothingWithoutOne) {
    EXPECT_FLOAT_EQ(*swipehandler::swipeForce(1 / 60.0f), 60.0f);
    EXPECT_FLOAT_EQ(*swipehandler::swipeForce(0.5f), 2.0f);
    EXPECT_FALSE(swipehandler::swipeForce(0.0f));
    EXPECT_FALSE(swipehandler::swipeForce(-0.1f));
    EXPECT_FALSE(swipehandler::swipeForce(1e-45f)); // its reciprocal overflows
}

} // namespace
