// Browser touch and mouse events -> the input model.
//
// The browser numbers each finger with an identifier that lives as long as the touch; the
// game gets small finger ids (lowest free first, so the first finger down is finger 0, the
// primary one). Positions come in CSS pixels from the canvas's top-left corner and become
// drawing-buffer pixels (CSS pixels times the canvas's pixel ratio) with the origin at the
// bottom-left. Each event's timestamp (the page's clock, milliseconds) becomes the touch's
// timestamp in seconds, so the touches' delta times come from the events, not from the frame.
// A touch event lists the fingers it changed; start, move, end and cancel each apply to those.
// Mouse: button 0 left, 1 right (the browser's 2), 2 middle (the browser's 1). A drag with the
// left button is a finger of its own (as in the desktop window), so that a swipe works with a
// mouse; it is finger 0 when no finger is down, and so also drives the pointer and button 0.
// (A touch screen's browser makes no mouse events of the touches: the page holds them off.)
//
//   PointerTranslator tr;
//   tr.setCanvas(390, 844, 1170, 2532);               // CSS size and drawing-buffer size
//   input.beginFrame(now);
//   tr.touches(PointerTranslator::Phase::Start, changed, eventMs / 1000, input);
#pragma once

#include "platform/math.h"

#include <span>
#include <vector>

namespace platform {
class Input;
}

namespace platform::web {

struct TouchPoint {
    long identifier = 0;
    double x = 0, y = 0; // CSS pixels from the canvas's top-left corner
};

class PointerTranslator {
  public:
    enum class Phase { Start, Move, End, Cancel };

    // The canvas's CSS size and its drawing buffer's size in pixels.
    void setCanvas(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    void touches(Phase phase, std::span<const TouchPoint> changed, double seconds, Input& input);
    void mouseMove(double x, double y, double seconds, Input& input);
    // `browserButton`: 0 left, 1 middle, 2 right; others are ignored.
    void mouseButton(bool down, double x, double y, int browserButton, double seconds, Input& input);
    // The page lost sight (hidden tab, blur): every finger down is cancelled.
    void cancelAll(double seconds, Input& input);

    int fingersDown() const { return int(fingers_.size()); }
    Vec2 toPixels(double x, double y) const;

  private:
    struct Finger {
        long identifier;
        int id;
    };
    int fingerFor(long identifier) const;
    int claim(long identifier);
    void release(int id);

    double scaleX_ = 1, scaleY_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    std::vector<Finger> fingers_;
    int mouseFinger_ = -1; // the finger of a left-button drag, or -1
    // The browser's identifiers of touches are never negative.
    static constexpr long kMouseIdentifier = -1;
};

} // namespace platform::web
