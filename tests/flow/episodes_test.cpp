// The special sector's draw and its ending, in the director's small scene: the no-sleeping-twice
// rule, which endings bring the station in, where the tickets end up, and tickets without their
// sparkles.
#include "director_scene.h"

#include "platform/render/mesh_renderer.h"
#include "scenery/stationScroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

// Hands out the director's dontRepeatSleep counter by reference, so each read gives its present
// value. The tests below read it around two draws of the special sector to see when a sleeping
// episode is counted and when the count is cleared.
struct spinnerHandlerProbe {
    static std::int32_t& dontRepeatSleep(spinnerHandler& h) { return h.dontRepeatSleep; }
};

namespace {

// Adds the station that comes in at an ending, parked at x -30. It is a separate object from the
// passing station that the base scene builds.
class SpecialScene : public DirectorScene {
  public:
    SpecialScene() {
        arriving = &world.createObject("RedStationSpawn");
        arriving->transform().setPosition({-30, -2, -1});
        arriving->addComponent<platform::MeshRenderer>();
        arriving->addComponent<stationScroller>();
    }
    // Gives the latest draw, as the trace keeps earlier ones too, or 0 if there has been none.
    int episode() const {
        const auto e = events("episode");
        return e.empty() ? 0 : e.back()["special"].get<int>();
    }
    platform::GameObject* arriving = nullptr;
};

TEST(SpecialSector, NoSleepingDriverTwiceInARow) {
    // Over many draws: right after a sleeping driver, the line and one of the other three.
    int sleptThenOther = 0;
    std::set<int> drawn;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SpecialScene w;
        // A fixed seed for each scene makes the draws repeatable, so a failure can be found again
        // by its seed.
        w.world.random().seed(seed);
        w.begin();
        w.director->startRoutine(w.director->startSpecialSector());
        drawn.insert(w.episode());
        // Only scenes whose first draw was the sleeping driver, episode 1, can test the rule.
        if (w.episode() != 1) continue;
        EXPECT_EQ(spinnerHandlerProbe::dontRepeatSleep(*w.director), 0) << "counted once the episode begins";
        w.run(8.5);
        EXPECT_EQ(spinnerHandlerProbe::dontRepeatSleep(*w.director), 1);
        // With the log emptied, its first line must come from the second draw.
        w.world.log().clear();
        w.director->startRoutine(w.director->startSpecialSector());
        EXPECT_NE(w.episode(), 1) << seed;
        EXPECT_EQ(spinnerHandlerProbe::dontRepeatSleep(*w.director), 0);
        ASSERT_FALSE(w.logLines().empty());
        EXPECT_EQ(w.logLines().front(), "No sleeping twice in a row! Great!");
        ++sleptThenOther;
    }
    // All four episodes must turn up among the 40 first draws. The next check makes sure that the
    // sleeping case really occurred, as the loop would otherwise pass without testing the rule.
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4}));
    EXPECT_GT(sleptThenOther, 0);
}

TEST(SpecialSector, EndingsTwoAndFourBringTheStationInAndThreeLeavesItToThePassingOne) {
    const struct {
        int ending;
        bool arrives;
    } cases[] = {{2, true}, {3, false}, {4, true}};
    for (const auto& c : cases) {
        SpecialScene w;
        w.begin();
        w.director->startRoutine(w.director->specialEnding(c.ending, 2));
        w.run(4.5);
        // An exact comparison is right here: the station must not have been moved at all until the
        // slow-down, which ends between 4.5 s and 5.1 s.
        EXPECT_EQ(w.arriving->transform().position().x, -30) << c.ending << ": not before the slow-down";
        w.run(0.6);
        EXPECT_EQ(w.arriving->transform().position().x != -30, c.arrives) << c.ending;
        EXPECT_FALSE(DirectorScene::colliderOn(w.popUp));
        w.run(5);
        EXPECT_TRUE(DirectorScene::colliderOn(w.popUp)) << c.ending << ": the pop-up takes taps";
    }
}

TEST(SpecialSector, AfterAnEndingEveryTicketSitsOnTheRedTicketsStartingPlace) {
    SpecialScene w;
    // Set before begin(), so the tilt is part of the starting place that the director has to
    // restore.
    w.lappuRed->transform().setRotation(platform::fromEuler({0, 0, 15}));
    w.begin();
    const platform::Vec3 home = w.lappuRed->transform().position();
    // The red ticket is moved away as well, so its place at the end can only come from what was
    // noted earlier.
    for (auto* t : {w.lappuRed, w.lappuGreen, w.lappuBlue, w.lappuYellow})
        t->transform().setPosition({1, 2, 3});
    // Tickets without sparkles: the ending works all the same.
    for (auto* t : {w.lappuRed, w.lappuGreen, w.lappuBlue, w.lappuYellow})
        DirectorScene::enableCollider(t);
    w.director->startRoutine(w.director->specialEnding(2, 1));
    // No frame has run since the start, so the ending must switch the colliders off before its
    // first wait.
    for (auto* t : {w.lappuRed, w.lappuGreen, w.lappuBlue, w.lappuYellow})
        EXPECT_FALSE(DirectorScene::colliderOn(t)) << t->name();
    w.run(10.5);
    for (auto* t : {w.lappuRed, w.lappuGreen, w.lappuBlue, w.lappuYellow}) {
        EXPECT_EQ(t->transform().position(), home) << t->name();
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(t->transform().rotation(), platform::fromEuler({0, 0, 15}))), 1, 1e-5)
            << t->name();
    }
    EXPECT_TRUE(DirectorScene::colliderOn(w.popUp));
}

} // namespace
