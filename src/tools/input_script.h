// Input scripts: touches and mouse events at given times, fed into the world's input model
// by a headless run (or the demo in the window).
//
// One event a line, `TIME VERB ARGS...`; `#` starts a comment, blank lines are ignored. TIME is
// in seconds; an event applies in the first frame at or after its time, events of one frame in
// file order.
//   touch-begin F X Y | touch-move F X Y | touch-end F X Y | touch-cancel F
//   mouse-move X Y | mouse-down X Y | mouse-up X Y
//   tap TARGET                      touch-begin 0 TARGET, touch-end 0 TARGET 0.05 s later
//   mouse-down X Y BUTTON, mouse-up X Y BUTTON   another button than 0 (1 right, 2 middle)
//   screen W H                      the screen's size in pixels from then on
//   seed N                          the run's random seed, unless --seed gives one
//   swipe TARGET DX DY SECONDS      touch-begin 0 at TARGET, one touch-move a frame along the
//                                   line to TARGET + (DX, DY) for SECONDS, touch-end at the last
//                                   point one frame after the last move
// Every number is at most 1,000,000 in size (InputScript::kMaxNumber): a time or a swipe of up
// to about eleven days, positions and offsets of up to a million pixels.
// A recording (what --record writes) has a `TIME step DT` line for each frame of the session:
// played frame by frame, each frame starts at its step line's TIME (the input clock of the
// window), takes the lines after it in file order at their own TIMEs, and lasts DT seconds of
// game time (0 to 1). A recording holds no taps or swipes.
// F is a finger (0 is the primary one); X Y are pixels, origin bottom-left, y up. In place of
// `X Y` (and as TARGET): `@Name`, the screen position of that object at the event's frame (a
// UI element: the centre of its rectangle; a scene object: its position through the main
// camera), or `@Name+DX,DY` with an offset in pixels. An offset that ends in `%` is a share of
// the object's size on the screen (DX of its width, DY of its height), so that it lands on the
// same spot of the object at any screen size: `@spinCylinder+23%,-15%`. The size is its
// rectangle's for a UI element, and for a scene object its picture's (the mesh of its
// renderer at the object's scale, unturned) seen at its depth. A name with spaces is quoted:
// @"bg 1".
//
//   InputScript script = InputScript::parse(text, "demo.input");   // throws ScriptError
//   InputScriptPlayer player(script, 60);
//   player.feed(world);   // before each world.step
#pragma once

#include "platform/math.h"

#include <cstdint>
#include <optional>
#include <queue>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class World;
class GameObject;
class Input;
} // namespace platform

namespace tools {

// "FILE:LINE: message".
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScriptTarget {
    std::string name; // empty: the point itself
    platform::Vec2 point{0, 0};
    platform::Vec2 offset{0, 0};      // pixels
    platform::Vec2 offsetShare{0, 0}; // of the object's on-screen width (x) and height (y)
};

struct ScriptEvent {
    enum class Verb {
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        Tap,
        Swipe,
        Step,   // a recording's frame
        Screen, // the screen's size
        Seed    // the run's random seed (kept in InputScript::seed)
    };
    double time = 0;
    Verb verb = Verb::TouchBegin;
    int finger = 0;
    ScriptTarget target;
    platform::Vec2 delta{0, 0}; // swipe
    double seconds = 0;         // swipe; a step's frame length
    int button = 0;             // mouse-down, mouse-up
    int width = 0, height = 0;  // screen
    std::uint32_t seed = 0;
    int line = 0;
};

struct InputScript {
    // Every number of a script (times, lengths, pixels, offsets) is at most this in size; a
    // larger one is an error of its line.
    static constexpr double kMaxNumber = 1e6;

    std::string file;
    std::vector<ScriptEvent> events; // in file order
    std::optional<std::uint32_t> seed;

    // A recording: a script with step lines, played frame by frame (nextRecordedFrame).
    bool recording() const;

