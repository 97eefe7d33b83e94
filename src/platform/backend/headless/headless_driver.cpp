#include "platform/backend/headless/headless_driver.h"

#include "platform/world.h"

#include <algorithm>

namespace platform {

HeadlessDriver::HeadlessDriver(World& world, Options options)
    : world_(world), fps_(std::clamp(options.fps, 1, 10000)), step_(1.0f / static_cast<float>(fps_)),
      frame_(world) {}

bool HeadlessDriver::pullSound(float) {
    if (sound_) sound_();
    return true; // a headless mixer is pulled by the sound device alone, or not at all
}

void HeadlessDriver::runUntil(double seconds) {
    // Compare against the frame count, not a float sum, so that runs stop on the same frame.
    const double fps = 1.0 / step_;
    const long frames = static_cast<long>(seconds * fps + 0.5) - static_cast<long>(world_.time().frameCount);
    runFrames(frames);
}

void HeadlessDriver::runFrames(long frames) {
    for (long i = 0; i < frames; ++i) {
        tick_ = {fixedNow(world_.time().frameCount, fps_), step_};
        frame_.run(*this, hooks_);
    }
}

void HeadlessDriver::runClock(const std::function<std::optional<Tick>()>& clock,
                              std::optional<double> until) {
    while (!(until && world_.time().time + 1e-9 >= *until)) {
        const auto tick = clock();
        if (!tick) return;
        tick_ = *tick;
        frame_.run(*this, hooks_);
    }
}

} // namespace platform
