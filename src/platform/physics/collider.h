// Colliders: the shapes that ray casts hit and that triggers detect.
//
// A collider belongs to a scene object; its shape is given in the object's local space and
// follows the object's world transform (position, rotation and scale). A disabled collider, or
// one on an inactive object, takes no part in ray casts or overlaps. A trigger (isTrigger) is
// skipped by ray casts unless the cast asks for triggers (see physics.h), and reports the
// colliders that begin to overlap it.
//
//   auto& box = obj.addComponent<BoxCollider>();
//   box.size = {2, 1, 0.2f};
//   box.isTrigger = true;
#pragma once

#include "platform/component.h"
#include "platform/physics/ray.h"
#include "platform/physics/volume.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform {

class Collider : public Component {
  public:
    Collider();
    bool isTrigger = false;

    // The name of the collider's scene object.
    const std::string& name() const;

    // Distance along `ray` (unit direction, world space) to where it enters this shape, when
    // that is within [0, maxDistance]. A ray that starts inside the shape does not hit it.
    bool raycast(const Ray& ray, float maxDistance, float& distance) const;

    // The shape in world space, for overlap tests.
    virtual Volume worldVolume() const = 0;

    // worldVolume() and what the overlap test derives from it (factsOf), remembered until the
    // object's world transform (this object's or one above it) or the shape's own fields change.
    struct Placed {
        Volume volume;
        VolumeFacts facts;
    };
    const Placed& placed() const;
    // Grows each time placed() finds a volume different from the one before.
    uint64_t placedVersion() const { return placedVersion_; }

    // Unique for the life of the program; identifies the collider in remembered overlaps.
    uint64_t serial() const { return serial_; }

  protected:
    // The shape's own fields (centre, size or radius and height), as they stand.
    using Shape = std::array<float, 6>;
    virtual Shape shape() const = 0;

    // The parameter interval [enter, exit] in which `origin + t * dir` (local space) lies in
    // the shape; false when the line misses it.
    virtual bool localInterval(const Vec3& origin, const Vec3& dir, float& enter, float& exit) const = 0;

    // A sphere around the shape in local space: ray casts skip what cannot be hit cheaply.
    virtual void localBounds(Vec3& center, float& radius) const = 0;

  private:
    friend class Physics;
    // placed() when the transform or the shape changed: the volume worked out anew. Apart, so
    // that the usual answer, the kept one, is a few instructions.
    [[gnu::noinline]] const Placed& place(uint64_t at, const Shape& now) const;

    uint64_t serial_;
    mutable Placed placed_;
    mutable Shape placedShape_{};
    mutable uint64_t placedAt_ = 0; // the transform's chain stamp placed_ was derived at
    mutable uint64_t placedVersion_ = 0;
    // What the last trigger step saw of this collider (kept by Physics).
    uint64_t seenStep_ = 0;
    uint64_t seenVersion_ = 0;
    bool seenTrigger_ = false;
};

} // namespace platform
