// The special sector in the packaged game, played headless: each of the four episodes from the
// swipe that lands on the star to the next swipe after it. Each test plays with the first seed
// that draws its episode for this script.
#include "audio/soundHandlerConductor.h"
#include "flow/spinnerHandler.h"
#include "packaged_game.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "scenery/bgScroller.h"
#include "scenery/bgScrollerCloudTiled.h"
#include "scenery/stationScroller.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// Start, and at 18 s the swipe that turns the wheel once round onto the star: the special
// sector from 20.72 s. Its introduction takes 7.5 s and the ride 2.5 s more.
const std::string kToTheStar = "1.0 tap @button_start_inside\n"
                               "18.0 swipe @spinCylinder+120,-80 0 220 0.2\n";
const std::string kSwipe = " swipe @spinCylinder+120,-80 0 220 0.2\n";

// Voice lines by colour number: the announcement and the departure.
constexpr int kAnnouncement[] = {9, 11, 7, 13};
constexpr int kDeparture[] = {10, 12, 8, 14};
const char* const kStationTexture[] = {"asema_green", "asema_red", "asema_blue", "asema_yellow"};

// The colour number whose station material `object` shows, by the station list of its own
// scroller; -1 for none.
int colourShown(platform::World& w, const char* object) {
    auto* o = w.find(object);
    const auto material = o->getComponent<platform::MeshRenderer>()->sharedMaterial();
    const auto& colours = o->getComponent<stationScroller>()->stationColors;
    for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i] == material) return int(i);
    return -1;
}

std::string textureOf(platform::World& w, const char* object) {
    auto* r = w.find(object)->getComponent<platform::MeshRenderer>();
    auto m = r->sharedMaterial();
    return m && m->mainTexture ? m->mainTexture->name : "";
}
int colourOfTexture(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == kStationTexture[i]) return i;
    return -1;
}

// The first seed with which the swipe at 18 s draws `episode`.
std::uint32_t seedFor(int episode) {
    for (std::uint32_t seed = 1; seed <= 64; ++seed) {
        PackagedGame game(kToTheStar, PackagedGame::Seed{seed});
        game.runUntil(21);
        const auto drawn = game.events("episode");
        if (drawn.size() == 1 && drawn[0]["special"] == episode) return seed;
    }
    ADD_FAILURE() << "no seed draws episode " << episode;
    return 1;
}

void expectEpisode(const PackagedGame& game, int episode) {
    const auto episodes = game.events("episode");
    ASSERT_EQ(episodes.size(), 1u);
    ASSERT_EQ(episodes[0]["special"], episode);
}

// The wheel is back and free: a swipe spins it.
void expectSwipeableAt(PackagedGame& game, double at) {
    const size_t spins = game.events("spin").size();
    game.runUntil(at + 3);
    EXPECT_EQ(game.events("spin").size(), spins + 1) << "a swipe at " << at << " s spins the wheel";
}

// The time of each voice line with `id`, in order.
std::vector<double> voiceTimes(const PackagedGame& game, int id) {
    std::vector<double> out;
    for (const auto& e : game.events("voice"))
        if (e["id"] == id) out.push_back(e["t"].get<double>());
    return out;
}

// The announcement of the station's colour, then 5.5 s later its departure line, each once.
void expectColourLines(const PackagedGame& game, int colour) {
    const auto announced = voiceTimes(game, kAnnouncement[colour]);
    const auto departed = voiceTimes(game, kDeparture[colour]);
    ASSERT_EQ(announced.size(), 1u) << "colour " << colour;
    ASSERT_EQ(departed.size(), 1u) << "colour " << colour;
    EXPECT_NEAR(departed[0] - announced[0], 5.5, 1 / 60.0 + 1e-6) << "colour " << colour;
    for (int other = 0; other < 4; ++other)
        if (other != colour) {
            EXPECT_TRUE(voiceTimes(game, kAnnouncement[other]).empty()) << other;
            EXPECT_TRUE(voiceTimes(game, kDeparture[other]).empty()) << other;
        }
}

