// Ray casts into a scene of 100 colliders: the pointer ray the director casts every press; and
// the fixed step's trigger entries with a third of them turning, as the wheel's do.
#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/world.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace platform;

namespace {

// 100 colliders of the three shapes on a 10 x 10 grid, a third of them under a turned parent.
void fill(World& world) {
    GameObject& parent = world.createObject("parent");
    parent.transform().setEulerAngles({0, 0, 30});
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "c%d", i);
        GameObject& o = world.createObject(name, i % 3 == 0 ? &parent : nullptr);
        o.transform().setLocalPosition({float(i % 10) * 3 - 15, float(i / 10) * 3 - 15, float(i % 7)});
        o.transform().setLocalEulerAngles({0, float(i * 11), float(i * 7)});
        switch (i % 3) {
        case 0:
            o.addComponent<BoxCollider>();
            break;
        case 1:
            o.addComponent<SphereCollider>();
            break;
        default:
            o.addComponent<CylinderCollider>().radius = 1;
            break;
        }
    }
    world.begin();
}

void BM_RaycastHundredColliders(benchmark::State& state) {
    World world;
    fill(world);
    RaycastHit hit;
    int n = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const float x = float(n++ % 30) - 15;
        const bool got = world.physics().raycast({{x, 0.5f, -20}, {0, 0, 1}}, 100, hit);
        hits += got;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_RaycastHundredColliders);

// One fixed step of 100 colliders and a box trigger among them while the parent of a third of
// them turns a little at every step.
void BM_TriggerStepTurningParent(benchmark::State& state) {
    World world;
    GameObject& pointer = world.createObject("pointer");
    auto& trigger = pointer.addComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {8, 8, 8};
    fill(world);
    Transform& parent = world.findAny("parent")->transform();
    float angle = 30;
    for (auto _ : state) {
        angle += 0.5f;
        parent.setEulerAngles({0, 0, angle});
        world.physics().fixedStep(0.02f);
    }
}
BENCHMARK(BM_TriggerStepTurningParent)->Unit(benchmark::kMicrosecond);

} // namespace
