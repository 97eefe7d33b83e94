// The scenery's per-frame work: a frame of a world with a main camera and N scrolling layers
// (the game has nine) while every layer ramps its speed, as in the full-speed ride. The work
// is constant per layer: one translation, one position read, at most one write.
#include "platform/render/camera.h"
#include "platform/world.h"
#include "scenery/bgScroller.h"
#include "scenery/bgScrollerCloudTiled.h"
#include "scenery/bgScrollerTerrain.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SceneryFrame(benchmark::State& state) {
    platform::World world;
    platform::World::Current scope(world);
    world.log().setEcho(nullptr);
    auto& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<platform::Camera>();
    auto& director = world.createObject("spinCylinder").addComponent<platform::Component>();
    const int layers = static_cast<int>(state.range(0));
    for (int i = 0; i < layers; ++i) {
        auto& o = world.createObject("layer");
        o.transform().setPosition({float(i % 7) * 10, 0, 10});
        switch (i % 3) {
        case 0:
            o.addComponent<bgScroller>();
            break;
        case 1:
            o.addComponent<bgScrollerCloudTiled>();
            break;
        default:
            o.addComponent<bgScrollerTerrain>().tileSizeX = 50;
            break;
        }
    }
    world.begin();
    world.step(1 / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 600 == 0) // a speed-up and a slow-down, over and over
            world.forEachOfType<bgScroller>([&](bgScroller& s) {
                director.startRoutine(s.speedUp2x());
                director.startRoutine(s.slowDown2x());
            });
        world.step(1 / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * layers);
}

} // namespace

BENCHMARK(BM_SceneryFrame)->Arg(9)->Arg(90);
