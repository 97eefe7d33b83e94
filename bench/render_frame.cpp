// Drawing the game: one frame of the packaged scene at 1280 x 720 on the offscreen renderer
// (world step, draw list, GL drawing, waiting for the GPU), beside its floor, a frame that only
// clears the same framebuffer through the same renderer (target: the game frame at most 3 x the
// clear-only one, on all cores and on two: taskset -c 0,1 build/trainspin_bench
// --benchmark_filter=Offscreen), and the draw list alone (CPU). Run with the built assets for
// the real pictures.
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/render/view.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

const fs::path kScene = fs::path(TRAINSPIN_SOURCE_DIR) / "content/scene/trainspin.json";
const fs::path kAssets = fs::path(TRAINSPIN_BINARY_DIR) / "assets";

std::unique_ptr<platform::World> gameWorld() {
    auto world = std::make_unique<platform::World>();
    world->log().setEcho(nullptr);
    world->assets().setRoot(kAssets);
    world->input().setScreenSize(1280, 720);
    platform::loadScene(*world, kScene);
    world->begin();
    return world;
}

void BM_GameFrameOffscreen1280x720(benchmark::State& state) {
    auto world = gameWorld();
    platform::World::Current scope(*world);
    platform::sdl::OffscreenRenderer shots;
    std::string why;
    if (!shots.init(&why)) {
        state.SkipWithError(("no OpenGL ES: " + why).c_str());
        return;
    }
    // The first frame uploads the textures; time the frames after it.
    world->step(1 / 60.f);
    shots.render(*world, 1280, 720);
    for (auto _ : state) {
        world->step(1 / 60.f);
        if (!shots.render(*world, 1280, 720, &why)) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    state.counters["drawCalls"] = shots.renderer()->stats().drawCalls;
}
BENCHMARK(BM_GameFrameOffscreen1280x720)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The floor: an empty world's frame, which clears the colour buffer (the target has no depth
// buffer, like the window) and draws nothing.
void BM_ClearFrameOffscreen1280x720(benchmark::State& state) {
    platform::World world;
    platform::World::Current scope(world);
    world.log().setEcho(nullptr);
    world.input().setScreenSize(1280, 720);
    world.begin();
    platform::sdl::OffscreenRenderer shots;
    std::string why;
    if (!shots.init(&why)) {
        state.SkipWithError(("no OpenGL ES: " + why).c_str());
        return;
    }
    shots.render(world, 1280, 720);
    for (auto _ : state) {
        world.step(1 / 60.f);
        if (!shots.render(world, 1280, 720, &why)) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    state.counters["drawCalls"] = shots.renderer()->stats().drawCalls;
}
BENCHMARK(BM_ClearFrameOffscreen1280x720)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_GameDrawList(benchmark::State& state) {
    auto world = gameWorld();
    platform::World::Current scope(*world);
    platform::DrawList list;
    const platform::View view = platform::mainView(*world, {1280, 720});
    for (auto _ : state) {
        platform::buildDrawList(*world, view, list);
        benchmark::DoNotOptimize(list.opaque.data());
    }
    state.counters["items"] = double(list.opaque.size() + list.transparent.size() + list.ui.size());
}
BENCHMARK(BM_GameDrawList)->Unit(benchmark::kMicrosecond);

} // namespace
