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

#include <cstring>

namespace scenery {

class SlideStep {
  public:
    // Inline: eight layers ask every frame, and most get a kept step.
    const platform::Vec3& along(const platform::Quat& rotation, float distance) {
        for (const Kept& k : kept_)
            if (k.known && std::memcmp(&rotation, &k.rotation, sizeof rotation) == 0 &&
                std::memcmp(&distance, &k.distance, sizeof distance) == 0)
                return k.step;
        return work(rotation, distance);
    }

  private:
    const platform::Vec3& work(const platform::Quat& rotation, float distance);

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
