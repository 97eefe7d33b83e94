// This frame's input: touches, the pointer, the pointer buttons, the mouse axes, the keys pressed
// and the screen size.
//
// The game reads input only through this model; a backend (or an input script) fills it. Each
// frame the feeder calls beginFrame(now) first, then reports what happened since the last frame,
// then the world steps. Timestamps are seconds on any clock that never jumps, the same clock as
// `now`.
//
//   // feeding (backend, input script)
//   input.beginFrame(now);
//   input.touchDown(0, {400, 300}, now);
//   // reading (game code)
//   for (int i = 0; i < input.touchCount(); ++i)
//       if (input.getTouch(i).phase == TouchPhase::Ended) ...;
//   if (input.getMouseButtonDown(0)) ray = camera.screenPointToRay(input.mousePosition());
//
// Rules:
// - Positions are pixels, origin bottom-left, y up. Off-screen positions are kept as given.
// - Finger ids are small integers the backend assigns (lowest free first); finger 0 is the primary
//   finger: it moves the pointer and drives mouse button 0, as a mouse would.
// - Phases: a touch shows Began in the frame its finger goes down, Moved in a frame in which it
//   moved, Stationary in a frame in which nothing happened to it, and Ended or Canceled in the
//   frame it was lifted or taken away; the frame after that it is gone.
// - Several events of one finger in one frame fold: moves add up into one Moved (deltaPosition is
//   their sum); a lift after moves gives Ended in that frame. Events that would hide the Began or
//   the Ended of a touch wait for the next frame: down+up in one frame is Began in this frame and
//   Ended in the next; up+down in one frame is Ended now and a new Began next frame.
// - deltaTime is the seconds from the touch's previous recorded change to its latest event. A
//   frame's touch is one record, so the previous change is the latest event of that finger in an
//   earlier frame: a lift that comes in the same frame (and, as desktop events are stamped when
//   they are read, often the same millisecond) as the last move is timed from the frame before,
//   as a flick should be, not reported as 0. For a Began touch it is 0, for a Stationary one the
//   seconds from its last change to `now` of beginFrame. Zero when the events share a timestamp
//   (the reader decides what a zero means). A clock that goes backwards yields 0, never a
//   negative value.
// - Robustness: an event with a NaN or infinite position is ignored, except a lift, which still
//   ends the touch at its last position; a non-finite timestamp counts as the finger's previous
//   timestamp. A move, lift or cancel of a finger that is not down is ignored, and so is a second
//   down of a finger that is already down (its later moves count). At most kMaxTouches fingers
//   are down at once; the downs of further fingers are ignored, and with them those fingers'
//   later events.
// - Mouse buttons 0, 1 and 2 are tracked; other buttons are ignored and read as never pressed.
//   Button 0 is pressed while the mouse button or finger 0 is down; its down and up edges show in
//   the frame they happened, both of them when a press is shorter than a frame, and
//   getMouseButton is true in a frame in which the button went down even if it went up again.
//   A cancelled finger 0 releases button 0 without an up edge (nothing was clicked).
// - Axes "Mouse X" and "Mouse Y": pointer movement since the previous frame in pixels times
//   kMouseAxisScale (0.1), from mouse moves and moves of finger 0. The jump of the pointer to
//   where finger 0 comes down is not movement. Any other axis name reads 0.
// - Keys: getKeyDown is true in the frame a key went down (a held key's repeats are not presses).
//   Keys are the player's controls of the program (the app binds them), not the game's input: they
//   are not reported to the observer, so a recorded session holds none.
// - The screen size is at least 1 x 1; smaller sizes given to setScreenSize are raised to 1.
#pragma once

#include "platform/math.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys a backend reports: letters, digits, function keys and a few others.
enum class Key {
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Space, Enter, Tab, Backspace,
    Count
    // clang-format on
};

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    float deltaTime = 0;
    // 1 for a single tap; 2 and more when the finger came down again quickly near the last tap.
    int tapCount = 1;
};

