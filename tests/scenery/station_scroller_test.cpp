// The stations: the passing one cycling its colours by the clock and running out after a
// selection, the arriving one gliding in and away.
#include "scenery_world.h"

#include "platform/render/mesh_renderer.h"
#include "scenery/stationScroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct stationScrollerProbe {
    static int next(const stationScroller& s) { return s.m_nextStation; }
    static int selected(const stationScroller& s) { return s.m_selectedStionId; }
};

namespace {

class Stations : public SceneryWorld {
  public:
    explicit Stations(int colours = 4) {
        for (int i = 0; i < colours; ++i) {
            auto m = std::make_shared<platform::Material>();
            m->name = "station " + std::to_string(i);
            materials.push_back(m);
        }
        passingObj = &object("RedStation", {-14, -2, -1});
        passingRenderer = &passingObj->addComponent<platform::MeshRenderer>();
        passingRenderer->setEnabled(false);
        passing = make(*passingObj, 40);
        arrivingObj = &object("RedStationSpawn", {-30, -2, -1});
        arrivingRenderer = &arrivingObj->addComponent<platform::MeshRenderer>();
        arriving = make(*arrivingObj, 40);
        runner = &object("spinCylinder", {0, 0, 0}).addComponent<platform::Component>();
        begin();
        frame();
    }
    stationScroller* make(platform::GameObject& o, float tile) {
        auto& s = o.addComponent<stationScroller>();
        s.stationColors = materials;
        s.tileSizeX = tile;
        return &s;
    }
    int shown(const platform::MeshRenderer* r) const {
        for (size_t i = 0; i < materials.size(); ++i)
            if (r->sharedMaterial() == materials[i]) return int(i);
        return -1;
    }

