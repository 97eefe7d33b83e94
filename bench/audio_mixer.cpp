// Mixing 32 sources x 1,024 frames of 16-bit clips (target: at most 100 us a block).
#include "platform/audio/mixer.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// A noise clip of 16-bit samples, mono (as the game's files are) or stereo.
platform::AudioClipPtr noiseClip(std::uint32_t seed, std::size_t frames, int channels) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(-1000, 1000);
    std::vector<std::int16_t> s(frames * std::size_t(channels));
    for (std::int16_t& v : s)
        v = std::int16_t(d(rng));
    return std::make_shared<const platform::AudioClip>("noise", std::move(s), channels);
}

// 32 looping noise sources; clips of different lengths, so voices wrap at different points.
std::vector<platform::Mixer::SourceId> playThirtyTwoLoops(platform::Mixer& mixer, int channels = 1) {
    std::vector<platform::Mixer::SourceId> sources;
    for (int i = 0; i < 32; ++i) {
        sources.push_back(mixer.createSource());
        mixer.play(sources.back(), noiseClip(std::uint32_t(i), 48000 + 997 * std::size_t(i), channels), 0.5f,
                   true);
    }
    return sources;
}

// 32 looping sources, steady volumes: the common case.
// Renders blocks of 1024 frames from 32 looping sources of CHANNELS channels at steady volumes.
void mixSteadyLoops(benchmark::State& state, int channels) {
    platform::Mixer mixer;
    playThirtyTwoLoops(mixer, channels);
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 32 * 1024);
}

void BM_Mix32Sources1024Frames(benchmark::State& state) {
    mixSteadyLoops(state, 1);
}
BENCHMARK(BM_Mix32Sources1024Frames)->Unit(benchmark::kMicrosecond);

// The same with stereo clips.
void BM_Mix32StereoSources1024Frames(benchmark::State& state) {
    mixSteadyLoops(state, 2);
}
BENCHMARK(BM_Mix32StereoSources1024Frames)->Unit(benchmark::kMicrosecond);

// The same with every source's volume changing each block (fades in progress: ramped gains).
void BM_Mix32Sources1024FramesFading(benchmark::State& state) {
    platform::Mixer mixer;
    const auto sources = playThirtyTwoLoops(mixer);
    std::vector<float> out(2 * 1024);
    float v = 0.0f;
    for (auto _ : state) {
        v = v > 0.99f ? 0.0f : v + 0.01f;
        for (auto s : sources)
            mixer.setVolume(s, v);
        mixer.render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 32 * 1024);
}
BENCHMARK(BM_Mix32Sources1024FramesFading)->Unit(benchmark::kMicrosecond);

} // namespace
