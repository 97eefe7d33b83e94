/*
 * Steps a world with one particle system in it and checks how many particles are alive, how they
 * change with age and that equal seeds repeat them. It also feeds in a negative pool size, a time
 * that is not a number and rates near the top of float, where the count must stay within the pool.
 */
#include "platform/render/particle_system.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// At 10 births a second and a lifetime of 1 second about 10 would be alive, so the pool of 8 is
// what limits a long run.
struct Sparkles : ::testing::Test {
    World world;
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        ps = &world.createObject("PSlappustar").addComponent<ParticleSystem>();
        ps->rate = 10;
        ps->lifetime = 1;
        ps->maxParticles = 8;
        world.begin();
    }
    // The small margin keeps rounding in the summed time from adding a step: half a second at 0.05
    // is 10 steps.
    void run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            world.step(dt);
    }
};

TEST_F(Sparkles, EmissionOnAndOff) {
    ps->setEmission(false);
    EXPECT_FALSE(ps->emissionEnabled());
    run(1);
    EXPECT_EQ(ps->aliveCount(), 0) << "off: nothing is born";

    ps->setEmission(true);
    run(0.5f);
    EXPECT_EQ(ps->aliveCount(), 5) << "10 per second for half a second";
    run(2);
    EXPECT_EQ(ps->aliveCount(), 8) << "the pool caps the count";

    ps->setEmission(false);
    world.step(0.05f);
    EXPECT_GT(ps->aliveCount(), 0) << "those alive fly on";
    run(1.1f);
    EXPECT_EQ(ps->aliveCount(), 0) << "and die at the end of their lifetime";
}

TEST_F(Sparkles, ParticlesMoveFadeAndShrink) {
    // With emission off, the one particle emitted by hand stays the only one.
    ps->setEmission(false);
    ps->speed = 2;
    ps->emit(1);
    ASSERT_EQ(ps->aliveCount(), 1);
    // A copy, because the step below moves the particle in the pool and the test compares it with
    // its state at birth.
    const auto born = ps->particles()[0];
    EXPECT_EQ(ps->colorOf(born), ps->startColor);
    EXPECT_FLOAT_EQ(ps->sizeOf(born), ps->size);
    world.step(0.25f);
    const auto& p = ps->particles()[0];
    const float travelled = length(p.position - born.position);
    // A start speed anywhere from half of the set speed of 2 up to all of it is accepted: 0.25 to
    // 0.5 units in a quarter of a second.
    EXPECT_GE(travelled, 0.25f * 1.0f - 1e-4f);
    EXPECT_LE(travelled, 0.25f * 2.0f + 1e-4f);
    EXPECT_LT(ps->colorOf(p).w, 1.0f);
    EXPECT_LT(ps->sizeOf(p), ps->size);
}

TEST_F(Sparkles, SameSeedSameParticles) {
    auto positions = [](World& w) {
        auto& s = w.createObject("s").addComponent<ParticleSystem>();
        w.begin();
        for (int i = 0; i < 30; ++i)
            w.step(1 / 60.f);
        std::vector<Vec3> out;
        for (const auto& p : s.particles())
            out.push_back(p.position);
        return out;
    };
    World a, b;
    a.random().seed(7);
    b.random().seed(7);
    const auto pa = positions(a);
    // Two empty lists would be equal as well, so this makes the comparison below mean something.
    EXPECT_FALSE(pa.empty());
    EXPECT_EQ(pa, positions(b));
}

TEST_F(Sparkles, NoStepsNoCrashOnOddSettings) {
    ps->maxParticles = -5;
    ps->rate = 1e9f;
    world.step(0.1f);
    EXPECT_EQ(ps->aliveCount(), 0);
    ps->maxParticles = 3;
    ps->simulate(std::numeric_limits<float>::quiet_NaN());
    // An ordinary step after the bad one must still fill the pool, which shows that the bad time
    // left nothing behind in the system's state.
    ps->simulate(0.1f);
    EXPECT_EQ(ps->aliveCount(), 3);
}

TEST_F(Sparkles, AHugeRateFillsThePoolAndOwesNoMore) {
    // Set by code (a scene may not go above ParticleSystem::kMaxRate): the count owed stays
    // within the pool, whatever the rate times the frame comes to.
    ps->rate = 3e38f;
    world.step(0.1f);
    EXPECT_EQ(ps->aliveCount(), 8);
    ps->rate = std::numeric_limits<float>::max();
    world.step(0.1f);
    EXPECT_EQ(ps->aliveCount(), 8);
    // With the rate at 0 and the pool emptied, a particle born in the next step could only come
    // from a count carried over.
    ps->rate = 0;
    ps->clear();
    world.step(0.1f);
    EXPECT_EQ(ps->aliveCount(), 0) << "nothing was left owed";
}

} // namespace
