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
// Input: every finger of a touch event (see pointer_translator.h) and the mouse on the canvas;
// M mutes. The page's own scrolling and zooming are held off the canvas.
// Time: each frame steps the world by the time since the last one, at most kMaxFrameStep (or
// by BrowserOptions::fixedStep, for replays); a
// hidden tab (another tab, the home screen, the screen locked) pauses game time and sound, as a
// minimised window does, and cancels the fingers that were down.
// Sound: WebAudio pulls the mixer at the audio context's own rate (browser_audio.h); the
// context opens after the first frame is on screen. Until the
// context runs (browsers start it suspended, until a tap) the frame loop moves the mixer on
// itself, without mixing, so the game's sounds keep their time.
// Settings: the world's settings file is copied to the page's localStorage after each write
// (see browser_page.js, which puts it back on the next visit).
// Assets: files the page fetches later (voice lines, the font) arrive between frames; the clips
// that were asked for before they came are looked up again on their next use.
#pragma once

#include "platform/backend/gles/gl_renderer.h"
#include "platform/backend/web/pointer_translator.h"
#include "platform/render/draw_list.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class World;
}

namespace platform::web {

class BrowserAudio;

struct BrowserOptions {
    bool sound = true;
    const char* canvas = "#canvas";
    // Seconds per frame, or 0: each frame steps the world by exactly this, whatever the clock
    // says, as a headless run does, and the mixer moves on by the same game time instead of
    // playing (a replay that gives the same trace as headless; no sound then). The hooks start
    // each frame's input themselves (beforeStep), and afterStep follows every step.
    float fixedStep = 0;
};

class BrowserDriver {
  public:
    static constexpr float kMaxFrameStep = 0.1f;
    static constexpr double kMaxPixelRatio = 2.0;

    struct Hooks {
        std::function<void(float dt)> beforeStep; // the frame's events are in the input model
        std::function<void()> afterStep;          // the world has stepped
        std::function<void()> afterFrame;
    };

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
    static int onTouch(int type, const void* event, void* self);
    static int onMouse(int type, const void* event, void* self);
    static int onKey(int type, const void* event, void* self);
    static int onVisibility(int type, const void* event, void* self);
    static int onContextLost(int type, const void* reserved, void* self);
    static int onContextRestored(int type, const void* reserved, void* self);
    void fitCanvas();
    void setHidden(bool hidden);
    void setLost(bool lost);
    void pauseOrGoOn(bool wasPaused);
    bool startRenderer();
    void takeArrivals();
    void pullSilently(float dt);
    void openSound();

    World& world_;
    BrowserOptions options_;
    Hooks hooks_;
    int context_ = 0;
    std::unique_ptr<gles::GlRenderer> gl_;
    std::unique_ptr<BrowserAudio> audio_;
    PointerTranslator pointers_;
    DrawList list_;
    double owedFrames_ = 0;
    double lastFrame_ = 0; // page clock, ms
    double cssWidth_ = 0, cssHeight_ = 0;
    long presented_ = 0;
    bool hidden_ = false;
    bool lost_ = false; // the WebGL context, until the browser gives it back
    bool muted_ = false;
    bool fontLoaded_ = false;
    bool soundTried_ = false;
};

} // namespace platform::web
