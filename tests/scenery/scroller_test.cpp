// The parallax scrollers: the slide along the camera's right-hand axis, the jump back by one
// tile, and the speed ramps that the director starts.
#include "scenery_world.h"

#include "scenery/bgScroller.h"
#include "scenery/bgScrollerCloudConstant.h"
#include "scenery/bgScrollerCloudTiled.h"
#include "scenery/bgScrollerHills.h"
#include "scenery/bgScrollerTerrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

struct scrollerProbe {
    template <class T> static platform::Vec3 start(const T& s) { return s.m_startPosition; }
};

namespace {

// A ramp started on a component of its own, as the director starts it on itself.
template <class Ramp> void startOn(platform::GameObject& runner, Ramp ramp) {
    runner.addComponent<platform::Component>().startRoutine(std::move(ramp));
}

TEST(Scroller, EachKindStartsItsJumpsWhereItSaysAndJumpsBackByOneTile) {
    // Placed at x 0 with a speed of 60 units a second: one unit per frame at 60 Hz.
    const struct {
        const char* kind;
        float startX, wrapX;
    } cases[] = {{"bgScroller", 0, 69},
                 {"bgScrollerCloudConstant", 0, 69},
                 {"bgScrollerCloudTiled", -17, 33},
                 {"bgScrollerHills", 0, 40},
                 {"bgScrollerTerrain", -20, 20}};
    for (const auto& c : cases) {
        SceneryWorld w;
        auto& layer = w.object("layer", {0, 2, 30});
        const std::string kind = c.kind;
        float* speed = nullptr;
        if (kind == "bgScroller") speed = &layer.addComponent<bgScroller>().speed;
        if (kind == "bgScrollerCloudConstant") speed = &layer.addComponent<bgScrollerCloudConstant>().speed;
        if (kind == "bgScrollerCloudTiled") speed = &layer.addComponent<bgScrollerCloudTiled>().speed;
        if (kind == "bgScrollerHills") {
            auto& s = layer.addComponent<bgScrollerHills>();
            s.tileSizeX = 40;
            speed = &s.speed;
        }
        if (kind == "bgScrollerTerrain") {
            auto& s = layer.addComponent<bgScrollerTerrain>();
            s.tileSizeX = 40;
            speed = &s.speed;
        }
        *speed = 60;
        w.begin();
        int frames = 0;
        float last = 0;
        while (w.at(layer).x >= last && frames < 200) {
            last = w.at(layer).x;
            w.frame();
            ++frames;
        }
        // The frame that reaches the end (greater or equal) jumps back.
        EXPECT_LT(last, c.wrapX) << c.kind;
        EXPECT_GE(last, c.wrapX - 1.001f) << c.kind;
        EXPECT_NEAR(w.at(layer).x, c.startX + (last + 1 - c.wrapX), 1e-3)
            << c.kind << ": the start, and the way past the end";
        EXPECT_EQ(w.at(layer).y, 2) << c.kind;
    }
}

TEST(Scroller, TheSlideFollowsTheCameraAndTheJumpResetsEveryCoordinate) {
    SceneryWorld w;
    w.camera->transform().setEulerAngles({0, 0, 30}); // right-hand axis tilted upward
    auto& layer = w.object("bg", {0, 0, 14});
    auto& s = layer.addComponent<bgScroller>();
    s.speed = 60;
    w.begin();
    w.frame();
    EXPECT_NEAR(w.at(layer).x, std::cos(glm::radians(30.0f)), 1e-4);
    EXPECT_NEAR(w.at(layer).y, std::sin(glm::radians(30.0f)), 1e-4);
    w.run(2);
    EXPECT_LT(w.at(layer).x, 69);
    EXPECT_GT(w.at(layer).y, 0) << "it has jumped back to y 0 at least once and climbed again";
    EXPECT_LT(w.at(layer).y, 69 * 0.58f);
}

// How far a distance is from a whole number of 50-unit tiles.
float offTile(float distance) {
    const float r = std::fmod(std::abs(distance), 50.0f);
    return std::min(r, 50 - r);
}

TEST(Scroller, TheTilesOfALayerStayATileApartAndMoveEvenlyThroughTheirJumps) {
    // Three cloud tiles, as the scene lays them out, at the speeds of the ride. At 10 units a
    // second a tile's end falls exactly on a frame, where float sums decide the frame of the jump.
    for (float speed : {10.0f, 14.0f, 45.0f}) {
        SceneryWorld w;
        std::vector<platform::GameObject*> tiles;
        for (float x : {50.0f, 0.0f, -50.0f}) {
            auto& o = w.object("clouds", {x, 9, 30});
            o.addComponent<bgScrollerCloudTiled>().speed = speed;
            tiles.push_back(&o);
        }
        w.begin();
        w.frame();
        for (int i = 0; i < 60 * 120; ++i) {
            const float before = w.at(*tiles[0]).x;
            w.frame();
            const float step = std::fmod(w.at(*tiles[0]).x - before + 50, 50.0f);
            ASSERT_NEAR(step, speed / 60, 1e-3) << speed << " at frame " << i << ": no hitch";
            // Float sums at different places round differently: a hundredth of a unit in two
            // minutes is a quarter of a pixel where the clouds are.
            ASSERT_NEAR(offTile(w.at(*tiles[0]).x - w.at(*tiles[1]).x), 0, 0.01)
                << speed << " at frame " << i;
            ASSERT_NEAR(offTile(w.at(*tiles[1]).x - w.at(*tiles[2]).x), 0, 0.01)
                << speed << " at frame " << i;
        }
    }
}

TEST(Scroller, ANegativeSpeedMovesTheOtherWayAndNeverJumps) {
    SceneryWorld w;
    auto& layer = w.object("bg", {0, 0, 14});
    layer.addComponent<bgScroller>().speed = -15;
    w.begin();
    w.run(10);
    EXPECT_NEAR(w.at(layer).x, -150, 0.05);
}

TEST(Scroller, ATileOfNoWidthNeverJumps) {
    // The hills' and the terrain's tile comes from the scene; left at 0 (or below) the end of the
    // tile would be the start itself.
    for (float tile : {0.0f, -5.0f}) {
        SceneryWorld w;
        auto& layer = w.object("terrain", {0, 0, 4});
        auto& s = layer.addComponent<bgScrollerTerrain>();
        s.tileSizeX = tile;
        s.speed = 10;
        w.begin();
        w.run(3);
        EXPECT_NEAR(w.at(layer).x, 30, 0.01) << tile;
    }
}

TEST(Scroller, WithoutAMainCameraTheLayerStands) {
    SceneryWorld w;
    w.camera->setActive(false);
    auto& layer = w.object("bg", {1, 0, 14});
    layer.addComponent<bgScroller>();
    w.begin();
    w.run(1);
    EXPECT_EQ(w.at(layer).x, 1);
}

TEST(Scroller, RampsOfOneStrengthCancelAndCountFrames) {
    SceneryWorld w;
    auto& hills = w.object("bg", {0, 0, 14}).addComponent<bgScroller>();
    auto& clouds = w.object("clouds", {0, 0, 30}).addComponent<bgScrollerCloudTiled>();
    auto& runner = w.object("director", {0, 0, 0});
    w.begin();

    startOn(runner, hills.speedUp());
    startOn(runner, clouds.speedUp());
    EXPECT_FLOAT_EQ(hills.speed, 15.1f) << "the first step at once";
    w.run(149 / 60.0);
    EXPECT_NEAR(hills.speed, 30, 1e-3) << "the 150th step";
    w.run(1);
    EXPECT_NEAR(hills.speed, 30, 1e-3) << "and no more";
    EXPECT_NEAR(clouds.speed, 12, 1e-3);

    startOn(runner, hills.slowDown());
    startOn(runner, clouds.slowDown());
    w.run(4);
    EXPECT_NEAR(hills.speed, 15, 1e-3);
    EXPECT_NEAR(clouds.speed, 10, 1e-3);

    startOn(runner, hills.speedUp2x());
    startOn(runner, clouds.speedUp2x());
    w.run(6);
    EXPECT_NEAR(hills.speed, 45, 1e-3);
    EXPECT_NEAR(clouds.speed, 14, 1e-3);
    startOn(runner, hills.slowDown2x());
    startOn(runner, clouds.slowDown2x());
    w.run(6);
    EXPECT_NEAR(hills.speed, 15, 1e-3);
    EXPECT_NEAR(clouds.speed, 10, 1e-3);

    // Different strengths do not cancel.
    startOn(runner, hills.speedUp());
    startOn(runner, hills.slowDown2x());
    w.run(6);
    EXPECT_NEAR(hills.speed, 0, 1e-3);
}

TEST(Scroller, OverlappingRampsAddUpAndRunInFramesOfNoTime) {
    SceneryWorld w;
    auto& layer = w.object("terrain", {0, 0, 4});
    auto& s = layer.addComponent<bgScrollerTerrain>();
    s.tileSizeX = 50;
    auto& runner = w.object("director", {0, 0, 0});
    w.begin();
    startOn(runner, s.speedUp());
    startOn(runner, s.speedUp());
    EXPECT_NEAR(s.speed, 10.2f, 1e-5);
    w.frame(0);
    EXPECT_NEAR(s.speed, 10.4f, 1e-5) << "a frame of no time still ramps";
    EXPECT_EQ(w.at(layer).x, 0) << "but moves nothing";
    w.run(3);
    EXPECT_NEAR(s.speed, 40, 1e-3);
}

} // namespace
