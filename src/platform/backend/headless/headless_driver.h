// Runs a world without a window: a fixed time step and no wall clock, so that the same
// scene, input and seed give the same run. Its frames are the engine's (platform/frame.h);
// this driver supplies the time, the scripted input as the frame's events, and the sound
// device of a headless run (its WAV file), and shows no picture.
//
//   HeadlessDriver driver(world, {.fps = 60});
//   driver.setBeforeFrame([&](double now) { player.apply(world, now); });
//   driver.runUntil(60.0);   // game seconds
#pragma once

#include "platform/frame.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

class World;

class HeadlessDriver : private FrameBackend {
  public:
    struct Options {
        int fps = 60;
    };
    // A frame's moment on the input clock and its length in game seconds.
    struct Tick {
        double now;
        float dt;
    };
    HeadlessDriver(World& world, Options options);

    float step() const { return step_; }
    // The fixed clock's moment of the frame that follows `framesDone` frames: frame n ends at
    // (n + 1) / fps seconds. Replays elsewhere keep this clock too.
    static double fixedNow(std::uint64_t framesDone, int fps) {
        return static_cast<double>(framesDone + 1) / fps;
    }
    // The frame's events: called after the input model began the frame at `now` (on the
    // fixed clock, frame n ends at (n + 1) / fps seconds), before the world steps; input
    // scripts feed the input model here.
    void setBeforeFrame(std::function<void(double now)> f) { before_ = std::move(f); }
    // The sound device: takes each frame's share of the mixer after the step (a WAV file).
    // Without one nobody pulls the mixer.
    void setSound(std::function<void()> f) { sound_ = std::move(f); }
    // After each frame (screenshots, checks).
    void setAfterFrame(std::function<void()> f) { hooks_.afterFrame = std::move(f); }

    // Steps frames of the fixed step until the game clock reaches `seconds`.
    void runUntil(double seconds);
    void runFrames(long frames);
    // Frames of another clock (a recording's), each with its own moment and length, until the
    // clock gives none or the game clock reaches `until`.
    void runClock(const std::function<std::optional<Tick>()>& clock, std::optional<double> until);

  private:
    bool away() override { return false; }
    double now() override { return tick_.now; }
    void pollEvents(Input&) override {
        if (before_) before_(tick_.now);
    }
    bool quitting() const override { return false; }
    float elapsed() override { return tick_.dt; }
    bool pullSound(float) override;
    bool pictureSize(int&, int&) override { return false; }
    void present(const DrawList&, int, int) override {}

    World& world_;
    int fps_;
    float step_;
    Frame frame_;
    FrameHooks hooks_;
    Tick tick_{0, 0};
    std::function<void(double)> before_;
    std::function<void()> sound_;
};

} // namespace platform
