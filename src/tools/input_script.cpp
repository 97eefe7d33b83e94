/*
 * Reads a text of timed input events and plays it into a world's Input. parse cuts the text into
 * lines and words, and parseLine checks one line and makes an event of it. InputScriptPlayer then
 * plays the events in one of two ways: feed runs at a fixed frame rate, taking events by time
 * through the pending queues, while a recording alternates nextRecordedFrame and
 * applyRecordedFrame, going through the lines in file order. Both ways end in applyOne, which
 * finds the position and makes the Input call.
 */
#include "tools/input_script.h"

#include "tools/shown_word.h"

#include "platform/file_bytes.h"
#include "platform/input/input.h"
#include "platform/real_number.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/rect_transform.h"
#include "platform/world.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <tuple>

namespace tools {

namespace {

using platform::Vec2;
using Verb = ScriptEvent::Verb;

// Where the line being read stands ("test.input:3: "), put before each message. The error is
// thrown as a ScriptError with its place from where the fault is found, never caught and thrown
// again: the browser build catches nothing, and its page tells a ScriptError's message.
thread_local std::string place;

// Relies on parse having set `place` for the current line. Errors found after parsing build their
// place from the event's own line number instead.
[[noreturn]] void fail(const std::string& message) {
    throw ScriptError(place + message);
}

// Words of a line up to a `#` comment; a quoted `@"..."` word may hold spaces.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        bool quoted = false;
        while (i < line.size()) {
            const char c = line[i];
            // The quotes stay in the word, since target needs them to tell where a name ends. Thus
            // `@"Red Car"+5,0` is one word, and a # or + within the quotes belongs to the name.
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && (std::isspace(static_cast<unsigned char>(c)) || c == '#'))
                break;
            w += c;
            ++i;
        }
        if (quoted) fail("a quote is not closed");
        out.push_back(std::move(w));
    }
    return out;
}

// Stands in messages for InputScript::kMaxNumber, so the two must change together.
constexpr const char* kMaxNumberText = "1000000";

bool number(std::string_view s, double& out) {
    // One leading plus is dropped before parsing, which allows an offset such as `+10,+5`. A plus
    // with nothing after it is no number.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    // Infinity and not-a-number are refused here, so the range checks of the callers need not
    // think of them.
    return platform::parseReal(s, out) && std::isfinite(out);
}

double numberOr(const std::string& w, const char* what) {
    double v = 0;
    if (!number(w, v)) fail(std::string("expected ") + what + ", got " + shownWord(w));
    if (std::fabs(v) > InputScript::kMaxNumber)
        fail(std::string(what) + " must be at most " + kMaxNumberText + " in size, got " + shownWord(w));
    return v;
}

