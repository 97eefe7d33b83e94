#include "platform/backend/sdl/desktop_driver.h"

#include "platform/backend/sdl/picture_preparer.h"

#include "platform/audio/mixer.h"
#include "platform/backend/gles/mesh_visibility.h"
#include "platform/backend/gles/texture_detail.h"
#include "platform/backend/sdl/audio_device.h"
#include "platform/backend/sdl/background_priority.h"
#include "platform/backend/sdl/sdl_library.h"
#include "platform/input/input.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture.h"
#include "platform/render/view.h"
#include "platform/world.h"

#include <GLES2/gl2.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform::sdl {

namespace {

SDL_Window* sdlWindow(void* w) {
    return static_cast<SDL_Window*>(w);
}

int saneSide(int v, int fallback) {
    return v >= 200 && v <= 16384 ? v : fallback;
}

// The textures a draw list shows that are neither decoded nor on a GPU yet (nor left out by
// `skip`), each once with the finest mip level it shows at that size of window and whether it
// is drawn with mipmaps, but those of meshes wholly off screen (the renderer does not draw
// them). With `offScreen`, the textures of those meshes instead, which may come on screen
// later (the particles and the interface are always on screen).
struct PictureToPrepare {
    const Texture* texture;
    int finest;
    bool mipmaps;
    std::shared_ptr<const Texture> held; // the mesh's own reference, where there is one
};
std::vector<PictureToPrepare> picturesToPrepare(const DrawList& list, float width, float height,
                                                const gles::TextureLimits& limits, bool offScreen = false,
                                                const std::function<bool(const Texture*)>& skip = {}) {
    std::vector<PictureToPrepare> out;
    auto wanted = [&](const Texture* t) { return t && !t->gpu && !t->decoded() && !(skip && skip(t)); };
    auto add = [&](const Texture* t, int finest, bool mipmaps, std::shared_ptr<const Texture> held = {}) {
        for (auto& p : out)
            if (p.texture == t) {
                p.finest = std::min(p.finest, finest);
                p.mipmaps = p.mipmaps || mipmaps;
                return;
            }
        out.push_back({t, finest, mipmaps, std::move(held)});
    };
    const Mat4 viewProj = list.view.projection * list.view.view;
    auto mesh = [&](const MeshDraw& d) {
        if (!wanted(d.material->mainTexture.get()) || gles::meshMayShow(d, viewProj) == offScreen) return;
        const int finest = gles::finestLevelOfMesh(d, viewProj, {width, height}, limits);
        add(d.material->mainTexture.get(), finest,
            gles::meshNeedsMipmaps(d, viewProj, {width, height}, limits, finest), d.material->mainTexture);
    };
    for (const auto& d : list.opaque)
        mesh(d);
    for (const auto& d : list.transparentMeshes)
        mesh(d);
    if (offScreen) return out;
    for (const auto& t : list.transparent)
        if (t.particles && wanted(t.particles->texture.get())) add(t.particles->texture.get(), 0, true);
    for (const auto& u : list.ui)
        if (wanted(u.texture))
            add(u.texture, gles::finestLevelOfRect(*u.texture, u.rect.max - u.rect.min, limits), true);
    return out;
}

// What the pictures prepared ahead for objects off screen may hold at most, in bytes, and the
// size of picture from which none is.
constexpr std::size_t kOfferedBudget = std::size_t(24) << 20;
constexpr std::size_t kStreamedFrom = std::size_t(2) << 20;

// Seconds since the process started (Linux), or a negative value when it cannot be told.
double processAge() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Field 22, the start time in clock ticks after boot; fields counted after the name.
    size_t pos = close + 2;
    for (int field = 3; field < 22 && pos != std::string::npos; ++field)
        pos = stat.find(' ', pos) + 1;
    if (pos == 0 || pos >= stat.size()) return -1;
    const double started = std::strtod(stat.c_str() + pos, nullptr) / double(::sysconf(_SC_CLK_TCK));
    timespec now{};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started;
}

} // namespace

DesktopDriver::DesktopDriver(World& world, DesktopOptions options)
    : world_(world), options_(std::move(options)), frame_(world) {}

