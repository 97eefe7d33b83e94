#include "platform/backend/headless/headless_driver.h"

#include "platform/world.h"

#include <algorithm>

namespace platform {

HeadlessDriver::HeadlessDriver(World& world, Options options)
    : world_(world), step_(1.0f / static_cast<float>(std::clamp(options.fps, 1, 10000))) {}

void HeadlessDriver::frame() {
    if (before_) before_();
    world_.step(step_);
    if (after_) after_();
}

void HeadlessDriver::runUntil(double seconds) {
    // Compare against the frame count, not a float sum, so that runs stop on the same frame.
    const double fps = 1.0 / step_;
    const long frames = static_cast<long>(seconds * fps + 0.5) - static_cast<long>(world_.time().frameCount);
    runFrames(frames);
}

void HeadlessDriver::runFrames(long frames) {
    for (long i = 0; i < frames; ++i)
        frame();
}

} // namespace platform
