// The director's background speed methods: which layers it gathers at set-up, and that each
// method starts the same ramp on every one of them.
#include "director_world.h"

#include "scenery/bgScroller.h"
#include "scenery/bgScrollerCloudConstant.h"
#include "scenery/bgScrollerCloudTiled.h"
#include "scenery/bgScrollerHills.h"
#include "scenery/bgScrollerTerrain.h"

#include <gtest/gtest.h>

namespace {

// Checks which scenery layers the director's four speed methods change, and where their speeds
// end. addLayers puts one layer of each kind, plus a switched-off one, into the world before
// begin(), whose first frame gathers them; the test then calls one method, runs past the ramp and
// reads the started routines and final speeds.
struct Layers {
    bgScroller* bg;
    bgScrollerCloudTiled* clouds;
    bgScrollerTerrain* terrain;
    bgScrollerHills* hills;
    bgScrollerCloudConstant* constant;
    bgScroller* inactive; // on an object that is inactive at set-up
};

Layers addLayers(DirectorWorld& w) {
    Layers l{};
    l.terrain = &w.world.createObject("terrain").addComponent<bgScrollerTerrain>();
    l.clouds = &w.world.createObject("clouds").addComponent<bgScrollerCloudTiled>();
    l.bg = &w.world.createObject("bg").addComponent<bgScroller>();
    l.hills = &w.world.createObject("hills").addComponent<bgScrollerHills>();
    l.constant = &w.world.createObject("sky clouds").addComponent<bgScrollerCloudConstant>();
    auto& off = w.world.createObject("bg 1");
    l.inactive = &off.addComponent<bgScroller>();
    // Switched off after its component is added but before begin(), so set-up meets an inactive
    // layer of a kind it otherwise gathers.
    off.setActive(false);
    return l;
}

TEST(DirectorBackground, RampsTheGatheredKindsTogetherAndLeavesTheOthers) {
    // Worked row: speedUpBackground takes bg from 15 to 30, and the same rise of 15 takes the
    // terrain from 10 to 25, which is the bg column less 5.
    const struct {
        const char* method;
        void (spinnerHandler::*call)();
        float bg, clouds; // the speeds once the ramp is over (terrain follows bg's row)
    } cases[] = {
        {"speedUpBackground", &spinnerHandler::speedUpBackground, 30, 12},
        {"speedUpBackground2x", &spinnerHandler::speedUpBackground2x, 45, 14},
        {"slowDownBackground", &spinnerHandler::slowDownBackground, 0, 8},
        {"slowDownBackground2x", &spinnerHandler::slowDownBackground2x, -15, 6},
    };
    for (const auto& c : cases) {
        DirectorWorld w;
        const Layers l = addLayers(w);
        w.begin();
        (w.director->*c.call)();
        // The whole list is compared, so a fourth ramp, or another routine started during set-up,
        // fails it too.
        EXPECT_EQ(w.routinesStarted(), std::vector<std::string>(3, "speedRamp")) << c.method;
        w.run(6);
        EXPECT_NEAR(l.bg->speed, c.bg, 1e-3) << c.method;
        EXPECT_NEAR(l.clouds->speed, c.clouds, 1e-3) << c.method;
        EXPECT_NEAR(l.terrain->speed, c.bg - 5, 1e-3) << c.method << ": row A from 10";
        EXPECT_EQ(l.hills->speed, 10) << c.method << ": the hills are not gathered";
        EXPECT_EQ(l.constant->speed, 3) << c.method << ": nor the constant clouds";
        EXPECT_EQ(l.inactive->speed, 15) << c.method << ": nor a layer inactive at set-up";
    }
}

} // namespace
