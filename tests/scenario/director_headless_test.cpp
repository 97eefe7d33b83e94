// The director in the packaged game, played headless from input scripts: the start button and
// swipes while the wheel may not be swiped.
#include "app/input_script.h"
#include "flow/spinnerHandler.h"
#include "platform/input/input.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// The packaged scene in a world of its own, its trace collected, driven by an input script at
// 60 frames a second as `trainspin --headless` drives it.
class PackagedGame {
  public:
    explicit PackagedGame(const std::string& input)
        : scope(world), script(app::InputScript::parse(input, "test.input")), player(script, 60) {
        world.log().setEcho(nullptr);
        world.trace().setSink(
            [this](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
        world.input().setScreenSize(1920, 1080);
        platform::loadScene(world, TRAINSPIN_SOURCE_DIR "/content/scene/trainspin.json");
        world.begin();
    }
    ~PackagedGame() { world.quit(); }

    void runUntil(double seconds) {
        while (world.time().time + 1e-9 < seconds) {
            player.feed(world);
            world.step(1 / 60.0f);
        }
    }
    std::vector<nlohmann::json> events(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : trace)
            if (e["type"] == type) out.push_back(e);
        return out;
    }
    // Events of a type whose fields include all of `fields`.
    int count(const std::string& type, const nlohmann::json& fields) const {
        int n = 0;
        for (const auto& e : events(type)) {
            bool all = true;
            for (const auto& [k, v] : fields.items())
                all = all && e.contains(k) && e[k] == v;
            n += all;
        }
        return n;
    }

    platform::World world;
    platform::World::Current scope;
    app::InputScript script;
    app::InputScriptPlayer player;
    std::vector<nlohmann::json> trace;
};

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

// The one line no sequence of its own speaks: "let's go on", once the train has left the
// station and the conductor is back at the wheel.
TEST(DirectorHeadless, BackAtTheWheelAfterARideTheConductorSaysLetsGoOn) {
    PackagedGame game("1.0 tap @button_start_inside\n"
                      "18.0 swipe @spinCylinder+120,-80 0 220 0.2\n");
    game.runUntil(43);
    ASSERT_EQ(game.count("routine", {{"name", "leaveTrain"}}), 1) << "the first ride ends by itself";
    EXPECT_EQ(game.count("voice", {{"asset", "audio/ENG/eng_continue"}}), 1);
    EXPECT_FALSE(spinnerHandler::spinning) << "and the wheel is free again";
}

} // namespace
