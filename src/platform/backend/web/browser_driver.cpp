#include "platform/backend/web/browser_driver.h"

#include "platform/audio/mixer.h"
#include "platform/backend/headless/headless_driver.h"
#include "platform/backend/web/browser_audio.h"
#include "platform/backend/web/browser_page.h"
#include "platform/frame.h"
#include "platform/input/input.h"
#include "platform/render/font.h"
#include "platform/world.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::web {

namespace {

double seconds(double pageMs) {
    return pageMs / 1000.0;
}

// The input model's key of a browser key name ("m", "M", "F3", "Escape"); none for another.
std::optional<Key> keyOf(const char* name) {
    const std::string_view k = name;
    if (k.size() == 1) {
        const char c = k[0];
        if (c >= 'a' && c <= 'z') return Key(int(Key::A) + (c - 'a'));
        if (c >= 'A' && c <= 'Z') return Key(int(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return Key(int(Key::Digit0) + (c - '0'));
        if (c == ' ') return Key::Space;
        return std::nullopt;
    }
    if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F') {
        int n = 0;
        for (char c : k.substr(1))
            n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : 100;
        if (n >= 1 && n <= 12) return Key(int(Key::F1) + n - 1);
        return std::nullopt;
    }
    if (k == "Escape") return Key::Escape;
    if (k == "Enter") return Key::Enter;
    if (k == "Tab") return Key::Tab;
    if (k == "Backspace") return Key::Backspace;
    return std::nullopt;
}

} // namespace

BrowserDriver::BrowserDriver(World& world, BrowserOptions options)
    : world_(world), options_(options), frame_(world) {}

BrowserDriver::~BrowserDriver() {
    audio_.reset();
    gl_.reset();
    if (context_) emscripten_webgl_destroy_context(context_);
}

bool BrowserDriver::open(std::string* reason) {
    auto fail = [&](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = false;
    // No depth buffer, as in the desktop window: the rare frame that needs the depth test
    // draws through a target of the renderer's own (gles/render_target.h).
    attrs.depth = false;
    attrs.stencil = false;
    attrs.premultipliedAlpha = true;
    // The renderer speaks OpenGL ES 2, which WebGL 1 is; WebGL 2 runs the same calls and
    // shaders and also samples pictures of any size, so where it is there, no picture is
    // resized to a power of two first.
    for (int version : {2, 1}) {
        for (bool antialias : {true, false}) {
            attrs.majorVersion = version;
            attrs.antialias = antialias;
            context_ = emscripten_webgl_create_context(options_.canvas, &attrs);
            if (context_ > 0) break;
        }
        if (context_ > 0) break;
    }
    if (context_ <= 0) return fail("no WebGL in this browser");
    emscripten_webgl_make_context_current(context_);

    std::string why;
    gl_ = std::make_unique<gles::GlRenderer>();
    if (!gl_->init(why)) return fail("renderer: " + why);
    fitCanvas();

    const char* canvas = options_.canvas;
    emscripten_set_touchstart_callback(canvas, this, true, reinterpret_cast<em_touch_callback_func>(onTouch));
    emscripten_set_touchmove_callback(canvas, this, true, reinterpret_cast<em_touch_callback_func>(onTouch));
    emscripten_set_touchend_callback(canvas, this, true, reinterpret_cast<em_touch_callback_func>(onTouch));
    emscripten_set_touchcancel_callback(canvas, this, true,
                                        reinterpret_cast<em_touch_callback_func>(onTouch));
    emscripten_set_mousedown_callback(canvas, this, true, reinterpret_cast<em_mouse_callback_func>(onMouse));
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                    reinterpret_cast<em_mouse_callback_func>(onMouse));
    emscripten_set_mousemove_callback(canvas, this, true, reinterpret_cast<em_mouse_callback_func>(onMouse));
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                    reinterpret_cast<em_key_callback_func>(onKey));
    emscripten_set_visibilitychange_callback(
        this, true, reinterpret_cast<em_visibilitychange_callback_func>(onVisibility));
    // A phone takes the GPU back from a page now and then; the answer lets the browser give
    // it back, and then everything is drawn again from the start.
    emscripten_set_webglcontextlost_callback(canvas, this, true, onContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, true, onContextRestored);
    EmscriptenVisibilityChangeEvent v{};
    if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = v.hidden;

    lastFrame_ = emscripten_get_now();
    return true;
}

