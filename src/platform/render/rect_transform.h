// Screen-space placement of interface elements (images, buttons, text labels).
//
// An element's rectangle is placed against its parent's rectangle (the object's nearest
// ancestor with a RectTransform) or, without one, against the whole screen:
//   anchor  the point of the parent rectangle it hangs from, 0..1 each way ((0,0) bottom-left)
//   pivot   the point of the element itself that sits on the anchor, 0..1 each way
//   size    width and height, offset: a shift from the anchor, both in interface pixels
// Interface pixels are pixels of a screen 720 pixels high: on another screen every size and
// offset is scaled by screenHeight / 720, so the buttons keep their share of the screen.
// Screen pixels have their origin at the bottom-left corner, y upward. An element without a
// parent rectangle is placed against the part of the screen that is safe to show buttons in
// (the whole screen less the insets the input model reports, see Input::safeInsets).
//
//   auto& rt = button.addComponent<RectTransform>();
//   rt.anchor = {1, 0}; rt.pivot = {1, 0}; rt.size = {160, 160}; rt.offset = {-24, 24};
//   Rect r = rt.screenRect({1280, 720});     // bottom-right corner, 24 px in
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool contains(const Vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

inline constexpr float kUIReferenceHeight = 720.0f;

// Interface pixels -> screen pixels for a screen of that size.
float uiScale(const Vec2& screenSize);

class RectTransform : public Component {
  public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 offset{0, 0};
    // Interface pixels count 720 to the screen's shorter side instead of its height: on a
    // portrait screen the element keeps the size it has on a landscape screen of that width.
    bool shorterSide = false;

    // The rectangle on a screen of `screenSize` pixels, parents included.
    Rect screenRect(const Vec2& screenSize) const;
    // The rectangle within a given parent rectangle.
    Rect placeIn(const Rect& parent, float scale) const;
};

} // namespace platform
