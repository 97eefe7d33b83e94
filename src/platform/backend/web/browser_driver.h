// The game in a web page: a WebGL canvas (2 where the browser has it, else 1), touch and mouse, WebAudio, and
// the frame loop that plays a world in it, one frame per animation frame of the browser.
//
//   static platform::web::BrowserDriver page(world, {});   // lives as long as the page
//   std::string why;
//   if (!page.open(&why)) { ... }
//   page.run(hooks);                                        // returns to the browser at once
//
// Canvas: the element "#canvas" fills the page; its drawing buffer follows its CSS size times
// the device pixel ratio (at most kMaxPixelRatio), checked every frame, so turning the phone
// or resizing the window re-fits the picture; the input model gets the same pixel size.
// Frames: each is the engine's (platform/frame.h); this driver supplies the page's events, its
// clock, WebAudio and the canvas.
// Input: every finger of a touch event (see pointer_translator.h), the mouse on the canvas and
// the keys (for the app to bind). They arrive between frames and wait until the next frame has
// begun its input, so that the frame sees them as the desktop's polled events are seen. The
// page's own scrolling and zooming are held off the canvas.
// Time: each frame steps the world by the time since the last one, at most kMaxFrameStep (or
// by 1 / BrowserOptions::fixedFps on a headless run's clock, for replays); a
// hidden tab (another tab, the home screen, the screen locked) pauses game time and sound, as a
// minimised window does, and cancels the fingers that were down.
// Sound: WebAudio pulls the mixer at the audio context's own rate (browser_audio.h); the
// context opens after the first frame is on screen. Until the context runs (browsers start it
// suspended, until a tap) the frame moves the mixer on itself, so the game's sounds keep their
// time.
// Settings: the world's settings file is copied to the page's localStorage after each write
// (see browser_page.js, which puts it back on the next visit).
// Assets: files the page fetches later (voice lines, the font) arrive between frames; the clips
// that were asked for before they came are looked up again on their next use.
#pragma once

#include "platform/backend/gles/gl_renderer.h"
#include "platform/backend/web/pointer_translator.h"
#include "platform/frame.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace platform::web {

class BrowserAudio;

struct BrowserOptions {
    bool sound = true;
    const char* canvas = "#canvas";
    // Frames a second, or 0: each frame steps the world by exactly 1 / fixedFps on the clock a
    // headless run keeps, whatever the wall clock says, and the mixer moves on by the same game
    // time instead of playing (replaySound): a replay gives the same trace as headless, and
    // no sound.
    int fixedFps = 0;
    // A replay's sound device: moves the mixer on by one frame.
    std::function<void()> replaySound{};
};

class BrowserDriver : private FrameBackend {
  public:
    static constexpr float kMaxFrameStep = 0.1f;
    static constexpr double kMaxPixelRatio = 2.0;

    using Hooks = FrameHooks;

    BrowserDriver(World& world, BrowserOptions options);
    ~BrowserDriver();
    BrowserDriver(const BrowserDriver&) = delete;
    BrowserDriver& operator=(const BrowserDriver&) = delete;

    // The WebGL context, the renderer and the event handlers; false with the reason.
    bool open(std::string* reason = nullptr);
    // Hands the frame loop to the browser. Never returns: the caller's stack stays as it is
    // (the world may live there) while the browser calls frame().
    [[noreturn]] void run(Hooks hooks);
    void frame();

    // No game time passes while the page is hidden or its WebGL context is lost.
    bool paused() const { return hidden_ || lost_; }
    // Drawing-buffer pixels per CSS pixel: the device's pixel ratio, at most kMaxPixelRatio.
    static double pixelRatio();

  private:
    // FrameBackend: what the engine's frame asks of the page.
    bool away() override;
    double now() override;
    void pollEvents(Input& input) override;
    bool quitting() const override { return false; }
    float elapsed() override;
    bool pullSound(float dt) override;
    bool pictureSize(int& width, int& height) override;
    void present(const DrawList& list, int width, int height) override;

    static int onTouch(int type, const void* event, void* self);
    static int onMouse(int type, const void* event, void* self);
    static int onKey(int type, const void* event, void* self);
    static int onVisibility(int type, const void* event, void* self);
    static int onContextLost(int type, const void* reserved, void* self);
    static int onContextRestored(int type, const void* reserved, void* self);
    // An event for the input model, fed in the next frame once its input has begun; past
    // kMaxWaiting (frames that stay away long) further ones are dropped, as the input model does.
    void later(std::function<void(Input&)> event) {
        if (waiting_.size() < kMaxWaiting) waiting_.push_back(std::move(event));
    }
    static constexpr std::size_t kMaxWaiting = 4096;
    void fitCanvas();
    void setHidden(bool hidden);
    void setLost(bool lost);
    void pauseOrGoOn(bool wasPaused);
    bool startRenderer();
    void takeArrivals();
    void openSound();
    bool replaying() const { return options_.fixedFps > 0; }

    World& world_;
    BrowserOptions options_;
    Hooks hooks_;
    int context_ = 0;
    std::unique_ptr<gles::GlRenderer> gl_;
    std::unique_ptr<BrowserAudio> audio_;
    PointerTranslator pointers_;
    std::vector<std::function<void(Input&)>> waiting_; // events since the last frame
    Frame frame_;
    double lastFrame_ = 0;  // page clock, ms
    double frameStart_ = 0; // this frame's, ms
    double cssWidth_ = 0, cssHeight_ = 0;
    long presented_ = 0;
    bool hidden_ = false;
    bool lost_ = false; // the WebGL context, until the browser gives it back
    bool fontLoaded_ = false;
    bool soundTried_ = false;
};

} // namespace platform::web
