// The scene's tweens (being written): advanced once per frame after the routines.
#pragma once

namespace platform {

class World;

class Tweens {
  public:
    explicit Tweens(World& world) : world_(world) {}
    void advance(float dt);
    void stopAll();

  private:
    World& world_;
};

} // namespace platform
