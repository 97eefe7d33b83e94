// What the pointer is on, found once in each frame in which the primary button goes down or
// up or a touch begins: the interface button under it, and the nearest solid collider along the
// main camera's ray through it (trigger areas are passed through). The world looks before the
// components' update() calls, clicks the interface buttons with what it found, then casts the
// ray (world.h, step 5); whatever judges a press or a tap reads the one result instead of
// finding a camera and casting a ray of its own.
//
//   const platform::PointerHit& hit = world().pointerHit();
//   if (input.getMouseButtonUp(0) && hit.within(100)) tapped(*hit.ray.gameObject);
//
// In a frame without a press, a release or a touch that began, the result is empty.
#pragma once

#include "platform/physics/physics.h"
#include "platform/render/ui_hit_test.h"

namespace platform {

class World;
class UIButton;

struct PointerHit {
    UIButton* button = nullptr; // the interface button under the pointer
    bool hit = false;           // the ray hit a collider, at any distance
    RaycastHit ray;             // what it hit, and how far from the camera's near plane

    // The ray hit a collider no farther than `reach` world units.
    bool within(float reach) const { return hit && ray.distance <= reach; }
};

class PointerHits {
  public:
    // This frame's look, from the world's input; clicks a button released over the one it was
    // pressed on (ui_hit_test.h) before the ray is cast, so that the ray sees what the click did.
    void update(World& world);
    const PointerHit& current() const { return hit_; }

  private:
    PointerHit hit_;
    UIClicks clicks_;
};

} // namespace platform
