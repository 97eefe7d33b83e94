// The scene file and the headless runner: loading the game scene (target: at most 20 ms), and
// a 10-minute headless run of it without input, 36,000 frames at 60 fps, as
// `trainspin --headless --until 600` plays it (target: at most 0.5 s); and the same with the
// trace written to a file while a script taps start and spins the wheel every 8 s (target:
// under 1 s).
#include "app/app.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kScene = fs::path(TRAINSPIN_SOURCE_DIR) / "content/scene/trainspin.json";
const fs::path kAssets = fs::path(TRAINSPIN_BINARY_DIR) / "assets";

// With the built assets: every texture the scene names is decoded (PNG), which is most of it.
// Without them (range 0): the loader's own work, parsing and building objects and components.
void BM_LoadGameScene(benchmark::State& state) {
    const bool withAssets = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<platform::World>();
        world->log().setEcho(nullptr);
        if (withAssets) world->assets().setRoot(kAssets);
        state.ResumeTiming();
        auto info = platform::loadScene(*world, kScene);
        benchmark::DoNotOptimize(info);
        state.PauseTiming(); // the world's teardown is not part of the load
        world.reset();
        state.ResumeTiming();
    }
}

void headlessTenMinutes(benchmark::State& state, bool traced) {
    const std::string stem = "trainspin-bench-" + std::to_string(::getpid());
    const fs::path settings = fs::temp_directory_path() / (stem + ".ini");
    const fs::path trace = fs::temp_directory_path() / (stem + ".jsonl");
    const fs::path input = fs::temp_directory_path() / (stem + ".input");
    std::vector<std::string> args = {"--headless",     "--until",       "600",
                                     "--scene",        kScene.string(), "--assets",
                                     kAssets.string(), "--settings",    settings.string()};
    if (traced) {
        std::FILE* in = std::fopen(input.c_str(), "w");
        std::fputs("1 tap @button_start_inside\n", in);
        for (int t = 18; t < 600; t += 8)
            std::fprintf(in, "%d swipe @spinCylinder+120,-80 0 220 0.2\n", t);
        std::fclose(in);
        args.insert(args.end(), {"--trace", trace.string(), "--input", input.string()});
    }
    // A returning player: the language is already stored, so the run writes no settings file
    // (a first launch syncs one to disk, which would time the disk).
    std::FILE* f = std::fopen(settings.c_str(), "w");
    std::fputs("vormelsi=0\n", f);
    std::fclose(f);
    for (auto _ : state) {
        // The game's log lines go to stdout; keep them out of the report.
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        const int status = app::run(args, fs::path(TRAINSPIN_BINARY_DIR) / "trainspin");
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        ::close(null);
        if (status != 0) state.SkipWithError("the run failed");
    }
    if (traced) state.counters["trace_bytes"] = static_cast<double>(fs::file_size(trace));
    fs::remove(settings);
    fs::remove(trace);
    fs::remove(input);
}

void BM_HeadlessTenMinutes(benchmark::State& state) {
    headlessTenMinutes(state, false);
}
void BM_HeadlessTenMinutesTraced(benchmark::State& state) {
    headlessTenMinutes(state, true);
}

} // namespace

BENCHMARK(BM_LoadGameScene)->ArgName("assets")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeadlessTenMinutesTraced)->Unit(benchmark::kMillisecond)->Iterations(3);