// TARGET: `X Y`, `@Name` or `@Name+DX,DY`; advances `i`.
ScriptTarget target(const std::vector<std::string>& w, size_t& i, const std::string& verb) {
    if (i >= w.size()) fail(verb + " needs a position: X Y or @Name");
    ScriptTarget t;
    const std::string& first = w[i];
    if (first.front() == '@') {
        std::string_view rest = std::string_view(first).substr(1);
        if (!rest.empty() && rest.front() == '"') {
            // The closing quote is sure to be there: words has already refused a line with an open
            // quote. What follows it, if anything, must be an offset.
            const size_t close = rest.find('"', 1);
            t.name = std::string(rest.substr(1, close - 1));
            rest = rest.substr(close + 1);
        } else {
            // An unquoted name ends at the first plus, so a name that holds one has to be quoted.
            const size_t plus = rest.find('+');
            t.name = std::string(rest.substr(0, plus));
            rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus);
        }
        if (t.name.empty()) fail(shownWord(first) + ": @ needs an object name");
        if (!rest.empty()) {
            // The two axes are read apart and may differ in kind: `+50%,-10` gives offsetShare.x
            // 0.5 and offset.y -10, leaving the other two fields as they were.
            const size_t comma = rest.find(',');
            // A pixel offset, or with `%` a share of the object's size on the screen.
            auto part = [](std::string_view text, float& pixels, float& share) {
                const bool percent = !text.empty() && text.back() == '%';
                if (percent) text.remove_suffix(1);
                double v = 0;
                if (!number(text, v) || std::fabs(v) > InputScript::kMaxNumber) return false;
                (percent ? share : pixels) = static_cast<float>(percent ? v / 100 : v);
                return true;
            };
            if (rest.front() != '+' || comma == std::string_view::npos ||
                !part(rest.substr(1, comma - 1), t.offset.x, t.offsetShare.x) ||
                !part(rest.substr(comma + 1), t.offset.y, t.offsetShare.y))
                fail(shownWord(first) + ": expected @Name, @Name+DX,DY or @Name+DX%,DY% (offsets at most " +
                     kMaxNumberText + ")");
        }
        ++i;
        return t;
    }
    // The plain form takes two words, so both must be present before either is read.
    if (i + 1 >= w.size()) fail(verb + " needs a position: X Y or @Name");
    t.point = {static_cast<float>(numberOr(w[i], "X in pixels")),
               static_cast<float>(numberOr(w[i + 1], "Y in pixels"))};
    i += 2;
    return t;
}

int finger(const std::vector<std::string>& w, size_t& i, const std::string& verb) {
    if (i >= w.size()) fail(verb + " needs a finger number");
    const double f = numberOr(w[i], "a finger number");
    // The range is checked while the value is still a double, so the cast below cannot overflow or
    // cut off a fraction.
    if (f != std::floor(f) || f < 0 || f >= platform::Input::kMaxTouches)
        fail("finger must be a whole number from 0 to " + std::to_string(platform::Input::kMaxTouches - 1) +
             ", got " + shownWord(w[i]));
    ++i;
    return static_cast<int>(f);
}

// Both bounds are included. A double holds whole numbers of this size exactly, so even the largest
// seed, 4294967295, comes through unchanged.
double wholeNumber(const std::string& w, const char* what, double lo, double hi) {
    double v = 0;
    if (!number(w, v) || v != std::floor(v) || v < lo || v > hi)
        fail(std::string("expected ") + what + " (a whole number from " + std::to_string(long(lo)) + " to " +
             std::to_string(long(hi)) + "), got " + shownWord(w));
    return v;
}

