/*
 * Simulates short-lived sprites on the CPU and works out their colour and size for drawing. Each
 * update() passes the frame's delta time to simulate(), which first ages, moves and drops the
 * particles already out, then spawns what the emission rate owes. emit() and simulate() call
 * reserve() first because spawn() relies on capacity_ being current. The pool keeps birth order,
 * oldest first.
 */
#include "platform/render/particle_system.h"

#include "platform/game_object.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
float frac(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
} // namespace

void ParticleSystem::setEmission(bool on) {
    emitting = on;
    if (Trace* t = world().actionTrace())
        t->emit("emission", {{"object", gameObject().name()}, {"value", on}});
}

// Clamps maxParticles to 0..kMaxPool and acts only when the result changes. Shrinking cuts the
// tail, so the newest particles go.
void ParticleSystem::reserve() {
    const int cap = std::clamp(maxParticles, 0, kMaxPool);
    if (cap == capacity_) return;
    capacity_ = cap;
    if (int(particles_.size()) > cap) particles_.resize(size_t(cap));
    particles_.reserve(size_t(cap));
}

void ParticleSystem::awake() {
    reserve();
}

void ParticleSystem::update() {
    simulate(world().time().deltaTime);
}

void ParticleSystem::clear() {
    particles_.clear();
    pending_ = 0;
}

void ParticleSystem::spawn() {
    if (int(particles_.size()) >= capacity_) return;
    // The draws come from the world's random source in a fixed order; adding, moving or skipping
    // one changes what later draws give for the same seed.
    Random& rnd = world().random();
    // A direction uniform on the sphere.
    const float z = rnd.range(-1.0f, 1.0f);
    const float a = rnd.range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vec3 dir{r * std::cos(a), r * std::sin(a), z};
    Particle p;
    p.position = transform().position() + dir * (radius > 0 ? radius * rnd.range(0.0f, 1.0f) : 0.0f);
    p.velocity = dir * (std::max(0.0f, speed) * rnd.range(0.5f, 1.0f));
    p.lifetime = std::max(0.01f, lifetime) * rnd.range(0.75f, 1.0f);
    p.size = std::max(0.0f, size);
    p.spin = rnd.range(0.0f, 360.0f);
    p.spinRate = rnd.range(0, 2) == 0 ? spinSpeed : -spinSpeed;
    particles_.push_back(p);
}

void ParticleSystem::emit(int count) {
    reserve();
    for (int i = 0; i < count; ++i)
        spawn();
}

void ParticleSystem::simulate(float dt) {
    reserve();
    // Written as !(dt > 0) so that NaN is refused too.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // Age and move, dropping the dead without reordering the living.
    size_t out = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        particles_[out++] = p;
    }
    particles_.resize(out);

    if (emitting && rate > 0 && std::isfinite(rate)) {
        // Never owed more than the pool holds, however high the rate or long the frame.
        pending_ = std::min(pending_ + rate * dt, float(capacity_) + 1);
        // At rate 20 and dt 0.016 each frame owes 0.32: three frames spawn nothing, the fourth
        // reaches 1.28, spawns one and keeps 0.28.
        const int n = int(std::floor(pending_));
        pending_ -= float(n);
        for (int i = 0; i < n; ++i)
            spawn();
    } else {
        pending_ = 0;
    }
}

Vec4 ParticleSystem::colorOf(const Particle& p) const {
    const float t = frac(p.age / p.lifetime);
    return startColor + (endColor - startColor) * t;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = frac(p.age / p.lifetime);
    // Size 0.3 with endSize 0 is 0.15 at half its lifetime.
    return p.size * (1.0f + (endSize - 1.0f) * t);
}

} // namespace platform