DesktopDriver::~DesktopDriver() {
    if (soundOpening_.joinable()) soundOpening_.join();
    audio_.reset();
    if (context_) {
        sdl().SDL_GL_MakeCurrent(sdlWindow(window_), context_);
        gl_.reset();
        sdl().SDL_GL_DeleteContext(context_);
    }
    if (window_) sdl().SDL_DestroyWindow(sdlWindow(window_));
    if (sdlVideo_) sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The first frame's pictures, decoded and made ready for the GPU (premultiplied, their mip
// levels) while the window comes up. The limits are the common ones; a GPU with others
// prepares them again.
struct DesktopDriver::FirstPictures {
    const gles::TextureLimits expected{.npot = true, .maxSize = Texture::kMaxSide, .bgra = true};
    std::vector<PictureToPrepare> wanted;
    std::vector<gles::PreparedTexture> prepared;
    std::exception_ptr thrown; // thrown again on this side of the join
};

bool DesktopDriver::open(std::string* reason, const std::function<bool()>& load) {
    if (window_) return true;
    restoreWindowSize();
    FirstPictures first;
    std::string why;
    const bool opened = openWhileLoading(load, first, why);
    if (first.thrown) std::rethrow_exception(first.thrown);
    if (!loaded_) why = "the world did not load";
    if (!loaded_ || !opened) {
        if (reason) *reason = std::move(why);
        return false;
    }
    handOverFirstPictures(first);
    setWindowIcon();
    startInput();
    preparer_ = std::make_unique<PicturePreparer>();
    return true;
}

void DesktopDriver::restoreWindowSize() {
    Settings& s = world_.settings();
    windowedWidth_ =
        options_.width > 0 ? options_.width : saneSide(s.getInt("window.width", 0), kDefaultWidth);
    windowedHeight_ =
        options_.height > 0 ? options_.height : saneSide(s.getInt("window.height", 0), kDefaultHeight);
}

// The scene loads, and then the first frame's pictures are prepared, on other threads while
// this one brings up the window, the GL context and the renderer's shaders, which takes about as
// long. Until the join this thread touches nothing of the world.
bool DesktopDriver::openWhileLoading(const std::function<bool()>& load, FirstPictures& first,
                                     std::string& why) {
    std::jthread preparing;
    try {
        preparing = std::jthread([&] { prepareFirstPictures(load, first, true); });
    } catch (const std::system_error&) {
        prepareFirstPictures(load, first, false); // no thread to be had: all of it here, before the window
    }
    return openWindow(why);
} // joined: the world is this thread's again

// The decoding threads yield to the one that brings up the window; the scene loads first at
// the usual priority.
void DesktopDriver::prepareFirstPictures(const std::function<bool()>& load, FirstPictures& first,
                                         bool ownThread) {
    try {
        loaded_ = !load || load();
        if (!loaded_) return;
        Frame::picture(world_, windowedWidth_, windowedHeight_, firstList_);
        first.wanted =
            picturesToPrepare(firstList_, float(windowedWidth_), float(windowedHeight_), first.expected);
        first.prepared.resize(first.wanted.size());
        // Several threads, this one among them, each taking the next picture not yet taken.
        std::atomic<size_t> nextPicture{0};
        auto decode = [&] {
            for (size_t k; (k = nextPicture.fetch_add(1)) < first.wanted.size();) {
                const Texture& t = *first.wanted[k].texture;
                t.prefetchPixels(); // quietly: a picture that fails is reported when drawn
                if (t.decoded())
                    gles::prepareTexture(t, first.expected, first.prepared[k], first.wanted[k].finest,
                                         first.wanted[k].mipmaps);
            }
        };
        std::vector<std::jthread> decoding;
        const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
        for (size_t i = 1; i < std::min(threads, first.wanted.size()); ++i) {
            try {
                decoding.emplace_back([&] {
                    runAtBackgroundPriority();
                    decode();
                });
            } catch (const std::system_error&) {
                break; // no more threads: the ones running take the rest
            }
        }
        if (ownThread) runAtBackgroundPriority();
        decode();
    } catch (...) {
        first.thrown = std::current_exception();
    }
}

// What was prepared for the common limits goes to the renderer where this GPU's limits give
// the same sizes.
void DesktopDriver::handOverFirstPictures(FirstPictures& first) {
    for (size_t k = 0; k < first.wanted.size(); ++k) {
        const Texture& t = *first.wanted[k].texture;
        int w = 0, h = 0, expectedW = 0, expectedH = 0;
        gles::levelZeroSize(t.width, t.height, gl_->limits(), w, h);
        gles::levelZeroSize(t.width, t.height, first.expected, expectedW, expectedH);
        if (w == expectedW && h == expectedH) gl_->prepareAhead(&t, std::move(first.prepared[k]));
    }
}

// The window's size for the events and the input model, and the frame clock from now on.
void DesktopDriver::startInput() {
    int w = 0, h = 0;
    sdl().SDL_GetWindowSize(sdlWindow(window_), &w, &h);
    events_.setWindowSize(w, h);
    world_.input().setScreenSize(w, h);
    lastCounter_ = sdl().SDL_GetPerformanceCounter();
}

void DesktopDriver::prepareOffScreenPictures(const DrawList& list, int w, int h) {
    if (!preparer_ || presented_ == 0) return; // the first frame has the processor to itself
    for (PicturePreparer::Ready& r : preparer_->takeReady()) {
        if (gl_->onGpu(r.texture.get())) continue; // it came on screen first
        r.texture->learnAlpha(r.translucent);
        gl_->offerPrepared(r.texture.get(), std::move(r.prepared));
    }
    // One at a time, and not past the budget: a picture that never shows holds its bytes.
    if (preparer_->busy() || gl_->offeredBytes() >= kOfferedBudget) return;
    const auto asked = [this](const Texture* t) { return preparer_->asked(t); };
    // Its finest level alone: the renderer halves the coarser ones from it at the first draw
    // that needs them. Whether that draw will, an object off screen cannot tell (the train
    // window waits at the camera's own place, where it has no size on screen), and a whole
    // chain held meanwhile is a third more.
    // A picture as large as the train window is not held ahead at all: at its first draw it
    // goes up a strip of rows at a time (GlRenderer::streamUpload), one frame's work of some
    // milliseconds, where an offer would hold a copy of it all along and then beside the GPU's.
    const auto worthHolding = [this](const PictureToPrepare& p) {
        int lw = 0, lh = 0;
        gles::levelSize(p.texture->width, p.texture->height, p.finest, gl_->limits(), lw, lh);
        return size_t(lw) * size_t(lh) * 4 < kStreamedFrom;
    };
    for (PictureToPrepare& p : picturesToPrepare(list, float(w), float(h), gl_->limits(), true, asked))
        if (p.held && worthHolding(p)) {
            preparer_->want(std::move(p.held), gl_->limits(), p.finest, false);
            return;
        }
}

// The window, its GL context and the renderer; nothing of the world (another thread may be
// filling it meanwhile).
bool DesktopDriver::openWindow(std::string& reason) {
    if (!reachDisplay(reason) || !createWindowTryingEgl(reason)) return false;
    fullscreen_ = options_.fullscreen;
    sdl().SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
    setFramePace();
    gl_ = std::make_unique<gles::GlRenderer>();
    std::string why;
    if (!gl_->init(why)) {
        reason = "renderer: " + why;
        return false;
    }
    return true;
}

// SDL and its video subsystem on a display that shows something.
bool DesktopDriver::reachDisplay(std::string& reason) {
    auto fail = [&](std::string why) {
        reason = std::move(why);
        return false;
    };
    std::string missing;
    if (!SdlLibrary::load(&missing)) return fail("no window: " + missing);
    // Without XDG_RUNTIME_DIR no Wayland display can be reached, and trying prints a line of
    // libwayland's own on stderr: then only X11 is left.
    if (!sdl().SDL_GetHint(SDL_HINT_VIDEODRIVER) && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("XDG_RUNTIME_DIR")) {
        if (!std::getenv("DISPLAY")) return fail("no display (set DISPLAY or WAYLAND_DISPLAY)");
        sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display: ") + sdl().SDL_GetError());
    sdlVideo_ = true;
    // Without a display SDL falls back to a driver that shows nothing; a window there is no
    // window at all, unless that driver was asked for (tests do).
    const char* driver = sdl().SDL_GetCurrentVideoDriver();
    const char* asked = sdl().SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strstr(asked, driver)))
        return fail("no display (set DISPLAY or WAYLAND_DISPLAY)");
    return true;
}