TEST(SpecialSectorHeadless, EachEpisodeSpeedsTheSceneryUpByItsOwnRamp) {
    // Speeds 5.3 s after the ride begins (step I6 at 28.22 s): the normal ramp has run its 150
    // frames (+15, clouds +2) and the double one is near its 300th (+30, clouds +4); no ending
    // has slowed anything down yet, and the sleeping driver never sped up.
    struct Case {
        int episode;
        float layer, clouds; // the rise of every `bgScroller` and of every `bgScrollerCloudTiled`
    };
    for (const Case& c : {Case{1, 0, 0}, Case{2, 15, 2}, Case{3, 30, 4}, Case{4, 15, 2}}) {
        SCOPED_TRACE(c.episode);
        PackagedGame game(kToTheStar, PackagedGame::Seed{seedFor(c.episode)});
        game.runUntil(21);
        expectEpisode(game, c.episode);
        std::map<platform::Component*, float> before;
        const auto layers = game.world.findObjectsOfType<bgScroller>();
        const auto clouds = game.world.findObjectsOfType<bgScrollerCloudTiled>();
        ASSERT_FALSE(layers.empty());
        ASSERT_FALSE(clouds.empty());
        for (auto* l : layers)
            before[l] = l->speed;
        for (auto* l : clouds)
            before[l] = l->speed;
        game.runUntil(33.55);
        for (auto* l : layers)
            EXPECT_NEAR(l->speed - before[l], c.layer, 1e-3) << l->gameObject().name();
        for (auto* l : clouds)
            EXPECT_NEAR(l->speed - before[l], c.clouds, 1e-3) << l->gameObject().name();
    }
}

TEST(SpecialSectorHeadless, TheFullSpeedRideSaysTapToStopOnceAfterItsFirstLine) {
    PackagedGame game(kToTheStar, PackagedGame::Seed{seedFor(3)});
    game.runUntil(21);
    expectEpisode(game, 3);
    game.runUntil(60); // no tap: the station passes by and by
    const auto fullSpeed = voiceTimes(game, soundHandlerConductor::EFullSpeed);
    const auto tapStop = voiceTimes(game, soundHandlerConductor::EFullSpeedTapStop);
    ASSERT_EQ(fullSpeed.size(), 1u);
    ASSERT_EQ(tapStop.size(), 1u);
    // F5 to F7: 2.5 s and 0.5 s.
    EXPECT_NEAR(tapStop[0] - fullSpeed[0], 3.0, 1 / 60.0 + 1e-6);
}

TEST(SpecialSectorHeadless, ATicketOfEachColourEndsAtItsStationWithItsLinesInOrder) {
    const char* const tickets[] = {"lappuGreen", "lappuRed", "lappuBlue", "lappuYellow"};
    const std::uint32_t seed = seedFor(2);
    for (int colour = 0; colour < 4; ++colour) {
        SCOPED_TRACE(tickets[colour]);
        PackagedGame game(kToTheStar + "42.0 tap @" + tickets[colour] + "\n", PackagedGame::Seed{seed});
        game.runUntil(53.5);
        expectEpisode(game, 2);
        EXPECT_EQ(game.count("ending", {{"ending", 2}, {"colour", colour}}), 1);
        expectColourLines(game, colour);
        EXPECT_EQ(colourShown(game.world, "RedStationSpawn"), colour);
    }
}

TEST(SpecialSectorHeadless, EveryColourCanEndTheSurpriseStation) {
    std::set<int> colours;
    int rides = 0;
    for (std::uint32_t seed = 1; seed <= 200 && colours.size() < 4; ++seed) {
        PackagedGame game(kToTheStar, PackagedGame::Seed{seed});
        game.runUntil(21);
        const auto drawn = game.events("episode");
        if (drawn.size() != 1 || drawn[0]["special"] != 4) continue;
        ++rides;
        game.runUntil(42.5);
        const auto endings = game.events("ending");
        ASSERT_EQ(endings.size(), 1u) << seed;
        const int colour = endings[0]["colour"];
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", colour " << colour);
        expectColourLines(game, colour);
        EXPECT_EQ(colourShown(game.world, "RedStationSpawn"), colour);
        colours.insert(colour);
    }
    EXPECT_EQ(colours, (std::set<int>{0, 1, 2, 3})) << "over " << rides << " surprise rides";
}

