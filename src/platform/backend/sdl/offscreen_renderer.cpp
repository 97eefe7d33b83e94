/*
 * Draws a world's picture into a framebuffer that no window shows and hands it back as pixels or a
 * PNG. The calls build on one another: the PNG is made from the pixel readback, and both readback
 * and plain rendering go through draw(), which runs init() first, and end in finish(). A failed
 * setup is kept and returned to every later call, while a failure of one picture leaves the object
 * usable for the next.
 */
#include "platform/backend/sdl/offscreen_renderer.h"

#include "platform/backend/sdl/sdl_library.h"

#include "platform/frame.h"
#include "platform/world.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace platform::sdl {

namespace {
// Keeps byte counts within an int: 8192 * 8192 * 4 is 268435456.
constexpr int kMaxSide = 8192;
}

OffscreenRenderer::OffscreenRenderer() = default;

// Undoes whatever part of init() succeeded, in reverse. The handles are set only once SDL is
// loaded, so after a failed load sdl(), which would abort, is not reached. The renderer and target
// go first, with their context current, because their GL objects belong to it.
OffscreenRenderer::~OffscreenRenderer() {
    if (context_) {
        sdl().SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_);
        gl_.reset();
        target_.release();
        sdl().SDL_GL_DeleteContext(context_);
    }
    if (window_) sdl().SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (sdlVideo_) sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The first reason wins, so a repeated init() reports the original cause.
bool OffscreenRenderer::fail(std::string why, std::string* reason) {
    if (failure_.empty()) failure_ = why;
    if (reason) *reason = failure_;
    return false;
}

bool OffscreenRenderer::init(std::string* reason) {
    if (tried_) return ready_ || fail(failure_, reason);
    // Set before the first step, so a setup that failed halfway is not run again over the handles
    // it left.
    tried_ = true;
    std::string missing;
    if (!SdlLibrary::load(&missing)) return fail("no offscreen rendering: " + missing, reason);
    if (!sdl().SDL_WasInit(SDL_INIT_VIDEO)) {
        // A headless run keeps its own Ctrl-C; the offscreen driver needs no display.
        sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no video driver for offscreen rendering: ") + sdl().SDL_GetError(), reason);
    // SDL counts subsystem starts; this marks the one the destructor must give back.
    sdlVideo_ = true;
    // Attributes count only if set before the window is created. Its 16x16 size does not limit the
    // picture, which is drawn into target_.
    sdl().SDL_GL_ResetAttributes();
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window_ = sdl().SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return fail(std::string("no OpenGL ES surface: ") + sdl().SDL_GetError(), reason);
    context_ = sdl().SDL_GL_CreateContext(static_cast<SDL_Window*>(window_));
    if (!context_) return fail(std::string("no OpenGL ES 2 context: ") + sdl().SDL_GetError(), reason);
    gl_ = std::make_unique<gles::GlRenderer>();
    std::string why;
    if (!gl_->init(why)) {
        gl_.reset();
        return fail("renderer: " + why, reason);
    }
    ready_ = true;
    return true;
}

bool OffscreenRenderer::draw(World& world, int width, int height, std::string* reason) {
    if (!init(reason)) return false;
    // These failures go to the caller's reason alone, not into failure_.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        if (reason)
            *reason = "picture size out of range: " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    sdl().SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_);
    if (!target_.bind(width, height)) {
        if (reason)
            *reason = "no offscreen framebuffer of " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    Frame::picture(world, width, height, list_);
    // Needs the filled list, and must precede the render that uses the font.
    gl_->loadFontWhenShown(list_, world);
    gl_->render(list_, width, height);
    return true;
}

bool OffscreenRenderer::finish(std::string* reason) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The error may stem from any GL call since the last check, the readback included, so rgba can
    // already be filled when this returns false.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (reason) *reason = "OpenGL error " + std::to_string(e) + " while drawing";
        return false;
    }
    return true;
}

bool OffscreenRenderer::render(World& world, int width, int height, std::string* reason) {
    if (!draw(world, width, height, reason)) return false;
    glFinish();
    return finish(reason);
}

bool OffscreenRenderer::renderToPixels(World& world, int width, int height, std::vector<std::uint8_t>& rgba,
                                       std::string* reason) {
    if (!draw(world, width, height, reason)) return false;
    rgba.resize(size_t(width) * size_t(height) * 4);
    // Rows are packed without padding: at width 3 a row is 12 bytes, which an alignment of 8 would
    // stretch to 16, past the buffer's end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return finish(reason);
}

bool OffscreenRenderer::renderToPng(World& world, const std::filesystem::path& file, int width, int height,
                                    std::string* reason) {
    std::vector<std::uint8_t> px;
    if (!renderToPixels(world, width, height, px, reason)) return false;
    // PNG rows run top to bottom; the picture is opaque.
    std::vector<std::uint8_t> rows(px.size());
    const size_t row = size_t(width) * 4;
    // At height 720, row 0 lands in row 719.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rows[size_t(height - 1 - y) * row], &px[size_t(y) * row], row);
    for (size_t i = 3; i < rows.size(); i += 4)
        rows[i] = 255;
    if (!stbi_write_png(file.c_str(), width, height, 4, rows.data(), int(row))) {
        if (reason) *reason = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace platform::sdl