// The window and its GLES context; on X11, once more through EGL when GLX gives none.
bool DesktopDriver::createWindowTryingEgl(std::string& reason) {
    auto fail = [&](std::string why) {
        reason = std::move(why);
        return false;
    };
    std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const char* driver = sdl().SDL_GetCurrentVideoDriver();
    if (!createWindow(flags) && driver && std::strcmp(driver, "x11") == 0 &&
        !sdl().SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
        // Some X servers offer GLES contexts through GLX and then fail to make one, where
        // EGL on the same display works. SDL reads the hint when it loads the GL library.
        const std::string glx = sdl().SDL_GetError();
        sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
        sdlVideo_ = false;
        sdl().SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_OVERRIDE);
        // Reaching the display again right after letting it go fails now and then ("x11 not
        // available"), more often on a busy machine: a few tries, a moment apart.
        bool again = false;
        for (int attempt = 0; attempt < 5 && !again; ++attempt) {
            if (attempt > 0) sdl().SDL_Delay(50);
            again = sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        }
        if (!again)
            return fail("no OpenGL ES 2 window: GLX: " + glx + "; then the display: " + sdl().SDL_GetError());
        sdlVideo_ = true;
        if (!createWindow(flags))
            return fail("no OpenGL ES 2 window: GLX: " + glx + "; EGL: " + sdl().SDL_GetError());
    }
    if (!window_ || !context_) return fail(std::string("no OpenGL ES 2 window: ") + sdl().SDL_GetError());
    return true;
}

