/*
 * Turns each SDL event into calls on the input model, and hands what concerns the window itself
 * (quit, resize, minimise, fullscreen) back to the caller as flags. Touches pass through a table
 * that maps SDL's device and finger pair to a small id, which is claimed on the press, looked up
 * on each move and dropped on the release. A left-button drag goes through the same table, so it
 * reaches the input model as a touch. Positions are converted to pixels with y counted upwards
 * from the bottom edge, using the last window size set, so that size has to be current before
 * positions are translated.
 */
#include "platform/backend/sdl/event_translator.h"

#include "platform/input/input.h"

#include <algorithm>

namespace platform::sdl {

// Clamped to at least 1 x 1, so a zero size reported by the window never reaches the input model.
void EventTranslator::setWindowSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

int EventTranslator::fingerFor(SDL_TouchID device, SDL_FingerID finger) const {
    for (const auto& f : fingers_)
        if (f.device == device && f.finger == finger) return f.id;
    return -1;
}

// Takes the lowest id not in use: with 0 and 1 held and 0 released, the next finger gets 0 again.
// It does not look for an existing entry, so callers check first that the pair is not already
// down.
int EventTranslator::claimFinger(SDL_TouchID device, SDL_FingerID finger) {
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({device, finger, id});
    return id;
}

void EventTranslator::releaseFinger(int id) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == id; });
}

// SDL gives touches as fractions of the window with y downwards: in a 1280 x 720 window, (0.25,
// 0.25) becomes (320, 540).
Vec2 EventTranslator::touchPixels(float nx, float ny) const {
    return {nx * float(width_), (1.0f - ny) * float(height_)};
}

// Mouse positions are whole pixels, hence the extra 1: at height 720 the top row 0 becomes 719 and
// the bottom row 719 becomes 0.
Vec2 EventTranslator::mousePixels(int x, int y) const {
    return {float(x), float(height_ - 1 - y)};
}

namespace {
int buttonIndex(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}
} // namespace

// The range cases add an offset to the first key, as SDLK_c gives Key::A + 2, so letters, digits
// and function keys must each stay consecutive and in order in Key.
std::optional<Key> EventTranslator::key(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return Key(int(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return Key(int(Key::Digit0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return Key(int(Key::F1) + (sym - SDLK_F1));
    switch (sym) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
        return Key::Enter;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    default:
        return std::nullopt;
    }
}

WindowAction EventTranslator::translate(const SDL_Event& e, Input& input) {
    WindowAction a;
    switch (e.type) {
    case SDL_QUIT:
        a.quit = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            setWindowSize(e.window.data1, e.window.data2);
            // Passes the clamped members, not the event's raw data, so both sides work with the
            // same size.
            input.setScreenSize(width_, height_);
            a.resized = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            a.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            a.restored = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            a.quit = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases may go to another window once focus is gone, so every held touch, the mouse
            // drag included, is cancelled here. Later moves or releases of those fingers find no
            // id and are ignored.
            for (const auto& f : fingers_)
                input.touchCancel(f.id, seconds(e.window.timestamp));
            fingers_.clear();
            mouseFinger_ = -1;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        // Auto-repeat is dropped before anything else, otherwise holding F11 would keep flipping
        // fullscreen. F11 and Escape set their flag and still go on to the input model as keys.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) a.toggleFullscreen = true;
        if (e.key.keysym.sym == SDLK_ESCAPE) a.leaveFullscreen = true;
        if (const auto k = key(e.key.keysym.sym)) input.keyDown(*k);
        break;
    case SDL_FINGERDOWN: {
        if (e.tfinger.touchId == kMouseDevice) break; // touches made from the mouse: it counts as itself
        if (fingerFor(e.tfinger.touchId, e.tfinger.fingerId) >= 0) break; // already down
        const int id = claimFinger(e.tfinger.touchId, e.tfinger.fingerId);
        input.touchDown(id, touchPixels(e.tfinger.x, e.tfinger.y), seconds(e.tfinger.timestamp));
        break;
    }
    case SDL_FINGERMOTION: {
        const int id = fingerFor(e.tfinger.touchId, e.tfinger.fingerId);
        if (id >= 0) input.touchMove(id, touchPixels(e.tfinger.x, e.tfinger.y), seconds(e.tfinger.timestamp));
        break;
    }
    case SDL_FINGERUP: {
        const int id = fingerFor(e.tfinger.touchId, e.tfinger.fingerId);
        if (id < 0) break;
        input.touchUp(id, touchPixels(e.tfinger.x, e.tfinger.y), seconds(e.tfinger.timestamp));
        // The id is freed only after touchUp has used it; from here on a new finger may claim it.
        releaseFinger(id);
        break;
    }
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches; those fingers were already reported as
        // touches and would count twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (mouseFinger_ >= 0)
            input.touchMove(mouseFinger_, mousePixels(e.motion.x, e.motion.y), seconds(e.motion.timestamp));
        else
            input.mouseMove(mousePixels(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const Vec2 at = mousePixels(e.button.x, e.button.y);
        const int b = buttonIndex(e.button.button);
        // The drag starts only when the table is empty, which is what makes claimFinger return 0.
        // A real finger landing during the drag then gets 1.
        if (b == 0 && down && mouseFinger_ < 0 && fingers_.empty()) {
            // A left-button drag is finger 0, so swipes work with a mouse; finger 0 also drives
            // the pointer and button 0.
            mouseFinger_ = claimFinger(kMouseDevice, 0);
            input.touchDown(mouseFinger_, at, seconds(e.button.timestamp));
        } else if (b == 0 && !down && mouseFinger_ >= 0) {
            input.touchUp(mouseFinger_, at, seconds(e.button.timestamp));
            releaseFinger(mouseFinger_);
            mouseFinger_ = -1;
        } else if (b >= 0) {
            // Right and middle buttons come this way, and so does a left press while a finger is
            // on the screen. Buttons that buttonIndex does not know give -1 and are dropped.
            input.mouseButton(down, at, b);
        }
        break;
    }
    default:
        break;
    }
    return a;
}

} // namespace platform::sdl
