// The sense of turn of every direction in every quadrant, and the split point.
#include "input/spinnertouchinput.h"

#include <gtest/gtest.h>

namespace {

using D = swipeHandlerEventArgs::ESwipeDirection;
using A = spinnertouchinput::ETouchBeginArea;
constexpr auto CW = spinnertouchinput::ECW;
constexpr auto CCW = spinnertouchinput::ECCW;

// The expected turn for one swipe direction, by the quadrant in which the touch began.
struct Row {
    D direction;
    spinnertouchinput::ESpinnerSwipeDir topLeft, topRight, bottomLeft, bottomRight;
};

// A swipe up turns clockwise left of the centre and counter-clockwise right of it. A diagonal
// running straight through the centre favours neither turn, so the table settles it: EUpRight
// counts as clockwise in both the top right and the bottom left.
TEST(TurnSense, EveryDirectionInEveryQuadrant) {
    const Row rows[] = {
        {D::EUp, CW, CCW, CW, CCW},        {D::EDown, CCW, CW, CCW, CW},
        {D::ELeft, CCW, CCW, CW, CW},      {D::ERight, CW, CW, CCW, CCW},
        {D::EUpLeft, CW, CCW, CW, CCW},    {D::EUpRight, CW, CW, CW, CCW},
        {D::EDownLeft, CCW, CCW, CCW, CW}, {D::EDownRight, CCW, CW, CCW, CW},
        {D::ENoSwipe, CCW, CCW, CCW, CCW},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "direction " << static_cast<int>(r.direction));
        EXPECT_EQ(spinnertouchinput::turnSense(A::ETopLeft, r.direction), r.topLeft);
        EXPECT_EQ(spinnertouchinput::turnSense(A::ETopRight, r.direction), r.topRight);
        EXPECT_EQ(spinnertouchinput::turnSense(A::EBottomLeft, r.direction), r.bottomLeft);
        EXPECT_EQ(spinnertouchinput::turnSense(A::EBottomRight, r.direction), r.bottomRight);
    }
}

// Numbers outside the enumerators get the same answer as ENoSwipe, whatever the quadrant, so
// turnSense has a result for every input.
TEST(TurnSense, AnUnknownDirectionTurnsCounterClockwise) {
    EXPECT_EQ(spinnertouchinput::turnSense(A::EBottomRight, static_cast<D>(99)), CCW);
    EXPECT_EQ(spinnertouchinput::turnSense(A::ETopLeft, static_cast<D>(109)), CCW);
}

} // namespace