double BrowserDriver::pixelRatio() {
    return std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
}

void BrowserDriver::fitCanvas() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(options_.canvas, &w, &h);
    const double ratio = pixelRatio();
    const int pw = std::max(1, int(std::lround(w * ratio)));
    const int ph = std::max(1, int(std::lround(h * ratio)));
    if (w == cssWidth_ && h == cssHeight_ && pw == pointers_.pixelWidth() && ph == pointers_.pixelHeight())
        return;
    cssWidth_ = w;
    cssHeight_ = h;
    emscripten_set_canvas_element_size(options_.canvas, pw, ph);
    pointers_.setCanvas(w, h, pw, ph);
    world_.input().setScreenSize(pw, ph);
    // The buttons keep clear of a notch and rounded corners (read again as the phone turns).
    const std::array<float, 4> css = safeInsets();
    world_.input().setSafeInsets(Vec4(css[0], css[1], css[2], css[3]) * float(ratio));
}

int BrowserDriver::onTouch(int type, const void* event, void* self) {
    auto& d = *static_cast<BrowserDriver*>(self);
    const auto& e = *static_cast<const EmscriptenTouchEvent*>(event);
    TouchPoint changed[32];
    int n = 0;
    for (int i = 0; i < e.numTouches && i < 32; ++i)
        if (e.touches[i].isChanged)
            changed[n++] = {e.touches[i].identifier, double(e.touches[i].targetX),
                            double(e.touches[i].targetY)};
    PointerTranslator::Phase phase = PointerTranslator::Phase::Move;
    switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
        phase = PointerTranslator::Phase::Start;
        break;
    case EMSCRIPTEN_EVENT_TOUCHEND:
        phase = PointerTranslator::Phase::End;
        break;
    case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        phase = PointerTranslator::Phase::Cancel;
        break;
    default:
        break;
    }
    d.later([&d, phase, points = std::vector<TouchPoint>(changed, changed + n),
             at = seconds(e.timestamp)](Input& input) { d.pointers_.touches(phase, points, at, input); });
    // No scrolling, zooming or mouse events made from the touch. A cancel cannot be prevented
    // (browsers complain at the attempt): it is only taken note of.
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? 0 : 1;
}

int BrowserDriver::onMouse(int type, const void* event, void* self) {
    auto& d = *static_cast<BrowserDriver*>(self);
    const auto& e = *static_cast<const EmscriptenMouseEvent*>(event);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        d.later([&d, x = double(e.targetX), y = double(e.targetY), at = seconds(e.timestamp)](Input& input) {
            d.pointers_.mouseMove(x, y, at, input);
        });
        return 0;
    }
    // Mouse-up listens on the whole window, so that a drag that leaves the canvas still ends;
    // the canvas fills the page, so page and canvas positions agree.
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    const double x = down ? double(e.targetX) : double(e.clientX);
    const double y = down ? double(e.targetY) : double(e.clientY);
    d.later([&d, down, x, y, button = int(e.button), at = seconds(e.timestamp)](Input& input) {
        d.pointers_.mouseButton(down, x, y, button, at, input);
    });
    return down ? 1 : 0;
}

int BrowserDriver::onKey(int, const void* event, void* self) {
    auto& d = *static_cast<BrowserDriver*>(self);
    const auto& e = *static_cast<const EmscriptenKeyboardEvent*>(event);
    if (e.repeat) return 0;
    if (const auto k = keyOf(e.key)) d.later([k = *k](Input& input) { input.keyDown(k); });
    return 0; // the browser's own keys keep working
}

int BrowserDriver::onVisibility(int, const void* event, void* self) {
    auto& d = *static_cast<BrowserDriver*>(self);
    d.setHidden(static_cast<const EmscriptenVisibilityChangeEvent*>(event)->hidden);
    return 0;
}

int BrowserDriver::onContextLost(int, const void*, void* self) {
    static_cast<BrowserDriver*>(self)->setLost(true);
    return 1; // the browser may restore it
}

int BrowserDriver::onContextRestored(int, const void*, void* self) {
    auto& d = *static_cast<BrowserDriver*>(self);
    // The old renderer's objects went with the old context: a new renderer makes its own,
    // and the pictures and meshes upload again when next drawn.
    if (d.startRenderer()) d.setLost(false);
    return 0;
}

