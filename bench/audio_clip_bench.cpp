// Loading sound from the built assets, as the game does when a clip is first needed: one
// language's 21 voice lines (the conductor loads each when it is first spoken) and the six
// sounds the scene names. Each iteration starts with an empty clip cache, so every file is read
// and decoded.
#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/mixer.h"
#include "platform/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(TRAINSPIN_BINARY_DIR) / "assets";

// The asset paths (without extension) of the sounds in one folder of the assets.
std::vector<std::string> clipsIn(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kAssets / folder, ec))
        if (e.path().extension() == ".wav") paths.push_back(folder + "/" + e.path().stem().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

void loadAll(benchmark::State& state, const std::string& folder) {
    const auto paths = clipsIn(folder);
    if (paths.empty()) {
        state.SkipWithError("no built sounds (configure with the assets)");
        return;
    }
    platform::World world;
    world.log().setEcho(nullptr);
    world.assets().setRoot(kAssets);
    std::size_t bytes = 0;
    for (auto _ : state) {
        world.mixer().clipCache().clear();
        for (const auto& p : paths)
            benchmark::DoNotOptimize(platform::loadAudioClip(world, p));
        bytes = world.mixer().clipCache().bytes();
    }
    state.counters["clips"] = double(paths.size());
    state.counters["held_MiB"] = double(bytes) / (1 << 20);
}

void BM_LoadVoiceLinesOfALanguage(benchmark::State& state) {
    loadAll(state, "audio/ENG");
}
BENCHMARK(BM_LoadVoiceLinesOfALanguage)->Unit(benchmark::kMillisecond);

void BM_LoadSceneSounds(benchmark::State& state) {
    loadAll(state, "audio/sfx");
}
BENCHMARK(BM_LoadSceneSounds)->Unit(benchmark::kMillisecond);

} // namespace