// The shortest frame pace() allows: maxFps, else the display's refresh rate (else 60).
void DesktopDriver::setFramePace() {
    int fps = options_.maxFps;
    if (fps <= 0) {
        SDL_DisplayMode mode{};
        const int display = sdl().SDL_GetWindowDisplayIndex(sdlWindow(window_));
        fps = display >= 0 && sdl().SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                  ? mode.refresh_rate
                  : 60;
    }
    frameSeconds_ = 1.0 / std::clamp(fps, 10, 1000);
}

bool DesktopDriver::createWindow(std::uint32_t flags) {
    sdl().SDL_GL_ResetAttributes();
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl().SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer: the renderer brings its own for the rare frame that needs one
    // (gles/render_target.h).
    sdl().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window_ = sdl().SDL_CreateWindow(options_.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     windowedWidth_, windowedHeight_, flags);
    if (!window_) return false;
    context_ = sdl().SDL_GL_CreateContext(sdlWindow(window_));
    if (context_) return true;
    sdl().SDL_DestroyWindow(sdlWindow(window_));
    window_ = nullptr;
    return false;
}

void DesktopDriver::setWindowIcon() {
    if (options_.icon.empty()) return;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(options_.icon.c_str(), &w, &h, &channels, 4);
    if (!pixels) return;
    if (SDL_Surface* icon =
            sdl().SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        sdl().SDL_SetWindowIcon(sdlWindow(window_), icon);
        sdl().SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

void DesktopDriver::drawableSize(int& w, int& h) const {
    sdl().SDL_GL_GetDrawableSize(sdlWindow(window_), &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
}

void DesktopDriver::apply(const WindowAction& a) {
    if (a.quit) quitting_ = true;
    if (a.toggleFullscreen || (a.leaveFullscreen && fullscreen_)) {
        fullscreen_ = !fullscreen_;
        sdl().SDL_SetWindowFullscreen(sdlWindow(window_), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (a.minimised && !minimised_) {
        minimised_ = true;
        world_.mixer().setPaused(true);
    }
    if (a.restored && minimised_) {
        minimised_ = false;
        world_.mixer().setPaused(false);
        lastCounter_ = sdl().SDL_GetPerformanceCounter(); // the time away is not game time
    }
    if (a.resized && !fullscreen_ && !(sdl().SDL_GetWindowFlags(sdlWindow(window_)) & SDL_WINDOW_MAXIMIZED)) {
        windowedWidth_ = events_.windowWidth();
        windowedHeight_ = events_.windowHeight();
    }
}

void DesktopDriver::openSound() {
    soundTried_ = true;
    if (!options_.sound) return;
    audio_ = std::make_unique<AudioDevice>(world_.mixer());
    // Opened paused: until this loop has seen it open, the loop itself moves the mixer on.
    auto opening = [this] {
        soundOk_ = audio_->open(&soundWhy_, false);
        soundOpened_.store(true, std::memory_order_release);
    };
    try {
        soundOpening_ = std::jthread(opening);
    } catch (const std::system_error&) {
        opening(); // no thread to be had: open it here
    }
}

void DesktopDriver::startSoundWhenOpen() {
    if (!audio_ || soundPulling_ || !soundOpened_.load(std::memory_order_acquire)) return;
    if (soundOpening_.joinable()) soundOpening_.join();
    if (!soundOk_) {
        world_.log().write("sound off: " + soundWhy_);
        audio_.reset();
        return;
    }
    audio_->start();
    soundPulling_ = true;
}

bool DesktopDriver::frame(const Hooks& hooks) {
    if (!window_ || quitting_ || !loaded_) return false;
    return frame_.run(*this, hooks);
}

bool DesktopDriver::away() {
    if (!minimised_) return false;
    // Nothing to show and no game time passes; wait for the window to come back.
    SDL_Event e;
    if (sdl().SDL_WaitEventTimeout(&e, 100)) apply(events_.translate(e, world_.input()));
    return true;
}

double DesktopDriver::now() {
    return EventTranslator::seconds(sdl().SDL_GetTicks());
}

void DesktopDriver::pollEvents(Input& input) {
    SDL_Event e;
    while (sdl().SDL_PollEvent(&e))
        apply(events_.translate(e, input));
}

float DesktopDriver::elapsed() {
    const std::uint64_t now = sdl().SDL_GetPerformanceCounter();
    const double seconds = double(now - lastCounter_) / double(sdl().SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // The first frame is one frame long, not the time it took to open the window.
    return float(std::clamp(presented_ == 0 ? frameSeconds_ : seconds, 0.0, double(kMaxFrameStep)));
}

bool DesktopDriver::pullSound(float) {
    startSoundWhenOpen();
    return soundPulling_;
}

bool DesktopDriver::pictureSize(int& width, int& height) {
    drawableSize(width, height);
    return true;
}

void DesktopDriver::present(const DrawList& list, int w, int h) {
    gl_->loadFontWhenShown(list, world_);
    prepareOffScreenPictures(list, w, h);
    // One frame in flight: the last one is done drawing (it had this frame's step to do it in)
    // before the next goes in, so a GPU that falls behind does not pile up frames in memory.
    if (presented_ > 0) glFinish();
    gl_->render(list, w, h);
    sdl().SDL_GL_SwapWindow(sdlWindow(window_));
    // A window's swap hands the frame to the GPU; an offscreen surface's swap does nothing,
    // and a software GL then keeps every frame's commands queued (tens of megabytes) until
    // its queue is full. The flush hands each frame over as it is done, wherever it shows.
    glFlush();
    // Stamped at the swap: the wait for the next frame's turn is no part of the start.
    if (presented_++ == 0) {
        firstPresent_ = std::chrono::steady_clock::now();
        if (std::getenv("TRAINSPIN_STARTUP_REPORT"))
            std::fprintf(stderr, "trainspin: first frame presented %.0f ms after the start\n",
                         processAge() * 1000);
    }
    pace();
    // The sound card opens once the first picture is up (it takes a while); until then the
    // mixer is pulled silently, so the game's sounds keep their time.
    if (!soundTried_) openSound();
}

void DesktopDriver::pace() {
    // Where vsync does not hold the swap back (switched off, or a display without it), the
    // loop waits out the rest of the frame itself rather than spin the CPU.
    if (frameSeconds_ <= 0) return;
    const double freq = double(sdl().SDL_GetPerformanceFrequency());
    const double spent = double(sdl().SDL_GetPerformanceCounter() - lastCounter_) / freq;
    const double left = frameSeconds_ - spent;
    if (left > 0.001) sdl().SDL_Delay(std::uint32_t(left * 1000));
}

void DesktopDriver::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    world_.quit();
    if (window_) {
        world_.settings().setInt("window.width", windowedWidth_);
        world_.settings().setInt("window.height", windowedHeight_);
    }
}

int DesktopDriver::run(const Hooks& hooks) {
    while (frame(hooks)) {
    }
    shutdown();
    return 0;
}

} // namespace platform::sdl
