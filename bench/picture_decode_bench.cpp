// Decoding the packaged pictures, as the window does for its first frame and for the pictures
// it prepares ahead: every PNG of the built assets, through each of the two decoders
// (render/picture_decode.h). The counter is the pictures' decoded bytes per second.
#include "platform/render/picture_decode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::vector<std::uint8_t>> packagedPictures() {
    std::vector<fs::path> paths;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(TRAINSPIN_BINARY_DIR) / "assets/Textures", ec))
        if (e.path().extension() == ".png") paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::vector<std::uint8_t>> files;
    for (const auto& p : paths) {
        std::ifstream in(p, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

template <bool (*Decode)(std::span<const std::uint8_t>, std::vector<std::uint8_t>&, int&, int&, int)>
void decodeAll(benchmark::State& state) {
    const auto files = packagedPictures();
    if (files.empty()) {
        state.SkipWithError("no built pictures (configure with the assets)");
        return;
    }
    std::vector<std::uint8_t> out;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& f : files) {
            int w = 0, h = 0;
            if (!Decode(f, out, w, h, 4096)) {
                state.SkipWithError("a picture does not decode");
                return;
            }
            bytes += out.size();
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(std::int64_t(bytes));
}

void BM_DecodePackagedPicturesStb(benchmark::State& state) {
    decodeAll<platform::decodeWithStb>(state);
}
BENCHMARK(BM_DecodePackagedPicturesStb)->Unit(benchmark::kMillisecond);

void BM_DecodePackagedPicturesSpng(benchmark::State& state) {
    if (!platform::builtWithSpng()) {
        state.SkipWithError("built without libspng");
        return;
    }
    decodeAll<platform::decodePngWithSpng>(state);
}
BENCHMARK(BM_DecodePackagedPicturesSpng)->Unit(benchmark::kMillisecond);

} // namespace
