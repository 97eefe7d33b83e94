// The desktop game: an SDL2 window with OpenGL ES, the sound card, touch and mouse, and the
// frame loop that plays a world in it.
//
//   platform::sdl::DesktopDriver desktop(world, {});    // after the scene is loaded and begun
//   std::string why;
//   if (!desktop.open(&why)) { std::fprintf(stderr, "no window: %s\n", why.c_str()); ... }
//   return desktop.run();                               // until the window closes; returns 0
//
// Each frame is the engine's (platform/frame.h); this driver supplies the SDL events (see
// event_translator.h), the real time since the last frame, the sound card and the picture
// (presented with vsync unless switched off; where the swap does not wait, the loop sleeps so as
// not to run faster than the display's refresh rate or maxFps).
//
// Window: resizable, 1280 x 720 at first, then the size it had when the game last closed
// (integer settings "window.width" and "window.height"); F11 toggles fullscreen, Escape leaves
// it. Other keys go to the input model for the app. The window shows the icon of
// DesktopOptions::icon (a PNG file), if given.
// Graphics: OpenGL ES 2 through SDL. On X11, where the GLX path gives no GLES context, the
// window is tried once more through EGL before giving up.
// Time: a frame that stalled (a dragged window, a slow disk) counts as at most 0.1 s of game
// time, so the game never jumps ahead; while the window is minimised game time and sound stop.
// Ending: closing the window, SIGINT or SIGTERM (SDL turns both into a quit event) end the
// loop; run() then calls World::quit() (the application-quit calls), writes the window size
// and returns 0.
// Sound: the audio device opens after the first frame is presented, on a thread of its own
// (opening it takes a while, and the frames go on meanwhile); without one the game runs
// silent, with one log line. Until a device pulls, the frame moves the mixer on itself.
// Start-up time: with TRAINSPIN_STARTUP_REPORT set in the environment, the first presented
// frame prints how long after the process started it came (stderr, 10 ms resolution).
#pragma once

#include "platform/backend/gles/gl_renderer.h"
#include "platform/backend/sdl/event_translator.h"
#include "platform/frame.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class World;
} // namespace platform

namespace platform::sdl {

class PicturePreparer;

class AudioDevice;

struct DesktopOptions {
    int width = 0; // 0: the last size from the settings, else 1280 x 720
    int height = 0;
    bool fullscreen = false;
    bool vsync = true;
    int maxFps = 0; // frames per second at most; 0: the display's refresh rate (else 60)
    bool sound = true;
    const char* title = "";
    std::filesystem::path icon{}; // a PNG file; empty: none of its own
};

class DesktopDriver : private FrameBackend {
  public:
    static constexpr float kMaxFrameStep = 0.1f; // seconds of game time a stalled frame may take
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    DesktopDriver(World& world, DesktopOptions options);
    ~DesktopDriver();
    DesktopDriver(const DesktopDriver&) = delete;
    DesktopDriver& operator=(const DesktopDriver&) = delete;

    // Opens the window, the GL context, the renderer and the sound; false with the reason
    // when there is no window to be had (no display). A missing sound card is not a failure.
    // `load`, when given, fills the world (the scene's load) on a thread of its own while the
    // window and the GL context come up; this thread touches the world only once it is done.
    // It returns false when the world cannot be played (loaded() then tells, and open fails).
    bool open(std::string* reason = nullptr, const std::function<bool()>& load = {});
    bool loaded() const { return loaded_; }
    // Work of the app in each frame: before the world steps (the frame's events are in the
    // input model by then), over the picture, and after the frame was presented.
    using Hooks = FrameHooks;
    // Plays until a quit; then the application-quit calls and the settings. Returns 0.
    int run(const Hooks& hooks = {});
    // One frame; false once a quit came. run() is a loop of these.
    bool frame(const Hooks& hooks = {});
    // Ends the loop after this frame, as closing the window does.
    void requestQuit() { quitting_ = true; }
    // The application-quit calls, the window size written; run() does this once at its end.
    void shutdown();

    bool paused() const { return minimised_; }
    // Frames presented so far, and when the first one was (steady clock).
    long framesPresented() const { return presented_; }
    std::chrono::steady_clock::time_point firstPresent() const { return firstPresent_; }

  private:
    struct FirstPictures;
    // open(), step by step.
    void restoreWindowSize();
    bool openWhileLoading(const std::function<bool()>& load, FirstPictures& first, std::string& why);
    void prepareFirstPictures(const std::function<bool()>& load, FirstPictures& first, bool ownThread);
    void handOverFirstPictures(FirstPictures& first);
    bool openWindow(std::string& reason);
    bool reachDisplay(std::string& reason);
    bool createWindowTryingEgl(std::string& reason);
    bool createWindow(std::uint32_t flags);
    void setFramePace();
    void setWindowIcon();
    void startInput();

    // FrameBackend: what the engine's frame asks of the window.
    bool away() override;
    double now() override;
    void pollEvents(Input& input) override;
    bool quitting() const override { return quitting_; }
    float elapsed() override;
    bool pullSound(float dt) override;
    bool pictureSize(int& width, int& height) override;
    void present(const DrawList& list, int width, int height) override;

    void apply(const WindowAction& a);
    // Hands on what the preparer finished and gives it the next off-screen picture.
    void prepareOffScreenPictures(const DrawList& list, int w, int h);
    void openSound();
    void startSoundWhenOpen();
    void pace();
    void drawableSize(int& w, int& h) const;

    World& world_;
    DesktopOptions options_;
    void* window_ = nullptr;  // SDL_Window*
    void* context_ = nullptr; // SDL_GLContext
    bool sdlVideo_ = false;
    std::unique_ptr<gles::GlRenderer> gl_;
    std::unique_ptr<PicturePreparer> preparer_; // pictures of objects still off screen
    std::unique_ptr<AudioDevice> audio_;        // pulls the mixer once soundPulling_
    std::jthread soundOpening_;                 // opens audio_ off the frame loop
    std::atomic<bool> soundOpened_{false};
    bool soundOk_ = false;
    std::string soundWhy_;
    bool soundPulling_ = false;
    EventTranslator events_;
    Frame frame_;
    DrawList firstList_;      // the first frame's, for its pictures
    double frameSeconds_ = 0; // the shortest frame pace() allows
    std::uint64_t lastCounter_ = 0;
    bool quitting_ = false;
    bool soundTried_ = false;
    bool loaded_ = true;
    bool shutDown_ = false;
    bool minimised_ = false;
    bool fullscreen_ = false;
    int windowedWidth_ = kDefaultWidth, windowedHeight_ = kDefaultHeight;
    long presented_ = 0;
    std::chrono::steady_clock::time_point firstPresent_{};
};

} // namespace platform::sdl