    std::vector<std::shared_ptr<platform::Material>> materials;
    platform::GameObject *passingObj = nullptr, *arrivingObj = nullptr;
    platform::MeshRenderer *passingRenderer = nullptr, *arrivingRenderer = nullptr;
    stationScroller *passing = nullptr, *arriving = nullptr;
    platform::Component* runner = nullptr;
};

TEST(Station, ThePassingStationCyclesItsColoursOnceAPass) {
    Stations w;
    EXPECT_EQ(w.shown(w.passingRenderer), 3) << "yellow from the start";
    w.passing->startScrolling();
    EXPECT_TRUE(w.passingRenderer->enabled());
    // At 20 units a second over a pass of 40 the station wraps on every even second of the clock.
    std::vector<int> colours;
    std::vector<double> wraps;
    float lastX = w.at(*w.passingObj).x;
    while (w.world.time().time < 8.5) {
        w.frame();
        const float x = w.at(*w.passingObj).x;
        EXPECT_GE(x, -14 - 1e-4f);
        EXPECT_LE(x, 26 + 1e-4f);
        if (x < lastX) {
            colours.push_back(w.shown(w.passingRenderer));
            wraps.push_back(w.world.time().time);
        }
        lastX = x;
    }
    EXPECT_EQ(colours, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(wraps.size(), 4u);
    for (size_t i = 1; i < wraps.size(); ++i)
        EXPECT_NEAR(wraps[i] - wraps[i - 1], 2.0, 1 / 30.0);
}

TEST(Station, ATapSelectsTheColourShownAndItArrives) {
    // Never wrapped: yellow is shown and selected. After three wraps (red shown): red.
    for (int wrapsBefore : {0, 2}) {
        Stations w;
        w.passing->startScrolling();
        int wraps = 0;
        float lastX = w.at(*w.passingObj).x;
        while (wraps < wrapsBefore) {
            w.frame();
            wraps += w.at(*w.passingObj).x < lastX;
            lastX = w.at(*w.passingObj).x;
        }
        const int shown = w.shown(w.passingRenderer);
        w.runner->startRoutine(w.passing->clickedMovingStation());
        EXPECT_EQ(stationScrollerProbe::selected(*w.passing), shown);
        EXPECT_EQ(shown, wrapsBefore == 0 ? 3 : 1);

        w.run(5.85);
        EXPECT_EQ(w.at(*w.arrivingObj).x, -30) << "not yet";
        w.run(0.1);
        EXPECT_NEAR(w.at(*w.arrivingObj).x, -20, 1.5) << "placed at -20 and on its way in";
        EXPECT_EQ(w.shown(w.arrivingRenderer), shown);
        w.run(3.5);
        EXPECT_EQ(w.at(*w.arrivingObj), (platform::Vec3{0, -2, -1}));
        w.arriving->stationMoveAway();
        w.run(4);
        EXPECT_EQ(w.at(*w.arrivingObj), (platform::Vec3{15, -2, -1}));
    }
}

TEST(Station, ASelectedPassingStationRunsOutItsPassThenHidesAndStops) {
    // Frames of 0.03 s, so that the wrap frame lands past the end of the pass, as it mostly does.
    Stations w;
    w.passing->startScrolling();
    w.run(0.5, 0.03f);
    w.runner->startRoutine(w.passing->clickedMovingStation());
    w.run(1.4, 0.03f);
    EXPECT_TRUE(w.passingRenderer->enabled()) << "still on its pass";
    w.run(0.2, 0.03f);
    EXPECT_FALSE(w.passingRenderer->enabled());
    EXPECT_EQ(w.passing->scrollSpeed, 0);
    // The wrap frame applied green and the next frame, hidden, advances once more.
    EXPECT_EQ(w.shown(w.passingRenderer), 1);
    EXPECT_EQ(stationScrollerProbe::next(*w.passing), 2);
    w.run(3);
    EXPECT_EQ(w.at(*w.passingObj), (platform::Vec3{-14, -2, -1}));
    EXPECT_EQ(stationScrollerProbe::next(*w.passing), 2);

    // Started again: shown, no selection, cycling on from blue.
    w.passing->startScrolling();
    EXPECT_TRUE(w.passingRenderer->enabled());
    EXPECT_EQ(stationScrollerProbe::selected(*w.passing), -1);
    float lastX = w.at(*w.passingObj).x;
    while (w.at(*w.passingObj).x >= lastX) {
        lastX = w.at(*w.passingObj).x;
        w.frame();
    }
    EXPECT_EQ(w.shown(w.passingRenderer), 2);
}

TEST(Station, SpawningColoursOnlyTheArrivingStation) {
    Stations w;
    w.arriving->stationWait();
    w.frame();
    EXPECT_EQ(w.at(*w.arrivingObj).x, -30) << "nothing selected: it stays";
    w.arriving->spawnStation(2);
    EXPECT_EQ(w.at(*w.arrivingObj), (platform::Vec3{-20, -2, -1}));
    EXPECT_EQ(w.shown(w.arrivingRenderer), 2);
    EXPECT_EQ(w.shown(w.passingRenderer), 3);
    EXPECT_EQ(stationScrollerProbe::selected(*w.passing), -1);
}

TEST(Station, AColourTheListLacksKeepsTheStationsColourWithOneLogLine) {
    // Two colours only: yellow is missing at creation, blue at the third wrap, and an arrival in
    // a colour past the list keeps its colour but still glides in.
    Stations w(2);
    EXPECT_EQ(w.shown(w.passingRenderer), -1);
    const size_t atStart = w.world.log().lines().size();
    EXPECT_EQ(atStart, 2u) << "one line for each station's yellow";
    w.passing->startScrolling();
    w.run(5.1); // wraps at 2 s (green) and 4 s (red)
    EXPECT_EQ(w.shown(w.passingRenderer), 1);
    EXPECT_EQ(w.world.log().lines().size(), atStart);
    w.run(2);
    EXPECT_EQ(w.shown(w.passingRenderer), 1) << "no blue: red stays";
    EXPECT_EQ(w.world.log().lines().size(), atStart + 1);

    w.arriving->spawnStation(7);
    EXPECT_EQ(w.at(*w.arrivingObj), (platform::Vec3{-20, -2, -1}));
    EXPECT_EQ(w.shown(w.arrivingRenderer), -1);
    EXPECT_EQ(w.world.log().lines().size(), atStart + 2);
}

TEST(Station, APassOfNoLengthDoesNotMove) {
    Stations w;
    w.passing->tileSizeX = 0;
    w.passing->startScrolling();
    w.run(3);
    EXPECT_EQ(w.at(*w.passingObj), (platform::Vec3{-14, -2, -1}));
    EXPECT_EQ(w.shown(w.passingRenderer), 3);
}

} // namespace