// Needs at least one word, which parse ensures by skipping blank and comment lines. `i` stands at
// the next unread word, and the helpers move it on past what they take.
ScriptEvent parseLine(const std::vector<std::string>& w) {
    ScriptEvent e;
    size_t i = 0;
    e.time = numberOr(w[i++], "a time in seconds");
    if (e.time < 0) fail("the time must not be negative");
    if (i >= w.size()) fail("a verb must follow the time");
    const std::string verb = w[i++];
    static const std::pair<const char*, Verb> verbs[] = {{"touch-begin", Verb::TouchBegin},
                                                         {"touch-move", Verb::TouchMove},
                                                         {"touch-end", Verb::TouchEnd},
                                                         {"touch-cancel", Verb::TouchCancel},
                                                         {"mouse-move", Verb::MouseMove},
                                                         {"mouse-down", Verb::MouseDown},
                                                         {"mouse-up", Verb::MouseUp},
                                                         {"tap", Verb::Tap},
                                                         {"swipe", Verb::Swipe},
                                                         {"step", Verb::Step},
                                                         {"screen", Verb::Screen},
                                                         {"seed", Verb::Seed}};
    auto it = std::find_if(std::begin(verbs), std::end(verbs), [&](auto& v) { return verb == v.first; });
    if (it == std::end(verbs)) fail("unknown verb " + shownWord(verb));
    e.verb = it->second;
    switch (e.verb) {
    case Verb::TouchBegin:
    case Verb::TouchMove:
    case Verb::TouchEnd:
        e.finger = finger(w, i, verb);
        e.target = target(w, i, verb);
        break;
    case Verb::TouchCancel:
        e.finger = finger(w, i, verb);
        break;
    case Verb::MouseDown:
    case Verb::MouseUp:
        e.target = target(w, i, verb);
        // The button may be left out; the event then keeps the default of its field.
        if (i < w.size()) e.button = wholeNumber(w[i++], "a mouse button", 0, 2);
        break;
    case Verb::MouseMove:
    case Verb::Tap:
        e.target = target(w, i, verb);
        break;
    case Verb::Step:
        if (i >= w.size()) fail("step needs the frame's length in seconds");
        e.seconds = numberOr(w[i++], "the frame's length in seconds");
        if (e.seconds < 0 || e.seconds > 1) fail("a frame lasts from 0 to 1 seconds");
        break;
    case Verb::Screen:
        if (i + 2 > w.size()) fail("screen needs WIDTH HEIGHT in pixels");
        e.width = wholeNumber(w[i], "a width in pixels", 1, 16384);
        e.height = wholeNumber(w[i + 1], "a height in pixels", 1, 16384);
        i += 2;
        break;
    case Verb::Seed:
        if (i >= w.size()) fail("seed needs a whole number");
        e.seed = static_cast<std::uint32_t>(wholeNumber(w[i++], "a seed", 0, 4294967295.0));
        break;
    case Verb::Swipe:
        e.target = target(w, i, verb);
        // The target has already taken its words, so three must remain. In `0 swipe 100 200 50 0
        // 0.5` the target is 100 200, the way is 50 0 and the length is 0.5 s.
        if (i + 3 > w.size()) fail("swipe needs TARGET DX DY SECONDS");
        e.delta = {static_cast<float>(numberOr(w[i], "DX in pixels")),
                   static_cast<float>(numberOr(w[i + 1], "DY in pixels"))};
        e.seconds = numberOr(w[i + 2], "the swipe's length in seconds");
        if (e.seconds < 0) fail("the swipe's length must not be negative");
        i += 3;
        break;
    }
    // Surplus words are an error, so a mistyped line does not pass with part of it ignored.
    if (i < w.size()) fail("unexpected " + shownWord(w[i]) + " after " + verb);
    return e;
}

} // namespace