class Input {
  public:
    static constexpr int kMaxTouches = 32;
    static constexpr float kMouseAxisScale = 0.1f;
    // Events waiting for a later frame beyond this many are dropped (a runaway feeder).
    static constexpr size_t kMaxWaiting = 1024;
    // A new touch counts as the next tap when it begins within this time and distance of the
    // end of the previous touch.
    static constexpr double kMultiTapSeconds = 0.3;
    static constexpr float kMultiTapPixels = 40;

    Input() = default;

    // --- reading -----------------------------------------------------------------------------
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The i-th touch of this frame, in the order the fingers went down. Out of range: a touch
    // with fingerId -1 and phase Canceled.
    const Touch& getTouch(int i) const;
    const std::vector<Touch>& touches() const { return touches_; }

    Vec2 mousePosition() const { return pointer_; }
    bool getMouseButtonDown(int button) const;
    bool getMouseButton(int button) const;
    bool getMouseButtonUp(int button) const;
    float getAxis(std::string_view name) const;
    bool getKeyDown(Key key) const;

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // The edges of the screen that a notch, a rounded corner or a system bar covers, in pixels
    // in from each side: (left, bottom, right, top). None unless the platform reports some (a
    // browser on a phone does); interface elements placed against the screen keep clear of them.
    const Vec4& safeInsets() const { return safeInsets_; }
    void setSafeInsets(const Vec4& leftBottomRightTop);

    // --- feeding -----------------------------------------------------------------------------
    // Starts a frame: clears the button edges and the axes, makes last frame's Began and Moved
    // touches Stationary, drops the Ended and Canceled ones, then applies the events that waited.
    void beginFrame(double now);
    void touchDown(int fingerId, Vec2 pos, double timestamp);
    void touchMove(int fingerId, Vec2 pos, double timestamp);
    void touchUp(int fingerId, Vec2 pos, double timestamp);
    void touchCancel(int fingerId, double timestamp);
    void mouseMove(Vec2 pos);
    // A mouse button went down or up with the pointer at `pos` (a move to `pos` first).
    void mouseButton(bool down, Vec2 pos, int button = 0);
    void setScreenSize(int width, int height);
    void keyDown(Key key);

    // --- recording ---------------------------------------------------------------------------
    // Every feeding call above, with its arguments as given, before it takes effect: what a
    // recorder writes down to play the session again.
    struct Fed {
        enum Kind {
            BeginFrame,
            TouchDown,
            TouchMove,
            TouchUp,
            TouchCancel,
            MouseMove,
            MouseDown,
            MouseUp,
            ScreenSize
        };
        Kind kind = BeginFrame;
        int finger = 0;
        Vec2 pos{0, 0};
        double time = 0; // beginFrame's now, a touch's timestamp
        int button = 0;
        int width = 0, height = 0;
    };
    void setObserver(std::function<void(const Fed&)> observer) { observer_ = std::move(observer); }

  private:
    enum class EventKind { Down, Move, Up, Cancel };
    struct Event {
        EventKind kind;
        int fingerId;
        Vec2 pos;
        double timestamp;
    };
    struct Finger {
        Touch touch;
        double lastChange = 0;    // timestamp of the touch's latest event
        double changedBefore = 0; // lastChange as it stood when this frame began
    };
    struct Button {
        bool mouseHeld = false;
        bool fingerHeld = false; // finger 0, button 0 only
        bool down = false;       // edges this frame
        bool up = false;
        bool held() const { return mouseHeld || fingerHeld; }
    };

    void apply(const Event& e);
    // Whether the event fits into this frame (false: it waits for the next frame).
    bool fold(const Event& e);
    int indexOf(int fingerId) const;
    void setButton(int button, bool mouse, bool held, bool edge);
    void movePointer(Vec2 pos, bool counts);
    void sync();

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_; // this frame's view of fingers_
    std::vector<Event> waiting_;
    std::array<Button, 3> buttons_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysDown_{}; // edges this frame
    Vec2 pointer_{0, 0};
    Vec2 pointerMotion_{0, 0};
    double lastTapEnd_ = -1e9;
    Vec2 lastTapPos_{0, 0};
    int lastTapCount_ = 0;
    std::function<void(const Fed&)> observer_;
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    Vec4 safeInsets_{0, 0, 0, 0};
};

} // namespace platform
