// A speed toggle: each release of the primary pointer button flips between speeding and slowing
// and starts a 3 s value tween (1 -> 0 when speeding starts, 0 -> 1 when it ends) that hands its
// values to speedTween. Every frame it also keeps its object within 100 units of its start
// along world x, putting it back to the start once it has gone further.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <span>

namespace platform {
class Transform;
}

class smoothSpeed : public platform::Component {
  public:
    void start() override;
    void update() override;
    std::span<const platform::Callable> callables() const override;

    // Receives each value of the toggle's tween, 0 to 1; nothing uses it yet.
    void speedTween(float val);

  private:
    void startShit();
    // Moves `thisTransform` along the line from `startPos` to `endPos`, in steps of frame time
    // over `time`, without waiting for frames: it stands at `endPos` when the call returns. A
    // step that would never get there (no frame time, or a time that is not a positive number)
    // puts it at `endPos` at once.
    void MoveObject(platform::Transform& thisTransform, platform::Vec3 startPos, platform::Vec3 endPos,
                    float time);

    bool speeding = false;
    platform::Vec3 startPos{0, 0, 0};
    [[maybe_unused]] platform::Vec3 endPos{0, 0, 0};

    friend struct smoothSpeedProbe; // tests read the state and try MoveObject
};
