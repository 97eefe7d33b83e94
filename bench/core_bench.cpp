// Engine core costs: resuming a waiting routine, a call by name, and one frame of a scene of
// 1,000 objects with one trivial component each, all active or most of them not.
#include "platform/component.h"
#include "platform/world.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

struct Counter : Component {
    long n = 0;
    void update() override { ++n; }
    void bump() { ++n; }
    void bumpBy(float v) { n += static_cast<long>(v); }
    void a() {}
    void b() {}
    void c() {}
    std::span<const Callable> callables() const override {
        static const Callable table[] = {method<&Counter::a>("cf_idle"), method<&Counter::b>("cf_returnIdle"),
                                         method<&Counter::c>("bodyRotateDiagR"),
                                         method<&Counter::bumpBy>("speedTween"),
                                         method<&Counter::bump>("determineRotation")};
        return table;
    }
    Routine everyFrame() {
        for (;;)
            co_await nextFrame();
    }
};

// Each iteration is one frame in which every one of `routines` waiting routines resumes.
void BM_ResumeWaitingRoutine(benchmark::State& state) {
    World w;
    auto& c = w.createObject("director").addComponent<Counter>();
    c.setEnabled(false); // only the routines run
    w.begin();
    const int routines = static_cast<int>(state.range(0));
    for (int i = 0; i < routines; ++i)
        c.startRoutine(c.everyFrame());
    for (auto _ : state)
        w.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * routines);
}
BENCHMARK(BM_ResumeWaitingRoutine)->Arg(1000);

void BM_CallByName(benchmark::State& state) {
    World w;
    auto& o = w.createObject("spinCylinder");
    auto& c = o.addComponent<Counter>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.call("determineRotation"));
    }
}
BENCHMARK(BM_CallByName);

void BM_SendMessageWithFloat(benchmark::State& state) {
    World w;
    auto& o = w.createObject("soundHandler");
    o.addComponent<Counter>();
    for (auto _ : state)
        benchmark::DoNotOptimize(o.sendMessage("speedTween", 0.5f));
}
BENCHMARK(BM_SendMessageWithFloat);

void BM_FrameOf1000Objects(benchmark::State& state) {
    World w;
    for (int i = 0; i < 1000; ++i)
        w.createObject("obj" + std::to_string(i)).addComponent<Counter>();
    w.begin();
    w.step(1.0f / 60);
    for (auto _ : state)
        w.step(1.0f / 60);
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

// The same scene with 900 of the objects inactive, as most of a loaded scene is at any time:
// their components wait to start, and a frame in which nothing changes passes them by.
void BM_FrameOf1000ObjectsMostInactive(benchmark::State& state) {
    World w;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = w.createObject("obj" + std::to_string(i));
        o.addComponent<Counter>();
        if (i % 10 != 0) o.setActive(false);
    }
    w.begin();
    w.step(1.0f / 60);
    for (auto _ : state)
        w.step(1.0f / 60);
}
BENCHMARK(BM_FrameOf1000ObjectsMostInactive)->Unit(benchmark::kMicrosecond);

} // namespace
