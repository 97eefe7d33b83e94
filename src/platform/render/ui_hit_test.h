// Finding the interface button under a screen point. The app calls it when the primary
// button is released, and clicks what it finds; the game's own taps on 3D objects are ray
// casts and do not go through here.
//
//   if (UIButton* b = uiButtonAt(world, input.mousePosition(), {w, h})) b->click();
#pragma once

#include "platform/math.h"

namespace platform {

class World;
class UIButton;

// The topmost (last in scene order) enabled, interactable button on an active object whose
// RectTransform contains the point; nullptr when there is none.
UIButton* uiButtonAt(World& world, const Vec2& screenPoint, const Vec2& screenSize);

} // namespace platform
