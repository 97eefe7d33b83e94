// The step a scrolling layer takes in one frame: a distance along the main camera's right-hand
// axis, put on the grid of 1/65536 unit that keeps a layer's tiles exactly a tile apart
// (layerScroll.h). The layers of one speed ask for the same step in a frame (the clouds and the
// terrain at 10, the hills at 15), so the last two answers are kept and given again to a question
// that is the same to the bit: the camera's turn and the distance. It is the very value the sums
// would give.
//
//   scenery::SlideStep steps;
//   t.translateWorld(steps.along(camera.transform().rotation(), dt * speed));
#pragma once

#include "platform/math.h"

namespace scenery {

class SlideStep {
  public:
    const platform::Vec3& along(const platform::Quat& rotation, float distance);

  private:
    struct Kept {
        platform::Quat rotation = platform::kIdentity;
        float distance = 0;
        bool known = false;
        platform::Vec3 step{0, 0, 0};
    };
    Kept kept_[2];
    int next_ = 0; // the one to give up for a new question
};

} // namespace scenery