    static InputScript parse(std::string_view text, const std::string& fileName);
    static InputScript load(const std::string& path);
    // "FILE:LINE: ..." for the first `@Name` that names no object of the world; nothing if all do.
    std::optional<std::string> checkTargets(const platform::World& world) const;
};

// The screen position of an object: the centre of its UI rectangle, or its world position
// through the main camera; nothing when neither applies (no camera).
std::optional<platform::Vec2> screenPositionOf(platform::World& world, const platform::GameObject& object);

class InputScriptPlayer {
  public:
    // `fps` paces a headless run's clock (feed); a window's frames bring their own time (apply).
    explicit InputScriptPlayer(const InputScript& script, int fps = 60);
    // An event is due in the first frame that ends at or after its time, less this slack (which
    // absorbs the rounding of sums like 1.0 + 0.05).
    static constexpr double kSlack = 1e-7;

    // Headless: starts frame n in the input model (beginFrame at (n + 1) / fps seconds) and
    // applies the events due in it. Call once per frame, before world.step.
    void feed(platform::World& world);
    // One frame ending at `now` seconds, whose input snapshot is already started: applies the
    // events due by then. Call once per frame, before world.step.
    void apply(platform::World& world, double now);
    // A recording's next frame: its step line's time (the moment its input frame begins) and
    // its length for world.step; nothing after the last frame. Lines before the first step
    // apply here, before the first frame.
    struct RecordedFrame {
        double time;
        float seconds;
    };
    std::optional<RecordedFrame> nextRecordedFrame(platform::World& world);
    // The lines of that frame, up to the next step line in file order, each at its own time;
    // once its input frame has begun.
    void applyRecordedFrame(platform::World& world);
    // Takes the events appended to the script since it was given (or since the last call),
    // none earlier than the latest it holds: a script that grows as it plays (the monkey's).
    void eventsAdded();
    // Frames so far.
    long frame() const { return frame_; }
    bool finished() const;

  private:
    struct Pending {
        long frame;  // due in this frame (swipe moves and ends) ...
        double time; // ... or at this time (everything else); -1 when by frame
        int line;
        int sub;
        ScriptEvent::Verb verb;
        int finger;
        ScriptTarget target; // resolved when it applies
        size_t source;       // the script event's index
        long step = 0;       // a swipe's move: this one of `steps` (steps + 1: the lift)
        long steps = 0;
        platform::Vec2 from{0, 0}; // where the swipe began
    };
    // Heap orders: the earliest first; among due events, the first line (and part of it).
    struct ByTime {
        bool operator()(const Pending& a, const Pending& b) const { return b.time < a.time; }
    };
    struct ByFrame {
        bool operator()(const Pending& a, const Pending& b) const { return b.frame < a.frame; }
    };
    struct ByLine {
        bool operator()(const Pending& a, const Pending& b) const {
            return b.line < a.line || (b.line == a.line && b.sub < a.sub);
        }
    };
    void applyOne(platform::World& world, const Pending& p, double now);
    // A recording's lines from next_ up to the next step line.
    void applyRecordedUpToStep(platform::World& world);
    void swipeStep(platform::Input& in, const Pending& p, double now);
    void schedule(Pending p);

    const InputScript& script_;
    int fps_;
    long frame_ = 0;
    size_t next_ = 0; // next script event (in time order) to schedule
    std::vector<size_t> order_;
    std::priority_queue<Pending, std::vector<Pending>, ByTime> byTime_;
    std::priority_queue<Pending, std::vector<Pending>, ByFrame> byFrame_;
};

// Where an object shows on a screen of the input model's size: the centre of its interface
// rectangle, else its position seen by the main camera; none without a camera.
std::optional<platform::Vec2> screenPositionOf(platform::World& world, const platform::GameObject& object);
// How large it shows there, in pixels (see `%` offsets above); none without a camera, for an
// object behind it, or for a scene object without a mesh renderer.
std::optional<platform::Vec2> screenSizeOf(platform::World& world, const platform::GameObject& object);

} // namespace tools
