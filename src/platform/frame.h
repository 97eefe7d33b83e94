// One frame of a world, written once for every backend: the window, the web page and the
// headless run play their frames through it, and each fills the same short list of what only
// it can do (FrameBackend): its events, its clock, its sound device and its presentation.
//
// One frame (Frame::run), in this order:
//   1. away: while the backend is away (a minimised window, a hidden page, a lost GPU context)
//      nothing of the world runs; the backend waits a moment for its own events instead
//   2. the input model begins the frame at the backend's now (Input::beginFrame)
//   3. the backend hands over the events since the last frame (and handles its own: closing,
//      fullscreen, a new size); a quit ends here
//   4. the backend says how long the frame is (game seconds)
//   5. the app's work before the step (FrameHooks::beforeStep: scripted input, the player's keys)
//   6. the world begins, the first time, and steps (World::step, see world.h)
//   7. the sound device takes the frame's share of the mixer; where none does (yet), the frame
//      moves the mixer on silently, so that the game's sounds start and end on time
//   8. the picture, where the backend shows one: the draw list of what the main camera sees at
//      the backend's size, the app's overlay on top (FrameHooks::overlay), then presented
//   9. the app's work after the frame (FrameHooks::afterFrame: screenshots, checks)
//
//   class MyBackend : public platform::FrameBackend { ... };
//   platform::Frame frame(world);
//   while (frame.run(backend, hooks)) {}
#pragma once

#include "platform/render/draw_list.h"

#include <functional>

namespace platform {

class World;
class Input;

// What a backend supplies to the frame.
class FrameBackend {
  public:
    virtual ~FrameBackend() = default;
    // True while no frame plays (a minimised window, a hidden page); the backend then waits a
    // moment for what brings it back, handling its own events meanwhile.
    virtual bool away() = 0;
    // Time: this frame's moment on the clock of the events' timestamps, in seconds.
    virtual double now() = 0;
    // Events: what happened since the last frame, into the input model (its frame has begun).
    virtual void pollEvents(Input& input) = 0;
    // True once the backend is to close: the frame ends after its events.
    virtual bool quitting() const = 0;
    // Time: the game seconds this frame steps.
    virtual float elapsed() = 0;
    // Sound: the device takes its share of a frame of `dt` seconds; false when no device pulls
    // the mixer, which the frame then moves on itself.
    virtual bool pullSound(float dt) = 0;
    // Presentation: the picture's size in pixels; false when this frame shows none.
    virtual bool pictureSize(int& width, int& height) = 0;
    virtual void present(const DrawList& list, int width, int height) = 0;
};

// The app's work in each frame (see the order above); any may be empty.
struct FrameHooks {
    std::function<void(float dt)> beforeStep{};
    std::function<void(DrawList& list, int width, int height)> overlay{};
    std::function<void()> afterFrame{};
};

class Frame {
  public:
    explicit Frame(World& world) : world_(world) {}

    // One frame; false once the backend quits.
    bool run(FrameBackend& backend, const FrameHooks& hooks = {});

    // The draw list of what the world's main camera sees on a screen of that size, with the
    // interface on top: the picture of step 8, and the offscreen shots' too.
    static void picture(World& world, int width, int height, DrawList& out);

  private:
    // No device: the mixer still takes its commands and finishes its voices on time.
    void pullSilently(float dt);

    World& world_;
    DrawList list_;
    double owedFrames_ = 0; // audio frames due to the silent pull
};

} // namespace platform