TEST(SpecialSectorHeadless, TheSleepingDriverLeavesTheTrainByItself) {
    PackagedGame game(kToTheStar + "42.5" + kSwipe, PackagedGame::Seed{seedFor(1)});
    game.runUntil(21);
    expectEpisode(game, 1);
    game.runUntil(42);
    EXPECT_EQ(game.count("voice", {{"id", 5}}), 1) << "the sleeping-driver line";
    EXPECT_EQ(game.count("routine", {{"name", "leaveTrain"}}), 1);
    EXPECT_EQ(game.count("routine", {{"name", "specialEnding"}}), 0);
    EXPECT_FALSE(spinnerHandler::spinning);
    auto* window = game.world.find("junaikkuna");
    EXPECT_EQ(window->transform().localPosition(), (platform::Vec3{0, 0, 0})) << "shown, then hidden";
    EXPECT_EQ(game.world.find("bg")->getComponent<bgScroller>()->speed, 15) << "the scenery kept its speed";
    EXPECT_EQ(game.world.find("spinner")->transform().position().x, -1) << "the wheel never left";
    expectSwipeableAt(game, 42.5);
}

TEST(SpecialSectorHeadless, ATicketTapCountsOnlyOnceTheTicketsAreOffered) {
    // 40.5 s: the tickets are still flying to their places; 42.0 s: the green one is tapped.
    // The pop-up is tapped twice in quick succession.
    PackagedGame game(kToTheStar +
                          "40.5 tap @lappuGreen\n"
                          "42.0 tap @lappuGreen\n"
                          "54.0 tap @popUpConfirmation\n"
                          "54.15 tap @popUpConfirmation\n"
                          "59.0" +
                          kSwipe,
                      PackagedGame::Seed{seedFor(2)});
    game.runUntil(21);
    expectEpisode(game, 2);
    game.runUntil(41.9);
    EXPECT_EQ(game.count("tap", {{"object", "lappuGreen"}}), 0) << "the flying ticket takes no tap";
    EXPECT_EQ(game.count("routine", {{"name", "specialEnding"}}), 0);
    for (const char* ticket : {"lappuRed", "lappuGreen", "lappuBlue", "lappuYellow"})
        EXPECT_TRUE(
            game.world.find(ticket)->getComponentInChildren<platform::ParticleSystem>()->emissionEnabled())
            << ticket << " sparkles while it is offered";

    game.runUntil(53.5);
    EXPECT_EQ(game.count("ending", {{"ending", 2}, {"colour", 0}}), 1);
    EXPECT_EQ(game.count("voice", {{"id", kAnnouncement[0]}}), 1);
    EXPECT_EQ(game.count("voice", {{"id", kDeparture[0]}}), 1);
    EXPECT_EQ(colourShown(game.world, "RedStationSpawn"), 0);
    EXPECT_EQ(game.world.find("RedStationSpawn")->transform().position(), (platform::Vec3{0, -2, -1}));
    // Every ticket is back on the red ticket's starting place.
    const platform::Vec3 home = game.world.find("lappuRed")->transform().position();
    for (const char* ticket : {"lappuGreen", "lappuBlue", "lappuYellow"})
        EXPECT_EQ(game.world.find(ticket)->transform().position(), home) << ticket;

    game.runUntil(58.5);
    EXPECT_EQ(game.count("tap", {{"object", "popUpConfirmation"}}), 1) << "the second tap found no pop-up";
    EXPECT_EQ(game.count("routine", {{"name", "leaveTrain"}}), 1);
    EXPECT_FALSE(spinnerHandler::spinning);
    expectSwipeableAt(game, 59.0);
}

