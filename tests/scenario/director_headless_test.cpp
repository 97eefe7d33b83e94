// The director in the packaged game, played headless from input scripts: the start button and
// swipes while the wheel may not be swiped.
#include "flow/spinnerHandler.h"
#include "packaged_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(DirectorHeadless, TheStartButtonStartsTheWelcomeOnceAndRetiresTheFlag) {
    PackagedGame game("1.0 tap @button_start_inside\n"
                      "3.0 tap @button_start_inside\n");
    game.runUntil(0.5);
    ASSERT_NE(game.world.find("LanguageButton"), nullptr);
    game.runUntil(5);
    // The first release disables the button's collider: the second tap's rays pass it by.
    EXPECT_EQ(game.count("press", {{"object", "button_start_inside"}}), 1);
    EXPECT_EQ(game.count("tap", {{"object", "button_start_inside"}}), 1);
    EXPECT_EQ(game.count("routine", {{"name", "welcomeConductor"}}), 1);
    EXPECT_EQ(game.count("sound", {{"op", "play"}, {"channel", 0}}), 1);
    EXPECT_EQ(game.world.find("LanguageButton"), nullptr) << "the flag button is gone for the game";
    EXPECT_NE(game.world.findAny("LanguageButton"), nullptr);
}

TEST(DirectorHeadless, ASwipeWhileTheWheelMayNotBeSwipedSpinsNothing) {
    const std::string swipe = " swipe @spinCylinder+120,-80 0 220 0.2\n";
    PackagedGame game("1.0" + swipe + "3.0" + swipe);
    game.runUntil(2.5);
    EXPECT_TRUE(spinnerHandler::spinning) << "set at the director's set-up";
    EXPECT_TRUE(game.events("spin").empty());
    // The same swipe once the wheel is free (as the end of the welcome leaves it) spins it.
    spinnerHandler::spinning = false;
    game.runUntil(4);
    EXPECT_EQ(game.events("spin").size(), 1u);
}

// "continue" is a line no sequence speaks: not even once the train has left the station and
// the conductor is back at the wheel. The demo's first ride ends at 83 s.
TEST(DirectorHeadless, BackAtTheWheelAfterARideTheConductorSaysNothingUntilThePrompt) {
    std::ifstream in(TRAINSPIN_SOURCE_DIR "/content/scene/demo.input");
    std::stringstream demo;
    demo << in.rdbuf();
    PackagedGame game(demo.str());
    game.runUntil(95);
    ASSERT_EQ(game.count("routine", {{"name", "leaveTrain"}}), 1);
    EXPECT_EQ(game.count("voice", {{"asset", "audio/ENG/eng_continue"}}), 0);
    EXPECT_FALSE(spinnerHandler::spinning) << "and the wheel is free again";
}

} // namespace
