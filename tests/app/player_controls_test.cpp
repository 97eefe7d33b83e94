// The player's keys in a window: M mutes (remembered, with the icon over the picture), F3 shows
// and hides what is tagged "Diagnostics".
#include "app/player_controls.h"

#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/settings.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace platform;

namespace {

// Each test gets its own World and settings file, and drives the controls frame by frame with
// frame(), which feeds the keys before it runs them.
class Controls : public ::testing::Test {
  protected:
    void SetUp() override {
        world.log().setEcho(nullptr);
        world.assets().setRoot(std::getenv("TRAINSPIN_ASSETS") ? std::getenv("TRAINSPIN_ASSETS") : "assets");
        world.setSettings(std::make_unique<Settings>(settingsFile, &world.log()));
        world.begin();
    }
    void TearDown() override { std::filesystem::remove(settingsFile); }
    // One frame whose events are the key presses given.
    void frame(app::PlayerControls& controls, std::initializer_list<Key> keys = {}) {
        // Presses are added after beginFrame(), so that they belong to this frame.
        world.input().beginFrame(++now);
        for (Key k : keys)
            world.input().keyDown(k);
        controls.frame();
    }
    // overlay() draws into an empty list, so the count is the icon alone: 0 or 1.
    std::size_t icons(const app::PlayerControls& controls) {
        DrawList list;
        controls.overlay(list, 1280, 720);
        return list.ui.size();
    }

    // The process id keeps test programs running side by side off each other's file.
    const std::filesystem::path settingsFile =
        std::filesystem::temp_directory_path() / ("player_controls_" + std::to_string(::getpid()) + ".ini");
    World world;
    double now = 0;
};

TEST_F(Controls, MMutesWithTheIconAndTheNextStartRemembersIt) {
    {
        // The block ends the first controls before the second are made, as a restart would.
        app::PlayerControls controls(world);
        frame(controls);
        EXPECT_FALSE(controls.muted());
        EXPECT_EQ(icons(controls), 0u);
        frame(controls, {Key::M});
        EXPECT_TRUE(controls.muted());
        EXPECT_TRUE(world.mixer().muted());
        // The fallback is the opposite of the expected value, here and below, so a setting never
        // written fails.
        EXPECT_EQ(world.settings().getInt("sound.muted", 0), 1);
        ASSERT_EQ(icons(controls), 1u) << "the loudspeaker icon, from the built assets";
        DrawList list;
        controls.overlay(list, 1280, 720);
        EXPECT_EQ(list.ui[0].rect.max - list.ui[0].rect.min, Vec2(48, 48)) << "a fifteenth of 720";
        frame(controls);
        EXPECT_TRUE(controls.muted()) << "a press toggles once";
    }
    // Unmuted by hand, so that only the stored setting can bring the mute back.
    world.mixer().setMuted(false);
    app::PlayerControls again(world);
    frame(again);
    EXPECT_TRUE(again.muted());
    EXPECT_TRUE(world.mixer().muted());
    frame(again, {Key::M});
    EXPECT_FALSE(again.muted());
    EXPECT_EQ(world.settings().getInt("sound.muted", 1), 0);
    EXPECT_EQ(icons(again), 0u);
}

TEST_F(Controls, F3ShowsAndHidesTheDiagnostics) {
    auto& fps = world.createObject("HUDFPS");
    fps.setTag(app::kDiagnosticsTag);
    fps.setActive(false);
    // Has no tag, so F3 must leave it active.
    auto& other = world.createObject("other");
    app::PlayerControls controls(world);
    // Two presses: the first shows the object that began hidden, the second hides it again.
    for (bool shown : {true, false}) {
        frame(controls, {Key::F3});
        EXPECT_EQ(fps.activeSelf(), shown);
        EXPECT_TRUE(other.activeSelf());
    }
    frame(controls, {Key::M});
    EXPECT_FALSE(fps.activeSelf()) << "M is not F3";
}

} // namespace
