/*
 * Turns a stream of touch and mouse events into one stable state per frame. Touch events go
 * through apply to fold, which either works them into the finger's record or refuses them; refused
 * ones queue in waiting_ until beginFrame applies them again. Readers see touches_, a copy that
 * sync rebuilds from fingers_ after each change. Mouse events skip the queue and act at once on
 * the pointer and buttons, which finger 0 shares.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const Touch kNoTouch{};

bool finite(double t) {
    return std::isfinite(t);
}

} // namespace

// The reference points into touches_, which sync rebuilds, so it must not be kept across
// beginFrame or a touch event.
const Touch& Input::getTouch(int i) const {
    if (i < 0 || i >= touchCount()) return kNoTouch;
    return touches_[static_cast<size_t>(i)];
}

bool Input::getMouseButtonDown(int button) const {
    if (button < 0 || button >= static_cast<int>(buttons_.size())) return false;
    return buttons_[static_cast<size_t>(button)].down;
}

bool Input::getMouseButton(int button) const {
    if (button < 0 || button >= static_cast<int>(buttons_.size())) return false;
    const Button& b = buttons_[static_cast<size_t>(button)];
    return b.held() || b.down;
}

bool Input::getMouseButtonUp(int button) const {
    if (button < 0 || button >= static_cast<int>(buttons_.size())) return false;
    return buttons_[static_cast<size_t>(button)].up;
}

float Input::getAxis(std::string_view name) const {
    if (name == "Mouse X") return pointerMotion_.x * kMouseAxisScale;
    if (name == "Mouse Y") return pointerMotion_.y * kMouseAxisScale;
    return 0;
}

bool Input::getKeyDown(Key key) const {
    const auto k = static_cast<size_t>(key);
    return k < keysDown_.size() && keysDown_[k];
}

void Input::beginFrame(double now) {
    if (observer_) observer_({.kind = Fed::BeginFrame, .time = now});
    for (Button& b : buttons_)
        b.down = b.up = false;
    keysDown_.fill(false);
    pointerMotion_ = {0, 0};

    // This runs before the phases are reset: once set to Stationary, a lifted finger could no
    // longer be told from one still down and would stay in the list.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : fingers_) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = {0, 0};
        f.touch.deltaTime = finite(now) && now > f.lastChange ? static_cast<float>(now - f.lastChange) : 0.0f;
        f.changedBefore = f.lastChange;
    }

    std::vector<Event> waiting;
    // apply may queue events again, so the loop walks a separate list while waiting_ starts empty.
    // Down, up, down of one finger in one frame thus spreads over three: Began, then Ended, then a
    // new Began.
    waiting.swap(waiting_);
    for (const Event& e : waiting)
        apply(e);
    sync();
}

void Input::touchDown(int fingerId, Vec2 pos, double timestamp) {
    if (observer_) observer_({.kind = Fed::TouchDown, .finger = fingerId, .pos = pos, .time = timestamp});
    apply({EventKind::Down, fingerId, pos, timestamp});
    sync();
}

void Input::touchMove(int fingerId, Vec2 pos, double timestamp) {
    if (observer_) observer_({.kind = Fed::TouchMove, .finger = fingerId, .pos = pos, .time = timestamp});
    apply({EventKind::Move, fingerId, pos, timestamp});
    sync();
}

void Input::touchUp(int fingerId, Vec2 pos, double timestamp) {
    if (observer_) observer_({.kind = Fed::TouchUp, .finger = fingerId, .pos = pos, .time = timestamp});
    apply({EventKind::Up, fingerId, pos, timestamp});
    sync();
}

void Input::touchCancel(int fingerId, double timestamp) {
    if (observer_) observer_({.kind = Fed::TouchCancel, .finger = fingerId, .time = timestamp});
    apply({EventKind::Cancel, fingerId, {0, 0}, timestamp});
    sync();
}

void Input::mouseMove(Vec2 pos) {
    if (observer_) observer_({.kind = Fed::MouseMove, .pos = pos});
    if (isFinite(pos)) movePointer(pos, true);
}

void Input::mouseButton(bool down, Vec2 pos, int button) {
    if (observer_) observer_({.kind = down ? Fed::MouseDown : Fed::MouseUp, .pos = pos, .button = button});
    if (button < 0 || button >= static_cast<int>(buttons_.size())) return;
    // A position that is not finite leaves the pointer where it is, but the button still changes,
    // so a release is not lost.
    if (isFinite(pos)) movePointer(pos, true);
    setButton(button, true, down, true);
}

void Input::setScreenSize(int width, int height) {
    if (observer_) observer_({.kind = Fed::ScreenSize, .width = width, .height = height});
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

// The limits come from the screen size held at this call, so a new size is to be set before the
// insets that belong to it.
void Input::setSafeInsets(const Vec4& insets) {
    // Each edge from nothing to the whole screen; what is not a number counts as none.
    const auto edge = [](float v, int side) {
        return std::isfinite(v) ? std::clamp(v, 0.0f, float(side)) : 0.0f;
    };
    safeInsets_ = {edge(insets.x, screenWidth_), edge(insets.y, screenHeight_), edge(insets.z, screenWidth_),
                   edge(insets.w, screenHeight_)};
}

void Input::keyDown(Key key) {
    const auto k = static_cast<size_t>(key);
    if (k < keysDown_.size()) keysDown_[k] = true;
}

void Input::apply(const Event& e) {
    // Once an event of a finger waits, the later ones of that finger wait behind it.
    bool behind = std::any_of(waiting_.begin(), waiting_.end(),
                              [&](const Event& w) { return w.fingerId == e.fingerId; });
    // An event behind another must not reach fold at all, since fold would change the finger out
    // of order.
    if ((behind || !fold(e)) && waiting_.size() < kMaxWaiting) waiting_.push_back(e);
}

// True means the event is finished with, whether it was used or ignored; false means it must be
// tried again. Each false return comes before anything is changed, so a retry starts clean.
bool Input::fold(const Event& e) {
    const int i = indexOf(e.fingerId);
    if (e.kind == EventKind::Down) {
        if (i >= 0) {
            const TouchPhase p = fingers_[static_cast<size_t>(i)].touch.phase;
            // Lifted in this frame: the new touch begins next frame. Still down: ignored.
            return !(p == TouchPhase::Ended || p == TouchPhase::Canceled);
        }
        if (!isFinite(e.pos) || static_cast<int>(fingers_.size()) >= kMaxTouches) return true;
        Finger f;
        f.touch.fingerId = e.fingerId;
        f.touch.phase = TouchPhase::Began;
        f.touch.position = e.pos;
        f.touch.deltaTime = 0;
        f.lastChange = finite(e.timestamp) ? e.timestamp : 0.0;
        f.changedBefore = f.lastChange;
        // The last tap is shared by all fingers. After a first tap lifted at 2.0 s, a touch 10
        // pixels away at 2.2 s gets tapCount 2, while one at 2.4 s starts again at 1. A touch
        // stamped before that lift also counts as 1.
        const bool again = f.lastChange - lastTapEnd_ <= kMultiTapSeconds && f.lastChange >= lastTapEnd_ &&
                           length(e.pos - lastTapPos_) <= kMultiTapPixels;
        f.touch.tapCount = again ? lastTapCount_ + 1 : 1;
        fingers_.push_back(f);
        if (e.fingerId == 0) {
            movePointer(e.pos, false);
            setButton(0, false, true, true);
        }
        return true;
    }

    if (i < 0) return true; // not down: ignored
    Finger& f = fingers_[static_cast<size_t>(i)];
    Touch& t = f.touch;
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
        return false; // would hide this frame's Began or Ended: next frame

    Vec2 pos = e.pos;
    if (!isFinite(pos)) {
        if (e.kind == EventKind::Move) return true; // ignored
        pos = t.position;                           // a lift still ends the touch
    }
    const double ts = finite(e.timestamp) ? e.timestamp : f.lastChange;
    // Measured from changedBefore, not lastChange, which an earlier event of this frame may have
    // moved. With the previous change at 1.000, a move and a lift both at 1.016 each give about
    // 0.016.
    t.deltaTime = ts > f.changedBefore ? static_cast<float>(ts - f.changedBefore) : 0.0f;
    f.lastChange = std::max(f.lastChange, ts);

    // A cancel leaves the position and the lastTap fields alone, so it never counts as the first
    // half of a double tap.
    if (e.kind == EventKind::Cancel) {
        t.phase = TouchPhase::Canceled;
        if (e.fingerId == 0) setButton(0, false, false, false);
        return true;
    }
    // Each step is taken from the position before it, so the sum must come before the assignment:
    // from x 100, moves to 110 and 125 give 10 + 15 = 25.
    t.deltaPosition += pos - t.position;
    t.position = pos;
    if (e.fingerId == 0) movePointer(pos, true);
    if (e.kind == EventKind::Move) {
        t.phase = TouchPhase::Moved;
        return true;
    }
    t.phase = TouchPhase::Ended;
    lastTapEnd_ = f.lastChange;
    lastTapPos_ = pos;
    lastTapCount_ = t.tapCount;
    if (e.fingerId == 0) setButton(0, false, false, true);
    return true;
}

int Input::indexOf(int fingerId) const {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].touch.fingerId == fingerId) return static_cast<int>(i);
    return -1;
}

// Mouse and finger hold the button separately, and edges follow the two combined. If the mouse
// holds button 0 when finger 0 lands, there is no second down edge, and the up edge waits until
// both have let go.
void Input::setButton(int button, bool mouse, bool held, bool edge) {
    Button& b = buttons_[static_cast<size_t>(button)];
    const bool was = b.held();
    (mouse ? b.mouseHeld : b.fingerHeld) = held;
    if (!was && b.held()) b.down = true;
    if (was && !b.held() && edge) b.up = true;
}

void Input::movePointer(Vec2 pos, bool counts) {
    if (counts) pointerMotion_ += pos - pointer_;
    pointer_ = pos;
}

// Keeps the order of fingers_, where new fingers go at the end and removal does not reorder the
// rest.
void Input::sync() {
    touches_.clear();
    for (const Finger& f : fingers_)
        touches_.push_back(f.touch);
}

} // namespace platform
