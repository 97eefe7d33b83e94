/*
 * Keeps a table of the pointers that are down and turns browser events into calls on the input
 * model. A press claims an entry, moves look up its id, and a release or cancel reports the id
 * before freeing it. A left-button drag sits in the same table, so it never shares an id with a
 * touch. Positions use the scales of the latest setCanvas, so that call comes first.
 */
#include "platform/backend/web/pointer_translator.h"

#include "platform/input/input.h"

#include <algorithm>

namespace platform::web {

void PointerTranslator::setCanvas(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
    // A canvas without a CSS size keeps scale 1 instead of dividing by zero.
    scaleX_ = cssWidth > 0 ? double(pixelWidth_) / cssWidth : 1;
    scaleY_ = cssHeight > 0 ? double(pixelHeight_) / cssHeight : 1;
}

Vec2 PointerTranslator::toPixels(double x, double y) const {
    // With a 390x844 canvas on 1170x2532 pixels both scales are 3, so (100, 200) becomes (300,
    // 2532 - 600 = 1932).
    return {float(x * scaleX_), float(double(pixelHeight_) - y * scaleY_)};
}

int PointerTranslator::fingerFor(long identifier) const {
    for (const auto& f : fingers_)
        if (f.identifier == identifier) return f.id;
    return -1;
}

int PointerTranslator::claim(long identifier) {
    int id = 0;
    // If ids 0 and 1 are down and 0 lifts, the next press gets 0 again while 1 keeps its own.
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({identifier, id});
    return id;
}

void PointerTranslator::release(int id) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == id; });
}

void PointerTranslator::touches(Phase phase, std::span<const TouchPoint> changed, double seconds,
                                Input& input) {
    for (const TouchPoint& p : changed) {
        int id = fingerFor(p.identifier);
        const Vec2 at = toPixels(p.x, p.y);
        switch (phase) {
        case Phase::Start:
            if (id >= 0) break; // already down
            id = claim(p.identifier);
            input.touchDown(id, at, seconds);
            break;
        case Phase::Move:
            if (id >= 0) input.touchMove(id, at, seconds);
            break;
        case Phase::End:
            if (id < 0) break;
            input.touchUp(id, at, seconds);
            release(id);
            break;
        case Phase::Cancel:
            if (id < 0) break;
            input.touchCancel(id, seconds);
            release(id);
            break;
        }
    }
}

void PointerTranslator::mouseMove(double x, double y, double seconds, Input& input) {
    if (mouseFinger_ >= 0)
        input.touchMove(mouseFinger_, toPixels(x, y), seconds);
    else
        input.mouseMove(toPixels(x, y));
}

void PointerTranslator::mouseButton(bool down, double x, double y, int browserButton, double seconds,
                                    Input& input) {
    static constexpr int kGameButton[] = {0, 2, 1}; // browser: left, middle, right
    if (browserButton < 0 || browserButton > 2) return;
    const Vec2 at = toPixels(x, y);
    if (browserButton == 0 && down && mouseFinger_ < 0 && fingers_.empty()) {
        // Held in fingers_, the drag makes a touch that starts meanwhile take id 1, and cancelAll
        // reaches it too.
        mouseFinger_ = claim(kMouseIdentifier);
        input.touchDown(mouseFinger_, at, seconds);
    } else if (browserButton == 0 && !down && mouseFinger_ >= 0) {
        input.touchUp(mouseFinger_, at, seconds);
        release(mouseFinger_);
        mouseFinger_ = -1;
    } else if (browserButton != 0 || mouseFinger_ < 0) {
        // Left lands here only without a drag, such as a press while a touch is down; a second
        // left press during a drag is dropped.
        input.mouseButton(down, at, kGameButton[browserButton]);
    }
}

void PointerTranslator::cancelAll(double seconds, Input& input) {
    for (const auto& f : fingers_)
        input.touchCancel(f.id, seconds);
    fingers_.clear();
    mouseFinger_ = -1;
}

} // namespace platform::web
