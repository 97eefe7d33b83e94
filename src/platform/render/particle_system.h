// A particle system: small sprites that spring from the object's position, fly off in
// random directions, shrink and fade, and die (the star effect, the ticket sparkles).
//
// The simulation runs on the CPU in update(), with the game's delta time and the world's
// seeded random source, so a headless run gives the same particles every time. Particles
// live in world space: moving the emitter does not drag the ones already out. Switching the
// emission off stops new particles; those alive fly on until their lifetime ends. The pool
// holds maxParticles particles, allocated once (again only when maxParticles changes).
//
//   auto* ps = star.getComponentInChildren<ParticleSystem>();
//   ps->setEmission(true);
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/texture.h"

#include <memory>
#include <vector>

namespace platform {

class ParticleSystem : public Component {
  public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float spin = 0;     // degrees at birth
        float spinRate = 0; // degrees per second
    };

    // The most a scene may ask for: particles per second, and particles alive at once.
    static constexpr float kMaxRate = 10000;
    static constexpr int kMaxPool = 4096;

    // --- settings (the scene's fields) ---
    bool emitting = true;    // emission on at start
    float rate = 20;         // particles per second while emitting
    float lifetime = 1.0f;   // seconds; each particle lives 75%..100% of this
    float speed = 2.0f;      // world units per second; each particle 50%..100% of this
    float size = 0.3f;       // world units across at birth
    float endSize = 0.0f;    // size at death, as a share of its birth size (0 = shrinks away)
    float radius = 0.0f;     // particles are born within this distance of the object
    float gravity = 0.0f;    // downward acceleration in world units per second squared
    float spinSpeed = 90.0f; // degrees per second, either way at random
    Vec4 startColor{1, 1, 1, 1};
    Vec4 endColor{1, 1, 1, 0}; // the colour reached at the end of life (alpha 0: fades out)
    int maxParticles = 64;
    std::shared_ptr<Texture> texture; // null: soft round dots

    // --- control ---
    // An `emission` trace event when the trace is on.
    void setEmission(bool on);
    bool emissionEnabled() const { return emitting; }
    // Emits `count` particles at once (within the pool's room).
    void emit(int count);
    void clear();

    // --- state for the renderer and tests ---
    const std::vector<Particle>& particles() const { return particles_; }
    int aliveCount() const { return int(particles_.size()); }
    // Colour and size of a particle at its present age.
    Vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    float angleOf(const Particle& p) const { return p.spin + p.spinRate * p.age; }

    void awake() override;
    void update() override;
    // Advances the simulation by dt seconds (update() does this with the frame's delta time).
    void simulate(float dt);

  private:
    void reserve();
    void spawn();
    std::vector<Particle> particles_;
    float pending_ = 0; // fraction of a particle owed by the rate
    int capacity_ = -1;
};

} // namespace platform
