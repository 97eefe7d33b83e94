// The scene's animation players (being written), advanced once per frame after the tweens.
#pragma once

namespace platform {

class World;

class AnimationSystem {
  public:
    explicit AnimationSystem(World& world) : world_(world) {}
    void advance(float dt);

  private:
    World& world_;
};

} // namespace platform
