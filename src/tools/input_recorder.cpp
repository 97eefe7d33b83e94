/*
 * Turns the feeding calls that an Input reports to its observer into lines of script text. Once
 * attach has installed the observer, fed words each event; those inside a frame wait in
 * frameLines_, while those outside one go straight to the file. endFrame writes the step line and
 * then the waiting events, so open, attach, the endFrame calls and close must come in that order.
 */
#include "tools/input_recorder.h"

#include "tools/number_text.h"

#include "platform/world.h"

namespace tools {

namespace {

std::string exact(double v) { // every digit a double needs to read back the same
    return numberText("%.17g", v);
}

// Nine significant digits bring a float back unchanged: 0.1f is written as 0.100000001.
std::string exact(float v) {
    return numberText("%.9g", double(v));
}

std::string point(platform::Vec2 p) {
    return exact(p.x) + " " + exact(p.y);
}

} // namespace

InputRecorder::~InputRecorder() {
    close();
}

bool InputRecorder::open(const std::string& file, std::string& error) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "--record: cannot write " + file;
        return false;
    }
    out_ << "# A session recorded in the window: one step line for each frame, then its input.\n"
            "# Replay: trainspin --headless --input FILE (with the --scene and --settings of the session)\n";
    return true;
}

void InputRecorder::attach(platform::World& world, std::uint32_t seed) {
    out_ << "0 seed " << seed << "\n";
    input_ = &world.input();
    // The observer holds `this`, so the recorder must stay at its address until close takes the
    // observer off.
    input_->setObserver([this](const platform::Input::Fed& f) { fed(f); });
}

void InputRecorder::fed(const platform::Input::Fed& f) {
    using Fed = platform::Input::Fed;
    if (f.kind == Fed::BeginFrame) {
        inFrame_ = true;
        frameTime_ = f.time;
        frameLines_.clear(); // a frame that never stepped: nothing of it is kept
        return;
    }
    // Mouse and screen lines get the frame's time, or 0 before a frame has begun; touch lines use
    // the event's own time.
    const std::string t = exact(inFrame_ ? frameTime_ : 0.0);
    const std::string finger = std::to_string(f.finger);
    std::string line;
    switch (f.kind) {
    case Fed::TouchDown:
        line = exact(f.time) + " touch-begin " + finger + " " + point(f.pos);
        break;
    case Fed::TouchMove:
        line = exact(f.time) + " touch-move " + finger + " " + point(f.pos);
        break;
    case Fed::TouchUp:
        line = exact(f.time) + " touch-end " + finger + " " + point(f.pos);
        break;
    case Fed::TouchCancel:
        line = exact(f.time) + " touch-cancel " + finger;
        break;
    case Fed::MouseMove:
        line = t + " mouse-move " + point(f.pos);
        break;
    case Fed::MouseDown:
    case Fed::MouseUp:
        line = t + (f.kind == Fed::MouseDown ? " mouse-down " : " mouse-up ") + point(f.pos) + " " +
               std::to_string(f.button);
        break;
    case Fed::ScreenSize:
        line = t + " screen " + std::to_string(f.width) + " " + std::to_string(f.height);
        break;
    case Fed::BeginFrame:
        break;
    }
    if (inFrame_)
        frameLines_.push_back(std::move(line));
    else
        out_ << line << "\n";
}

void InputRecorder::endFrame(float dt) {
    if (!input_) return;
    // The step goes first because the player applies the lines after a step to that step's frame.
    out_ << exact(frameTime_) << " step " << exact(dt) << "\n";
    for (const std::string& line : frameLines_)
        out_ << line << "\n";
    frameLines_.clear();
    inFrame_ = false;
}

bool InputRecorder::close() {
    if (input_) input_->setObserver(nullptr);
    input_ = nullptr;
    if (!out_.is_open()) return true;
    // Flushing before the test lets a failed write of buffered text show in the result.
    out_.flush();
    const bool ok = bool(out_);
    out_.close();
    return ok;
}

} // namespace tools
