// A decal that wanders within 0.3 units of where it starts, in x and y: every 2 to 3 s (drawn
// once) a new target, every frame half a percent of the way there, and it turns to face the
// way it is going, its up axis towards the camera side (world -z).
//
// The turn points the object's forward (+z) axis along the motion, so a flat picture on a
// child, turned to face the camera, shows its top leading the way.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <span>

class MovingDecal : public platform::Component {
  public:
    void start() override;
    void update() override;
    std::span<const platform::Callable> callables() const override;

  private:
    void ChangeTarget(); // a repeating named call

    platform::Vec3 origin{0, 0, 0}; // centre of the drift, in world space
    platform::Vec3 target{0, 0, 0};
    float rate = 0.005f; // share of the remaining way covered each frame

    friend struct movingDecalProbe; // tests read the target
};
