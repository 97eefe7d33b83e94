// A box collider: a box of `size` around `center`, in its object's local space.
//
//   auto& ticket = obj.addComponent<BoxCollider>();
//   ticket.size = {1.2f, 0.8f, 0.05f};
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
  public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1}; // full edge lengths; the sign is ignored

    Volume worldVolume() const override;

  protected:
    Shape shape() const override { return {center.x, center.y, center.z, size.x, size.y, size.z}; }
    bool localInterval(const Vec3& origin, const Vec3& dir, float& enter, float& exit) const override;
    void localBounds(Vec3& center, float& radius) const override;
};

// The slab test for an axis-aligned box [lo, hi]; shared with the other shapes.
bool boxInterval(const Vec3& lo, const Vec3& hi, const Vec3& origin, const Vec3& dir, float& enter,
                 float& exit);
// The oriented box in world space of a local box around `center` with half extents `half`.
Volume worldBox(const Mat4& localToWorld, const Vec3& center, const Vec3& half);

} // namespace platform
