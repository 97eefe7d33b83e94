// Keeps a scene object at a point of the screen: its position becomes the point of the main
// camera's view at `viewport` (0..1 from the bottom-left corner) at the depth the object
// stands at, whenever the screen's shape or the camera's field of view changes. For scenery
// that belongs in a corner, such as the sun, on every screen shape.
//
//   sun: {"type": "ScreenAnchor", "viewport": [0.8, 0.78]}
//
// The camera's pose at that moment counts; the object keeps its depth and stays put while the
// camera moves.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

class ScreenAnchor : public platform::Component {
  public:
    void start() override;
    void update() override;

    platform::Vec2 viewport{0.5f, 0.5f};

  private:
    void place();
    float placedAspect_ = 0;
    float placedFov_ = 0;
};
