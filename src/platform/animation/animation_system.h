// The scene's animation players, stepped once per frame after the tweens.
//
// Players join the list when they become enabled and active and leave it when they are
// disabled, deactivated or removed, so the frame only visits the players that can play. The
// world owns one system and calls advance() at its step 8; events run inside it.
//
//   world.animation().playerCount();   // players that step this frame
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

class World;
class AnimationPlayer;

class AnimationSystem {
  public:
    explicit AnimationSystem(World& world) : world_(world) {}
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Steps every listed player to the world's game clock (already moved on by `dt`).
    void advance(float dt);
    std::size_t playerCount() const;

  private:
    friend class AnimationPlayer;
    void add(AnimationPlayer& p);
    void remove(AnimationPlayer& p);
    void compact();

    World& world_;
    std::vector<AnimationPlayer*> players_; // a removed player leaves a null until compact()
    std::size_t count_ = 0;
    bool advancing_ = false;
};

} // namespace platform
