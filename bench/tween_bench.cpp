// Tween benchmarks: one frame of 10,000 running position tweens, beside its floor, a plain loop
// over an array of the same moves (target: the tweens at most 2 x the plain loop), and
// a start-to-completion cycle that must allocate nothing once the pool is warm. Allocations
// are counted by replacing the global operator new in this binary (benchalloc::count()).
#include "platform/component.h"
#include "platform/tween/ease.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<std::size_t> g_allocations{0};
} // namespace

namespace benchalloc {
// Allocations made so far by this binary (also read by the animation benchmark).
std::size_t count() {
    return g_allocations.load(std::memory_order_relaxed);
}
} // namespace benchalloc

// Out of line, so that the compiler does not pair an inlined malloc with a delete.
[[gnu::noinline]] void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
    return ::operator new(n);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform;

class Finish : public Component {
  public:
    int done = 0;
    void determineRotation() { ++done; }
    std::span<const Callable> callables() const override {
        static const Callable table[] = {method<&Finish::determineRotation>("determineRotation")};
        return table;
    }
};

// Moves the game clock on by one frame and steps the tweens alone, as the world's frame does
// at its step 7.
void frame(World& world, float dt) {
    world.time().time += dt;
    world.tweens().advance(dt);
}

void BM_TweenFrame10000Positions(benchmark::State& state) {
    World world;
    World::Current scope(world);
    world.log().setEcho(nullptr);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 10000; ++i) {
        GameObject& o = world.createObject("layer");
        o.transform().setLocalPosition({float(i), 0, 0});
        world.tweens().moveTo(o, {0, float(i), 1}, {.time = 1e6f, .ease = Ease::CubicOut});
    }
    for (auto _ : state)
        frame(world, 1.0f / 60);
    if (world.tweens().running() != 10000) state.SkipWithError("tweens ended early");
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TweenFrame10000Positions)->Unit(benchmark::kMicrosecond);

// The floor: the same 10,000 moves (start, target, start time, length, cubic ease-out) as a
// plain array stepped by one loop that writes a plain array of positions.
void BM_PlainArrayMoves10000(benchmark::State& state) {
    struct Move {
        Vec3 from, to;
        double start, length;
    };
    std::vector<Move> moves;
    std::vector<Vec3> positions(10000);
    for (int i = 0; i < 10000; ++i)
        moves.push_back({{float(i), 0, 0}, {0, float(i), 1}, 0.0, 1e6});
    double clock = 0;
    for (auto _ : state) {
        clock += 1.0 / 60;
        for (size_t i = 0; i < moves.size(); ++i) {
            const Move& m = moves[i];
            const double t = std::clamp((clock - m.start) / m.length, 0.0, 1.0);
            const float f = float(evaluate(Ease::CubicOut, t));
            positions[i] = m.from + (m.to - m.from) * f;
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PlainArrayMoves10000)->Unit(benchmark::kMicrosecond);

void BM_TweenStartToCompletion(benchmark::State& state) {
    World world;
    World::Current scope(world);
    world.log().setEcho(nullptr);
    GameObject& wheel = world.createObject("spinCylinder");
    auto& finish = wheel.addComponent<Finish>();
    world.begin();
    const auto cycle = [&] {
        world.tweens().rotateBy(wheel, {0, 0, 3620},
                                {.time = 0.05f, .ease = Ease::CubicOut, .onComplete = "determineRotation"});
        world.tweens().moveTo(wheel, {1, 0, 0}, {.time = 0.03f});
        world.tweens().value(wheel, 0, 1, {.time = 0.04f, .onUpdate = "determineRotation"});
        while (world.tweens().running() > 0)
            frame(world, 1.0f / 60);
    };
    for (int i = 0; i < 4; ++i)
        cycle(); // warm-up: the pool grows to what one cycle needs
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = g_allocations.load(std::memory_order_relaxed);
        cycle();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocations_per_cycle"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (allocations != 0) state.SkipWithError("a warm start-to-completion cycle allocated");
    benchmark::DoNotOptimize(finish.done);
}
BENCHMARK(BM_TweenStartToCompletion)->Unit(benchmark::kMicrosecond);

} // namespace