InputScript InputScript::parse(std::string_view text, const std::string& fileName) {
    InputScript s;
    s.file = fileName;
    int lineNo = 0;
    size_t start = 0;
    // The `<=` lets an empty text, or the empty piece after a final newline, pass through once as
    // a blank line; the break at the end of the text stops the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Files with CRLF line ends read the same as those with LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNo;
        place = fileName + ":" + std::to_string(lineNo) + ": ";
        auto w = words(line);
        if (!w.empty()) {
            ScriptEvent e = parseLine(w);
            e.line = lineNo;
            // A seed is a setting of the whole script and its time plays no part. It stays out of
            // `events`, and if there are several the last one counts.
            if (e.verb == Verb::Seed)
                s.seed = e.seed;
            else
                s.events.push_back(std::move(e));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    // This has to wait until all lines are read, since a step may come after a tap. In a recording
    // a tap would press without lifting, and a swipe would leave its moves in a queue that the
    // recorded path does not empty.
    if (s.recording())
        for (const ScriptEvent& e : s.events)
            if (e.verb == Verb::Tap || e.verb == Verb::Swipe)
                throw ScriptError(fileName + ":" + std::to_string(e.line) +
                                  ": a recording (a script with step lines) holds no taps or swipes");
    return s;
}

bool InputScript::recording() const {
    return std::any_of(events.begin(), events.end(),
                       [](const ScriptEvent& e) { return e.verb == Verb::Step; });
}

InputScript InputScript::load(const std::string& path) {
    std::error_code ec;
    // With the error code a path that cannot be examined does not throw here; it counts as no
    // folder and goes on to the read below.
    if (std::filesystem::is_directory(path, ec)) throw ScriptError(path + ": is a folder, not an input file");
    std::string text;
    if (!platform::readFileText(path, text)) throw ScriptError(path + ": cannot read the input file");
    return parse(text, path);
}

// Reports the first name in file order that the world does not hold now, or nothing when all are
// found. applyOne looks the names up again when it plays them.
std::optional<std::string> InputScript::checkTargets(const platform::World& world) const {
    for (const ScriptEvent& e : events)
        if (!e.target.name.empty() && !world.findAny(e.target.name))
            return file + ":" + std::to_string(e.line) + ": no object named " + shownWord(e.target.name) +
                   " in the scene";
    return std::nullopt;
}

std::optional<Vec2> screenPositionOf(platform::World& world, const platform::GameObject& object) {
    platform::Input& input = world.input();
    const Vec2 screen{static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
    // An object with a RectTransform is placed from the screen size alone and needs no camera.
    if (auto* rt = object.getComponent<platform::RectTransform>()) return rt->screenRect(screen).centre();
    platform::Camera* cam = platform::Camera::main(world);
    if (!cam) return std::nullopt;
    const platform::Vec3 p = cam->worldToScreenPoint(object.transform().position());
    return Vec2{p.x, p.y};
}

std::optional<Vec2> screenSizeOf(platform::World& world, const platform::GameObject& object) {
    platform::Input& input = world.input();
    const Vec2 screen{static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
    if (auto* rt = object.getComponent<platform::RectTransform>()) return rt->screenRect(screen).size();
    platform::Camera* cam = platform::Camera::main(world);
    const auto* renderer = object.getComponent<platform::MeshRenderer>();
    if (!cam || !renderer || !renderer->mesh) return std::nullopt;
    // The picture unturned: the mesh's extent at the object's scale and that of its parents.
    Vec2 size{renderer->mesh->boundsMax - renderer->mesh->boundsMin};
    // The scales multiply up through the parents. Their absolute values are taken so that a
    // mirrored object does not get a negative size.
    for (const platform::Transform* t = &object.transform(); t; t = t->parent())
        size *= Vec2{std::fabs(t->localScale().x), std::fabs(t->localScale().y)};
    const float depth = cam->worldToScreenPoint(object.transform().position()).z;
    // Written this way round, the test also turns away a depth that is not a number, besides
    // objects beside or behind the camera.
    if (!(depth > 0)) return std::nullopt;
    // The view is 2 * depth * tan(fov / 2) units high at that depth. With a 90 degree field of
    // view, depth 5 and a screen 1000 pixels high, that is 10 units, so 100 pixels to the unit.
    const float pixelsPerUnit = screen.y / (2 * depth * std::tan(glm::radians(cam->fieldOfView) / 2));
    return size * pixelsPerUnit;
}

InputScriptPlayer::InputScriptPlayer(const InputScript& script, int fps)
    : script_(script), fps_(std::max(1, fps)) {
    // Sorting indices leaves `events` in file order, which the recorded path and the line numbers
    // in messages depend on.
    order_.resize(script.events.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    // By time; events of one time keep their file order.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](size_t a, size_t b) { return script.events[a].time < script.events[b].time; });
}

// Stops at a step without consuming it, leaving it for nextRecordedFrame. Events go in at their
// own recorded times and by file order, not through order_.
void InputScriptPlayer::applyRecordedUpToStep(platform::World& world) {
    const auto& events = script_.events;
    for (; next_ < events.size() && events[next_].verb != Verb::Step; ++next_) {
        const ScriptEvent& e = events[next_];
        applyOne(world, {0, e.time, e.line, 0, e.verb, e.finger, e.target, next_, 0, 0, {}}, e.time);
    }
}

// Hands out the next step's time and length, or nothing at the end. The frame's own events follow
// the step in the file, so applyRecordedFrame must be called before the next frame is asked for.
std::optional<InputScriptPlayer::RecordedFrame> InputScriptPlayer::nextRecordedFrame(platform::World& world) {
    if (next_ == 0) applyRecordedUpToStep(world); // what came before the first frame: the window's first size
    if (next_ >= script_.events.size()) return std::nullopt;
    const ScriptEvent& step = script_.events[next_++];
    ++frame_;
    return RecordedFrame{step.time, static_cast<float>(step.seconds)};
}

void InputScriptPlayer::applyRecordedFrame(platform::World& world) {
    applyRecordedUpToStep(world);
}

// New events queue behind those already in order_ whatever their times, so one with an early time
// waits until those before it have been taken.
void InputScriptPlayer::eventsAdded() {
    for (size_t i = order_.size(); i < script_.events.size(); ++i)
        order_.push_back(i);
}

bool InputScriptPlayer::finished() const {
    return next_ >= order_.size() && byTime_.empty() && byFrame_.empty(); // (a recording: next_ counts lines)
}

void InputScriptPlayer::feed(platform::World& world) {
    // A frame is named by its end: at 60 fps the first has `now` 1/60. apply moves frame_ on, so
    // the time is worked out before it.
    const double now = static_cast<double>(frame_ + 1) / fps_;
    world.input().beginFrame(now);
    apply(world, now);
}

// A negative time marks an entry bound to a frame number. Script times cannot be mistaken for it,
// as parseLine refuses negative ones.
void InputScriptPlayer::schedule(Pending p) {
    if (p.time >= 0)
        byTime_.push(std::move(p));
    else
        byFrame_.push(std::move(p));
}

void InputScriptPlayer::apply(platform::World& world, double now) {
    const long n = frame_++;
    // kSlack keeps an event that rounding puts a hair after the frame's end from slipping to the
    // next frame.
    while (next_ < order_.size() && script_.events[order_[next_]].time <= now + kSlack) {
        const size_t index = order_[next_++];
        const ScriptEvent& e = script_.events[index];
        schedule({0, e.time, e.line, 0, e.verb, e.finger, e.target, index, 0, 0, {}});
        // The lift comes 0.05 s after the tap's time: at 60 fps a tap at 0 presses in the frame
        // ending at 1/60 and lifts in the one ending at 3/60. The target is looked up afresh then,
        // so the finger lifts where a moving object has got to.
        if (e.verb == Verb::Tap)
            schedule({0, e.time + 0.05, e.line, 1, Verb::TouchEnd, 0, e.target, index, 0, 0, {}});
    }
    // Events due now, by line; applying one may schedule more (a swipe's next move, a tap's
    // end), which join the due ones when they are due in this frame too.
    std::priority_queue<Pending, std::vector<Pending>, ByLine> due;
    auto collect = [&] {
        while (!byTime_.empty() && byTime_.top().time <= now + kSlack) {
            due.push(byTime_.top());
            byTime_.pop();
        }
        while (!byFrame_.empty() && byFrame_.top().frame <= n) {
            due.push(byFrame_.top());
            byFrame_.pop();
        }
    };
    // Collecting again after each event is what lets newly scheduled ones take their place among
    // those still due.
    for (collect(); !due.empty(); collect()) {
        Pending p = due.top();
        due.pop();
        applyOne(world, p, now);
    }
}

// Named targets are resolved here, at the moment of playing, so they follow objects that move.
// Throws a ScriptError when the object or a camera to place it is lacking.
void InputScriptPlayer::applyOne(platform::World& world, const Pending& p, double now) {
    Vec2 pos = p.target.point;
    if (!p.target.name.empty()) {
        const platform::GameObject* o = world.findAny(p.target.name);
        std::optional<Vec2> at = o ? screenPositionOf(world, *o) : std::nullopt;
        if (!at)
            throw ScriptError(script_.file + ":" + std::to_string(p.line) + ": cannot place @" +
                              p.target.name +
                              (o ? " on the screen: the scene has no camera" : ": no such object"));
        pos = *at;
        // The size is measured just for a % offset, so a plain target or pixel offset also works
        // on an object without a mesh. With a share of 0.5, an object 200 pixels wide moves the
        // point by 100.
        if (p.target.offsetShare != Vec2{0, 0}) {
            const std::optional<Vec2> size = screenSizeOf(world, *o);
            if (!size)
                throw ScriptError(script_.file + ":" + std::to_string(p.line) + ": cannot size @" +
                                  p.target.name +
                                  " on the screen for a % offset: it has no picture to measure");
            pos += p.target.offsetShare * *size;
        }
    }
    pos += p.target.offset;
    platform::Input& in = world.input();
    switch (p.verb) {
    case Verb::TouchBegin:
        in.touchDown(p.finger, pos, now);
        break;
    case Verb::TouchMove:
        // A positive step count marks a move made by a swipe; a touch-move from the script has 0
        // there.
        if (p.steps > 0)
            swipeStep(in, p, now);
        else
            in.touchMove(p.finger, pos, now);
        break;
    case Verb::TouchEnd:
        in.touchUp(p.finger, pos, now);
        break;
    case Verb::TouchCancel:
        in.touchCancel(p.finger, now);
        break;
    case Verb::MouseMove:
        in.mouseMove(pos);
        break;
    case Verb::MouseDown:
        in.mouseButton(true, pos, script_.events[p.source].button);
        break;
    case Verb::MouseUp:
        in.mouseButton(false, pos, script_.events[p.source].button);
        break;
    case Verb::Screen:
        in.setScreenSize(script_.events[p.source].width, script_.events[p.source].height);
        break;
    // Nothing to feed: a recording's steps are consumed by nextRecordedFrame, and parse keeps
    // seeds out of the events.
    case Verb::Step:
    case Verb::Seed:
        break;
    case Verb::Tap:
        in.touchDown(0, pos, now);
        break;
    case Verb::Swipe: {
        // The moves are made one at a time, each scheduling the next: a long swipe costs no
        // memory up front.
        in.touchDown(0, pos, now);
        // One move a frame: 0.5 s at 60 fps makes 30 moves. The minimum of 1 gives a swipe of 0 s
        // a move to its end point too.
        const long moves = std::max(1L, std::lround(script_.events[p.source].seconds * fps_));
        // frame_ already counts the next frame here, so the first move comes one frame after the
        // press. `pos` is stored as the start, which keeps the path straight even if the target
        // object moves meanwhile.
        schedule({frame_, -1, p.line, 1, Verb::TouchMove, 0, {}, p.source, 1, moves, pos});
        break;
    }
    }
}

void InputScriptPlayer::swipeStep(platform::Input& in, const Pending& p, double now) {
    const ScriptEvent* e = &script_.events[p.source];
    // The lift takes a frame of its own after the last move, at the same end point. With 30 moves
    // and the press in frame n, the moves fill n+1 to n+30 and the finger lifts in n+31.
    if (p.step > p.steps) {
        in.touchUp(0, p.from + e->delta, now);
        return;
    }
    // Each point is worked out from the start rather than from the one before, so rounding does
    // not build up: step 15 of 30 with a delta of 300 stands at 150, and the last step has a
    // fraction of exactly 1.
    const float f = static_cast<float>(p.step) / static_cast<float>(p.steps);
    in.touchMove(0, p.from + e->delta * f, now);
    // The count is a long, but the entry's fourth field is an int, so the value is capated at
    // INT_MAX there while `step` itself goes on in full.
    const long step = p.step + 1;
    schedule({p.frame + 1,
              -1,
              p.line,
              static_cast<int>(std::min<long>(step, INT_MAX)),
              Verb::TouchMove,
              0,
              {},
              p.source,
              step,
              p.steps,
              p.from});
}

} // namespace tools