TEST(SpecialSectorHeadless, ThePassingStationArrivesInTheColourItShowedAtTheTap) {
    PackagedGame game(kToTheStar +
                          "41.0 tap @RedStation\n"
                          "56.0 tap @popUpConfirmation\n"
                          "61.0" +
                          kSwipe,
                      PackagedGame::Seed{seedFor(3)});
    if (!game.hasAssets) GTEST_SKIP() << "the director tells the station's colour by its picture's name";
    int shownAtTap = -2;
    game.onEvent = [&](const nlohmann::json& e) {
        if (e["type"] == "tap" && e["object"] == "RedStation")
            shownAtTap = colourOfTexture(textureOf(game.world, "RedStation"));
    };
    game.runUntil(21);
    expectEpisode(game, 3);
    game.runUntil(55);
    ASSERT_GE(shownAtTap, 0) << "the tap reached the passing station";
    EXPECT_EQ(game.count("ending", {{"ending", 3}, {"colour", shownAtTap}}), 1);
    EXPECT_EQ(game.count("voice", {{"id", kAnnouncement[shownAtTap]}}), 1);
    EXPECT_EQ(game.count("voice", {{"id", kDeparture[shownAtTap]}}), 1);
    EXPECT_EQ(colourShown(game.world, "RedStationSpawn"), shownAtTap);
    EXPECT_EQ(textureOf(game.world, "RedStationSpawn"), kStationTexture[shownAtTap]);
    EXPECT_EQ(game.world.find("RedStationSpawn")->transform().position(), (platform::Vec3{0, -2, -1}));
    EXPECT_FALSE(game.world.find("RedStation")->getComponent<platform::MeshRenderer>()->enabled())
        << "the passing station ran out its pass and parked";

    game.runUntil(60.5);
    EXPECT_EQ(game.count("routine", {{"name", "leaveTrain"}}), 1);
    EXPECT_FALSE(spinnerHandler::spinning);
    expectSwipeableAt(game, 61.0);
}

TEST(SpecialSectorHeadless, TheSurpriseStationArrivesByItself) {
    PackagedGame game(kToTheStar +
                          "43.0 tap @popUpConfirmation\n"
                          "43.1 tap @popUpConfirmation\n"
                          "48.0" +
                          kSwipe,
                      PackagedGame::Seed{seedFor(4)});
    game.runUntil(21);
    expectEpisode(game, 4);
    game.runUntil(42.5);
    const auto endings = game.events("ending");
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_EQ(endings[0]["ending"], 4);
    const int colour = endings[0]["colour"];
    EXPECT_EQ(colourShown(game.world, "RedStationSpawn"), colour);
    EXPECT_EQ(game.world.find("RedStationSpawn")->transform().position(), (platform::Vec3{0, -2, -1}));
    EXPECT_EQ(game.count("voice", {{"id", kAnnouncement[colour]}}), 1);
    EXPECT_TRUE(game.world.find("PSlappustar")->getComponent<platform::ParticleSystem>()->emissionEnabled());

    game.runUntil(47.5);
    EXPECT_EQ(game.count("routine", {{"name", "leaveTrain"}}), 1) << "two quick taps leave the train once";
    EXPECT_FALSE(game.world.find("PSlappustar")->getComponent<platform::ParticleSystem>()->emissionEnabled());
    EXPECT_FALSE(spinnerHandler::spinning);
    expectSwipeableAt(game, 48.0);
}

TEST(SpecialSectorHeadless, TheDemoGetsThroughTheSpecialSectorWhateverTheEpisode) {
    // The demo's sixth and tenth spins land on the star; its taps end every episode, and the
    // wheel spins again after each.
    std::ifstream file(TRAINSPIN_SOURCE_DIR "/content/scene/demo.input");
    std::stringstream demo;
    demo << file.rdbuf();
    // Seeds 3 and 10 draw the sleeping driver in the first and in the second round.
    std::set<int> episodes;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 10u}) {
        PackagedGame game(demo.str(), PackagedGame::Seed{seed});
        if (!game.hasAssets) GTEST_SKIP() << "the demo's timing follows the voice lines of the built assets";
        game.runUntil(165); // the demo's last spin rests at 158.6 s
        const auto drawn = game.events("episode");
        ASSERT_EQ(drawn.size(), 2u) << seed;
        for (const auto& e : drawn)
            episodes.insert(e["special"].get<int>());
        EXPECT_EQ(game.count("routine", {{"name", "leaveTrain"}}), 2) << seed;
        EXPECT_EQ(game.events("rest").size(), 11u) << seed << ": nine numbered sectors and two stars";
        EXPECT_FALSE(spinnerHandler::spinning) << seed;
    }
    EXPECT_EQ(episodes, (std::set<int>{1, 2, 3, 4}));
}

} // namespace
