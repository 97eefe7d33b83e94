// The scene's physics: ray casts against colliders, trigger entries and turning rigid bodies.
//
// Ray casts find the nearest collider that a ray enters within a maximum distance, among the
// enabled colliders on active objects. Triggers are skipped unless the cast asks for them: the
// pointer rays then pass through trigger areas (such as sector markers on the wheel) to the
// solid colliders behind them. A ray that starts inside a collider does not hit that collider.
// Equal distances go to the collider first in scene order.
//
// Each fixed step (World, every 0.02 s) integrates the enabled rigid bodies, then reports trigger
// entries: for every pair of enabled colliders on active objects of which at least one is a
// trigger and that began to overlap since the previous step, onTriggerEnter(other) runs on the
// enabled components of the trigger's object, then onTriggerEnter(trigger) on those of the other
// collider's object (when both are triggers, each side hears of the other). A pair reports once
// per entry: it must stop overlapping (or one of them be disabled) before it reports again. No
// rigid body is needed for this, and two colliders on one object never report each other.
// Overlaps use the shapes of volume.h (exact spheres and oriented boxes; a cylinder counts as
// the box around it).
//
//   RaycastHit hit;
//   if (world.physics().raycast(camera.screenPointToRay(p), 100, hit))
//       log(hit.gameObject->name());
#pragma once

#include "platform/physics/collider.h"
#include "platform/physics/ray.h"
#include "platform/physics/volume.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

class World;
class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point{0, 0, 0};
    float distance = 0;
};

enum class TriggerHits { Ignore, Include };

class Physics {
  public:
    explicit Physics(World& world) : world_(world) {}

    // False (and `out` untouched) when nothing is hit, when the direction is zero or not
    // finite, or when maxDistance is negative or NaN. The direction need not be unit length;
    // distances are in world units.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& out,
                 TriggerHits triggers = TriggerHits::Ignore) const;

    // One fixed step: rigid bodies integrate, then trigger entries are reported.
    void fixedStep(float dt);

  private:
    void reportTriggers();
    // colliders_: the enabled colliders on active objects, in scene order, found again only
    // when components came or went or anything was enabled, disabled, (de)activated or removed.
    void findTaking();

    using Pair = std::pair<uint64_t, uint64_t>; // collider serials, smaller first

    World& world_;
    std::vector<Pair> overlapping_; // sorted
    uint64_t step_ = 0;             // trigger steps so far
    size_t lastTaking_ = 0;         // colliders that took part in the step before
    // Scratch lists kept between steps, so that a step allocates nothing once warm.
    std::vector<Collider*> colliders_;
    SceneVersion takingAt_;                       // the scene colliders_ was found in
    std::vector<const Collider::Placed*> placed_; // per collider: its volume
    std::vector<char> moved_; // per collider: new this step, or its volume or kind changed
    std::vector<Pair> now_;
    std::vector<std::pair<Collider*, Collider*>> entries_;
};

} // namespace platform
