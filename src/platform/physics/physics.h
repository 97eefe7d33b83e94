// The scene's physics (being written): colliders, ray casts, triggers and rigid bodies.
#pragma once

namespace platform {

class World;

class Physics {
  public:
    explicit Physics(World& world) : world_(world) {}
    // One fixed step: rigid bodies integrate, then trigger entries are reported.
    void fixedStep(float dt);

  private:
    World& world_;
};

} // namespace platform
