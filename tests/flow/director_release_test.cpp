// The director's press and release handling: which taps start what, and which do nothing.
#include "director_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Counts over the whole trace, which grows from the moment the scene is built. A second check that
// still gives 1 therefore shows that nothing more was played on that channel in between.
int soundPlays(const DirectorWorld& w, int channel) {
    int n = 0;
    for (const auto& e : w.events("sound"))
        if (e["op"] == "play" && e["channel"] == channel) ++n;
    return n;
}

TEST(DirectorRelease, AReleaseOverAnyColliderSendsTheStartButtonOut) {
    DirectorScene w;
    w.begin();
    w.run(30);
    w.release(w.nowhere());
    EXPECT_FALSE(w.buttonAnim->isPlaying("startbutton_up")) << "a release over nothing does nothing";
    // The wheel is not the button, yet the release still plays the button's way out. Hitting a
    // collider is enough for the clip, but it starts no routine.
    w.tap(w.at(w.wheel));
    EXPECT_TRUE(w.buttonAnim->isPlaying("startbutton_up"));
    EXPECT_TRUE(w.routinesStarted().empty());
}

TEST(DirectorRelease, AQuickTapOnTheStartButtonStartsTheWelcomeOnce) {
    DirectorScene w;
    w.begin();
    w.press(w.at(w.button));
    EXPECT_TRUE(w.buttonAnim->isPlaying("startbutton_down"));
    // About three frames pass, well inside the 0.5 s press-in clip, so startbutton_down is still
    // playing when the release comes.
    w.run(0.05);
    w.release(w.at(w.button));
    EXPECT_EQ(w.routinesStarted(), Names{"welcomeConductor"});
    EXPECT_EQ(soundPlays(w, 0), 1);
    EXPECT_FALSE(w.languageButton->activeSelf());
    EXPECT_FALSE(DirectorScene::colliderOn(w.button));
    EXPECT_TRUE(w.buttonAnim->isPlaying("startbutton_up"));

    // One second outlasts both button clips, so the second tap meets a button at rest. What stops
    // it is the collider that the first tap turned off.
    w.run(1);
    w.tap(w.at(w.button));
    EXPECT_EQ(w.routinesStarted(), Names{"welcomeConductor"}) << "the button works once";
    EXPECT_EQ(soundPlays(w, 0), 1);
}

TEST(DirectorRelease, TheStartButtonNeedsItsPressStillPlayingAndTheReleaseOnIt) {
    DirectorScene w;
    w.begin();
    // Held past the end of the press-in clip: nothing, and the button stays usable.
    w.press(w.at(w.button));
    // The press-in clip lasts 0.5 s. After a full second it has ended, and the release finds
    // nothing to confirm.
    w.run(1.0);
    w.release(w.at(w.button));
    EXPECT_TRUE(w.routinesStarted().empty());
    EXPECT_TRUE(DirectorScene::colliderOn(w.button));
    // Pressed on the button, released over the wheel: nothing.
    w.press(w.at(w.button));
    w.run(0.05);
    w.release(w.at(w.wheel));
    EXPECT_TRUE(w.routinesStarted().empty());
    // The language button is hidden when the welcome starts, so its being active is a second sign
    // that the start did not happen.
    EXPECT_TRUE(w.languageButton->activeSelf());
    // Pressed elsewhere, released on the button: its press-in is not playing.
    w.run(1.0);
    w.press(w.at(w.wheel));
    w.release(w.at(w.button));
    EXPECT_TRUE(w.routinesStarted().empty());
    // A proper tap still works.
    w.tap(w.at(w.button));
    EXPECT_EQ(w.routinesStarted(), Names{"welcomeConductor"});
}

TEST(DirectorRelease, TicketsAreJudgedOnTheReleaseAloneWhileTheirCollidersAreOn) {
    DirectorScene w;
    w.begin();
    w.release(w.at(w.lappuBlue)); // collider still off: the ray misses it
    EXPECT_TRUE(w.routinesStarted().empty());
    // The scene builds the tickets with their colliders off, and each must be switched on before a
    // ray can find it.
    for (auto* t : {w.lappuRed, w.lappuGreen, w.lappuBlue, w.lappuYellow})
        DirectorScene::enableCollider(t);
    // The press goes to empty space on purpose: unlike the start button, a ticket asks nothing of
    // the press that came before.
    w.press(w.nowhere());
    w.release(w.at(w.lappuBlue));
    EXPECT_EQ(w.routinesStarted(), Names{"specialEnding"});
}

