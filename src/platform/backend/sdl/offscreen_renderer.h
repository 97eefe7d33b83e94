// Pictures without a window: the desktop renderer drawing into an offscreen framebuffer, for
// screenshots of headless runs (`--headless --shot T:FILE.png`) and for tests.
//
// init() brings up SDL's offscreen video driver (unless SDL_VIDEODRIVER names another) with an
// OpenGL ES 2 context through EGL; on this kind of machine that is Mesa's software renderer.
// Where no GL can be had, init() returns false with the reason and every render call fails
// the same way; nothing crashes and the caller's run goes on.
//
//   platform::sdl::OffscreenRenderer shots;
//   std::string why;
//   if (!shots.init(&why)) std::fprintf(stderr, "no screenshots: %s\n", why.c_str());
//   ...
//   if (!shots.renderToPng(world, "shot.png", 1280, 720, &why)) std::fprintf(stderr, "%s\n", why.c_str());
//
// The picture is the frame's (Frame::picture, platform/frame.h): what the world's main camera
// sees on a screen of that size, with the interface on top, as the window shows it. One OffscreenRenderer at
// a time per process; it must not share the process with an open DesktopDriver window.
#pragma once

#include "platform/backend/gles/gl_renderer.h"
#include "platform/backend/gles/render_target.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace platform::sdl {

class OffscreenRenderer {
  public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Safe to call again; a failure is remembered.
    bool init(std::string* reason = nullptr);
    bool ready() const { return ready_; }
    const std::string& failure() const { return failure_; }

    // Draws the world's picture into the offscreen framebuffer and waits for it, reading
    // nothing back (for timing).
    bool render(World& world, int width, int height, std::string* reason = nullptr);
    // RGBA8 pixels, bottom row first (pixel (x, y) with y up at index (y * width + x) * 4).
    bool renderToPixels(World& world, int width, int height, std::vector<std::uint8_t>& rgba,
                        std::string* reason = nullptr);
    bool renderToPng(World& world, const std::filesystem::path& file, int width, int height,
                     std::string* reason = nullptr);

    gles::GlRenderer* renderer() { return ready_ ? gl_.get() : nullptr; }

  private:
    bool fail(std::string why, std::string* reason);
    bool draw(World& world, int width, int height, std::string* reason);
    bool finish(std::string* reason);

    bool tried_ = false;
    bool ready_ = false;
    bool sdlVideo_ = false;
    std::string failure_;
    void* window_ = nullptr;  // SDL_Window*
    void* context_ = nullptr; // SDL_GLContext
    std::unique_ptr<gles::GlRenderer> gl_;
    // Colour alone, as the window has.
    gles::RenderTarget target_{gles::RenderTarget::Depth::Without};
    DrawList list_;
};

} // namespace platform::sdl
