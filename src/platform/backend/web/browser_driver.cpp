#include "platform/backend/web/browser_driver.h"

#include "platform/audio/mixer.h"
#include "platform/backend/web/browser_audio.h"
#include "platform/backend/web/browser_page.h"
#include "platform/input/input.h"
#include "platform/render/font.h"
#include "platform/render/view.h"
#include "platform/world.h"

#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace platform::web {

namespace {

double seconds(double pageMs) {
    return pageMs / 1000.0;
}

} // namespace

BrowserDriver::BrowserDriver(World& world, BrowserOptions options) : world_(world), options_(options) {}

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
    d.pointers_.touches(phase, std::span<const TouchPoint>(changed, std::size_t(n)), seconds(e.timestamp),
                        d.world_.input());
    // No scrolling, zooming or mouse events made from the touch. A cancel cannot be prevented
    // (browsers complain at the attempt): it is only taken note of.
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? 0 : 1;
}

int BrowserDriver::onMouse(int type, const void* event, void* self) {
    auto& d = *static_cast<BrowserDriver*>(self);
    const auto& e = *static_cast<const EmscriptenMouseEvent*>(event);
    Input& input = d.world_.input();
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        d.pointers_.mouseMove(double(e.targetX), double(e.targetY), input);
        return 0;
    }
    // Mouse-up listens on the whole window, so that a drag that leaves the canvas still ends;
    // the canvas fills the page, so page and canvas positions agree.
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    const double x = down ? double(e.targetX) : double(e.clientX);
    const double y = down ? double(e.targetY) : double(e.clientY);
    d.pointers_.mouseButton(down, x, y, e.button, input);
    return down ? 1 : 0;
}

int BrowserDriver::onKey(int, const void* event, void* self) {
    auto& d = *static_cast<BrowserDriver*>(self);
    const auto& e = *static_cast<const EmscriptenKeyboardEvent*>(event);
    if (e.repeat) return 0;
    if ((e.key[0] == 'm' || e.key[0] == 'M') && e.key[1] == '\0') {
        d.muted_ = !d.muted_;
        d.world_.mixer().setMuted(d.muted_);
        return 1;
    }
    return 0;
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
        pointers_.cancelAll(seconds(emscripten_get_now()), world_.input());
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

void BrowserDriver::pullSilently(float dt) {
    owedFrames_ += double(dt) * Mixer::kSampleRate;
    while (owedFrames_ >= 1) {
        const auto n = std::size_t(std::min(owedFrames_, 1024.0));
        world_.mixer().advance(n); // nobody hears it: the voices move on without being mixed
        owedFrames_ -= double(n);
    }
}

void BrowserDriver::frame() {
    const double now = emscripten_get_now();
    Input& input = world_.input();
    if (paused()) {
        // Browsers seldom call a hidden page, but when they do, no game time passes; nor
        // while there is no context to draw with.
        lastFrame_ = now;
        return;
    }
    fitCanvas();
    takeArrivals();
    // The events since the last frame are in the input model already (the browser called the
    // handlers between frames); beginFrame would drop their edges, so the next frame starts
    // here, after the world has stepped.
    const bool fixed = options_.fixedStep > 0;
    const float dt = fixed ? options_.fixedStep
                           : float(std::clamp(presented_ == 0 ? 1.0 / 60 : (now - lastFrame_) / 1000.0, 0.0,
                                              double(kMaxFrameStep)));
    lastFrame_ = now;

    if (hooks_.beforeStep) hooks_.beforeStep(dt);
    if (!world_.begun()) world_.begin();
    world_.step(dt);
    if (hooks_.afterStep) hooks_.afterStep();
    if (!fixed && (!audio_ || !audio_->running())) pullSilently(dt);

    const int w = pointers_.pixelWidth(), h = pointers_.pixelHeight();
    buildDrawList(world_, mainView(world_, {float(w), float(h)}), list_);
    gl_->render(list_, w, h);
    if (presented_++ == 0) pageStarted();
    // The audio context opens once the first picture is up (making one takes a while); the
    // mixer is pulled silently until it runs, so the game's sounds keep their time.
    if (!soundTried_ && !fixed) openSound();
    syncSettings(world_.settings().file().string());
    if (hooks_.afterFrame) hooks_.afterFrame();
    if (!fixed) input.beginFrame(seconds(emscripten_get_now()));
}

void BrowserDriver::run(Hooks hooks) {
    hooks_ = std::move(hooks);
    if (options_.fixedStep <= 0) world_.input().beginFrame(seconds(emscripten_get_now()));
    emscripten_set_main_loop_arg([](void* self) { static_cast<BrowserDriver*>(self)->frame(); }, this, 0, 1);
    __builtin_unreachable();
}

} // namespace platform::web