// Tickets and station pictures share one numbering: green 0, red 1, blue 2, yellow 3, and -1 for
// no match. Names must match in full, including case, so LappuRed and a name with a folder in
// front both give -1.
TEST(DirectorRelease, TicketAndStationColours) {
    const struct {
        const char* name;
        int colour;
    } tickets[] = {{"lappuGreen", 0},  {"lappuRed", 1}, {"lappuBlue", 2},
                   {"lappuYellow", 3}, {"lappu", -1},   {"LappuRed", -1}},
      textures[] = {{"asema_green", 0},  {"asema_red", 1}, {"asema_blue", 2},
                    {"asema_yellow", 3}, {"asema", -1},    {"Textures/asema_red", -1}};
    for (const auto& t : tickets)
        EXPECT_EQ(spinnerHandler::ticketColour(t.name), t.colour) << t.name;
    for (const auto& t : textures)
        EXPECT_EQ(spinnerHandler::stationColour(t.name), t.colour) << t.name;
}

TEST(DirectorRelease, TwoQuickPopUpTapsStartOneLeaveTrain) {
    DirectorScene w;
    w.begin();
    DirectorScene::enableCollider(w.popUp);
    w.tap(w.at(w.popUp));
    // This press comes in the frame right after the first release. The first tap has to switch the
    // collider off at once, or a second leaveTrain would start.
    w.tap(w.at(w.popUp));
    EXPECT_EQ(w.routinesStarted(), Names{"leaveTrain"});
    EXPECT_FALSE(DirectorScene::colliderOn(w.popUp));
}

TEST(DirectorRelease, ThePopUpStopsTheStarAndMovesTheSceneryLayersOn) {
    DirectorScene w;
    w.begin();
    DirectorScene::enableCollider(w.popUp);
    ASSERT_TRUE(w.star->emissionEnabled());
    w.tap(w.at(w.popUp));
    EXPECT_FALSE(w.star->emissionEnabled());
    // The moving layers go from x 1 to x 8. After 2 s they must be strictly between the two, which
    // rules out a jump, and after 5.5 s they must have arrived.
    w.run(2.0);
    const float midway = w.world.find("hills")->transform().localPosition().x;
    EXPECT_GT(midway, 1);
    EXPECT_LT(midway, 8);
    w.run(3.5);
    for (const char* name : {"hills", "clouds"})
        EXPECT_NEAR(w.world.find(name)->transform().localPosition().x, 8, 1e-4) << name;
    // These two carry the same scrollingBgs tag as the hills and clouds but must stay at x 1, so
    // the tag alone does not make a layer move.
    for (const char* name : {"bg", "bg 1"})
        EXPECT_EQ(w.world.find(name)->transform().localPosition().x, 1) << name;
}

TEST(DirectorRelease, ThePassingStationEndsByTheColourOfItsTexture) {
    // A picture that is none of the four stations brings no ending; the station stays tappable
    // (a later tap, on another colour, can still end the episode) and the log says why.
    const struct {
        const char* texture;
        Names routines;
        bool stillTappable;
        size_t logLines;
    } cases[] = {{"asema_yellow", {"clickedMovingStation", "specialEnding"}, false, 0},
                 {"asema_purple", {}, true, 1}};
    for (const auto& c : cases) {
        // Each case gets its own scene, because trace and log both accumulate and would carry the
        // first case's routines into the second.
        DirectorScene w;
        w.begin();
        // This replaces the asema_blue picture from the scene's constructor after the set-up
        // frame, so the colour has to come from the texture shown when the tap arrives.
        w.setStationTexture(c.texture);
        DirectorScene::enableCollider(w.station);
        w.tap(w.at(w.station));
        EXPECT_EQ(w.routinesStarted(), c.routines) << c.texture;
        EXPECT_EQ(DirectorScene::colliderOn(w.station), c.stillTappable) << c.texture;
        // Only lines with this phrase are counted, so other messages in the log do not disturb the
        // result.
        const auto said = std::count_if(w.logLines().begin(), w.logLines().end(), [](const std::string& l) {
            return l.find("shows no station picture") != std::string::npos;
        });
        EXPECT_EQ(size_t(said), c.logLines) << c.texture;
    }
}

// Two of the four inputs hit empty space and leave no event, which is why one press and one tap
// remain. The tap event belongs to the release alone: it names the button although the press
// before it hit nothing.
TEST(DirectorRelease, PressesAndReleasesThatTheRayHitsAreTraced) {
    DirectorScene w;
    w.begin();
    w.press(w.at(w.wheel));
    w.release(w.nowhere());
    w.press(w.nowhere());
    w.release(w.at(w.button));
    const auto presses = w.events("press");
    const auto taps = w.events("tap");
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0]["object"], "spinCylinder");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0]["object"], "button_start_inside");
}

} // namespace
