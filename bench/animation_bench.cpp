// Animation benchmark: one frame of 200 players, each blending two looping clips of three
// curves (the player's object and two children) in a cross-fade that never settles, with the
// allocations per frame (expected: none).
#include "platform/animation/animation_player.h"
#include "platform/animation/animation_system.h"
#include "platform/world.h"

#include <benchmark/benchmark.h>

namespace benchalloc {
std::size_t count(); // tween_bench.cpp counts the binary's allocations
} // namespace benchalloc

namespace {

using namespace platform;

AnimationClip waveClip(std::string name, float amount) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = 1.5f;
    c.wrapMode = WrapMode::Loop;
    c.curves.push_back(
        {.path = "", .position = {{0, {0, 0, 0}}, {0.75f, {amount, 0, 0}}, {1.5f, {0, 0, 0}}}});
    c.curves.push_back({.path = "hand", .eulerRotation = {{0, {0, 0, 0}}, {1.5f, {0, 0, 360 * amount}}}});
    c.curves.push_back({.path = "hand/finger", .scale = {{0, {1, 1, 1}}, {1.5f, {amount, amount, amount}}}});
    c.events.push_back({.time = 0.5f, .function = "nobodyListens"});
    return c;
}

void BM_AnimationFrame200Players(benchmark::State& state) {
    World world;
    World::Current scope(world);
    world.log().setEcho(nullptr);
    std::vector<AnimationPlayer*> players;
    for (int i = 0; i < 200; ++i) {
        GameObject& pivot = world.createObject("pivot");
        GameObject& hand = world.createObject("hand", &pivot);
        world.createObject("finger", &hand);
        auto& p = pivot.addComponent<AnimationPlayer>();
        p.addClip(waveClip("a", 1));
        p.addClip(waveClip("b", 2));
        players.push_back(&p);
    }
    world.begin();
    for (AnimationPlayer* p : players)
        p->play("a");
    int frame = 0;
    const auto step = [&] {
        // Keep every player in a cross-fade: a new one starts before the last one is over.
        if (frame++ % 12 == 0)
            for (AnimationPlayer* p : players)
                p->crossFade(frame % 24 == 1 ? "b" : "a");
        world.time().time += 1.0 / 60;
        world.animation().advance(1.0f / 60);
    };
    for (int i = 0; i < 96; ++i)
        step(); // warm-up: each clip has found its targets and fired its event (said once) once
    const std::size_t before = benchalloc::count();
    for (auto _ : state)
        step();
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(benchalloc::count() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_AnimationFrame200Players)->Unit(benchmark::kMicrosecond);

} // namespace
