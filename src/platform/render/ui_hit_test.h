// Finding the interface button under a screen point, and clicking buttons as a pointer does.
// The game's own taps on 3D objects are ray casts and do not go through here.
//
//   if (UIButton* b = uiButtonAt(world, input.mousePosition(), {w, h})) b->click();
//
//   UIClicks clicks;            // once per frame, after the input snapshot is filled:
//   clicks.update(world);       // clicks a button released over the one it was pressed on
//
// The world's frame does the latter itself, with the button it found under the pointer for
// the frame (pointer_hit.h), before the per-frame calls (world.h).
#pragma once

#include "platform/math.h"

namespace platform {

class World;
class Input;
class UIButton;

// The topmost (last in scene order) enabled, interactable button on an active object whose
// RectTransform contains the point; nullptr when there is none.
UIButton* uiButtonAt(World& world, const Vec2& screenPoint, const Vec2& screenSize);

// A click is a press and a release of the primary button (or finger 0) over the same button,
// so a swipe that merely ends over a button clicks nothing.
class UIClicks {
  public:
    // Reads this frame's input from the world; returns the button it clicked, if any.
    UIButton* update(World& world);
    // The same, given the button under the pointer in this frame (uiButtonAt).
    UIButton* update(const Input& in, UIButton* under);

  private:
    const UIButton* pressed_ = nullptr; // compared, never used: it may have gone since
};

} // namespace platform
