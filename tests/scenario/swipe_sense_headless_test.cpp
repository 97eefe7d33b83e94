// The wheel turns the way the finger goes at every screen shape, in the packaged game: a swipe
// down just right of the hub turns it clockwise and one just left of it counter-clockwise, as
// do swipes far out on either side. Upright screens show the wheel well left of the point a
// third and a thirteenth of the width across, so a swipe beside the hub is where a split point
// that does not stand at the wheel's centre turns the wheel against the finger.
#include "packaged_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A swipe down across the wheel, DX shares of its width right of its middle (negative: left).
std::string swipeDown(int dx) {
    const std::string at = "@spinCylinder+" + std::to_string(dx) + "%,";
    return "1.0 tap @button_start_inside\n"
           "18.0083 touch-begin 0 " +
           at + "15%\n18.0417 touch-move 0 " + at + "0\n18.0750 touch-move 0 " + at +
           "-15%\n18.1250 touch-end 0 " + at + "-15%\n";
}

TEST(SwipeSenseHeadless, ASwipeDownTurnsTheWheelClockwiseRightOfTheHubAndBackLeftOfItOnEveryShape) {
    const std::pair<int, int> screens[] = {{1920, 1080}, {2560, 1080}, {2048, 1536}, {1000, 1000},
                                           {1536, 2048}, {820, 1180},  {600, 1000},  {390, 844}};
    for (const auto& [w, h] : screens) {
        for (int dx : {-23, -5, 5, 23}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(dx) + "%");
            PackagedGame game(swipeDown(dx), w, h);
            game.runUntil(18.2);
            const auto spins = game.events("spin");
            ASSERT_EQ(spins.size(), 1u);
            const float power = spins[0]["power"].get<float>();
            if (dx > 0)
                EXPECT_LT(power, 0) << "clockwise";
            else
                EXPECT_GT(power, 0) << "counter-clockwise";
        }
    }
}

} // namespace
