/*
 * Drives a world through a backend, with the app's hooks in between. Every early return comes
 * before the world steps, so a frame either stops at its input or runs on through to the
 * afterFrame hook. The draw list and the count of owed audio frames are kept from one frame to the
 * next.
 */
#include "platform/frame.h"

#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/render/view.h"
#include "platform/world.h"

#include <algorithm>

namespace platform {

bool Frame::run(FrameBackend& backend, const FrameHooks& hooks) {
    if (backend.away()) return !backend.quitting();
    Input& input = world_.input();
    input.beginFrame(backend.now());
    backend.pollEvents(input);
    if (backend.quitting()) return false;
    if (backend.away()) return true; // it went away in these events
    const float dt = backend.elapsed();

    if (hooks.beforeStep) hooks.beforeStep(dt);
    if (!world_.begun()) world_.begin();
    world_.step(dt);
    if (!backend.pullSound(dt)) pullSilently(dt);

    int width = 0, height = 0;
    if (backend.pictureSize(width, height)) {
        picture(world_, width, height, list_);
        if (hooks.overlay) hooks.overlay(list_, width, height);
        backend.present(list_, width, height);
    }
    if (hooks.afterFrame) hooks.afterFrame();
    return !backend.quitting();
}

void Frame::picture(World& world, int width, int height, DrawList& out) {
    buildDrawList(world, mainView(world, {float(width), float(height)}), out);
}

void Frame::pullSilently(float dt) {
    // The fraction left below one audio frame carries over, so rounding never adds up to drift.
    // With 2500.5 owed, the loop advances 1024, 1024 and 452, and 0.5 stays for the next call.
    owedFrames_ += double(dt) * Mixer::kSampleRate;
    while (owedFrames_ >= 1) {
        const auto n = std::size_t(std::min(owedFrames_, 1024.0));
        world_.mixer().advance(n); // nobody hears it: the voices move on without being mixed
        owedFrames_ -= double(n);
    }
}

} // namespace platform
