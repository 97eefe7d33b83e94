// Keeps a picture that hangs on the camera covering the whole view, such as the train window's
// frame: whenever the screen's shape or the field of view changes, its local scale becomes
// the scale it was made with, enlarged evenly (so the picture keeps its proportions) until it
// covers the view at `depth` in front of the camera. It never shrinks below that scale; the
// view crops what sticks out.
//
//   junaikkuna: {"type": "ViewCover", "depth": 0.5}
#pragma once

#include "platform/component.h"
#include "platform/math.h"

class ViewCover : public platform::Component {
  public:
    void start() override;
    void update() override;

    // The factor for a picture `size` (width, height) to cover a view `view` (width, height).
    static float coverFactor(const platform::Vec2& size, const platform::Vec2& view);

    float depth = 0.5f;

  private:
    void fit();
    platform::Vec3 baseScale_{1, 1, 1};
    float fittedAspect_ = 0;
    float fittedFov_ = 0;
};