bool BrowserDriver::startRenderer() {
    if (gl_) gl_->abandonContext();
    gl_.reset();
    // The loss leaves its error behind.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    gl_ = std::make_unique<gles::GlRenderer>();
    std::string why;
    if (!gl_->init(why)) {
        world_.log().write("no picture after the WebGL context came back: " + why);
        gl_.reset();
        return false;
    }
    if (fontLoaded_)
        if (auto f = loadGameFont(world_)) gl_->setFont(std::move(f));
    return true;
}

void BrowserDriver::setHidden(bool hidden) {
    const bool was = paused();
    hidden_ = hidden;
    pauseOrGoOn(was);
}

void BrowserDriver::setLost(bool lost) {
    const bool was = paused();
    lost_ = lost;
    pauseOrGoOn(was);
}

void BrowserDriver::pauseOrGoOn(bool wasPaused) {
    const bool now = paused();
    if (now == wasPaused) return;
    world_.mixer().setPaused(now);
    if (audio_) audio_->setPaused(now);
    if (now)
        later([this, at = seconds(emscripten_get_now())](Input& input) { pointers_.cancelAll(at, input); });
    else
        lastFrame_ = emscripten_get_now(); // the time away is not game time
}

void BrowserDriver::takeArrivals() {
    bool font = false;
    for (std::string path = takeArrival(); !path.empty(); path = takeArrival()) {
        // A clip asked for before its file came is cached as absent; forget that.
        world_.mixer().clipCache().erase(path);
        if (path.rfind("fonts/", 0) == 0 || path.rfind("Fonts/", 0) == 0) font = true;
    }
    if (font && !fontLoaded_) {
        if (auto f = loadGameFont(world_)) {
            gl_->setFont(std::move(f));
            fontLoaded_ = true;
        }
    }
}

void BrowserDriver::openSound() {
    soundTried_ = true;
    if (!options_.sound) return;
    audio_ = std::make_unique<BrowserAudio>(world_.mixer());
    if (!audio_->open()) {
        world_.log().write("sound off: no WebAudio in this browser");
        audio_.reset();
    }
}

bool BrowserDriver::away() {
    if (!paused()) return false;
    // Browsers seldom call a hidden page, but when they do, no game time passes; nor while
    // there is no context to draw with. The events wait for the frames to come back.
    lastFrame_ = emscripten_get_now();
    return true;
}

double BrowserDriver::now() {
    frameStart_ = emscripten_get_now();
    // A replay keeps the headless clock: frame n ends at (n + 1) / fps seconds.
    if (replaying()) return HeadlessDriver::fixedNow(world_.time().frameCount, options_.fixedFps);
    return seconds(frameStart_);
}

void BrowserDriver::pollEvents(Input& input) {
    std::vector<std::function<void(Input&)>> events;
    events.swap(waiting_);
    for (auto& e : events)
        e(input);
    fitCanvas();
    takeArrivals();
}

float BrowserDriver::elapsed() {
    if (replaying()) return 1.0f / static_cast<float>(options_.fixedFps);
    const double dt = presented_ == 0 ? 1.0 / 60 : (frameStart_ - lastFrame_) / 1000.0;
    lastFrame_ = frameStart_;
    return float(std::clamp(dt, 0.0, double(kMaxFrameStep)));
}

bool BrowserDriver::pullSound(float) {
    if (replaying()) {
        // The mixer moves on by the frame's game time, as a headless run's does.
        if (options_.replaySound) options_.replaySound();
        return true;
    }
    return audio_ && audio_->running();
}

bool BrowserDriver::pictureSize(int& width, int& height) {
    width = pointers_.pixelWidth();
    height = pointers_.pixelHeight();
    return true;
}

void BrowserDriver::present(const DrawList& list, int width, int height) {
    gl_->render(list, width, height);
    if (presented_++ == 0) pageStarted();
    // The audio context opens once the first picture is up (making one takes a while); the
    // mixer is pulled silently until it runs, so the game's sounds keep their time.
    if (!soundTried_ && !replaying()) openSound();
    syncSettings(world_.settings().file().string());
}

void BrowserDriver::frame() {
    frame_.run(*this, hooks_);
}

void BrowserDriver::run(Hooks hooks) {
    hooks_ = std::move(hooks);
    emscripten_set_main_loop_arg([](void* self) { static_cast<BrowserDriver*>(self)->frame(); }, this, 0, 1);
    __builtin_unreachable();
}

} // namespace platform::web
