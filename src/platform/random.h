// One seeded source of random numbers for the whole game, so that a headless run with the
// same seed makes the same draws.
//
//   int n = world.random().range(1, 5);        // 1..4, upper bound excluded
//   float f = world.random().range(-0.3f, 0.3f); // both bounds included
#pragma once

#include <cstdint>
#include <random>

namespace platform {

class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t seed) { engine_.seed(seed); }

    // Integer from [lo, hi); lo when the range is empty.
    int range(int lo, int hi);
    // Float from [lo, hi], both included.
    float range(float lo, float hi);

  private:
    std::mt19937 engine_;
};

} // namespace platform
