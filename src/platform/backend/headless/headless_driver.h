// Runs a world without a window: a fixed time step and no wall clock, so that the same
// scene, input and seed give the same run.
//
//   HeadlessDriver driver(world, {.fps = 60});
//   driver.runUntil(60.0);   // game seconds
#pragma once

#include <functional>

namespace platform {

class World;

class HeadlessDriver {
  public:
    struct Options {
        int fps = 60;
    };
    HeadlessDriver(World& world, Options options);

    float step() const { return step_; }
    // Called before each frame's step (input scripts feed the input snapshot here) and
    // after it (screenshots, audio capture).
    void setBeforeFrame(std::function<void()> f) { before_ = std::move(f); }
    void setAfterFrame(std::function<void()> f) { after_ = std::move(f); }

    // Steps frames until the game clock reaches `seconds`.
    void runUntil(double seconds);
    void runFrames(long frames);

  private:
    void frame();
    World& world_;
    float step_;
    std::function<void()> before_, after_;
};

} // namespace platform
