// A cylinder collider: a flat cylinder (a disk, such as the wheel) of `radius` and `height`
// around `center`, its axis along the object's local z, in the object's local space.
//
//   auto& wheel = obj.addComponent<CylinderCollider>();
//   wheel.radius = 3;
//   wheel.height = 0.2f;
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class CylinderCollider : public Collider {
  public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f; // the signs are ignored
    float height = 0.1f; // along local z

    // For overlaps the disk counts as the square slab around it.
    Volume worldVolume() const override;

  protected:
    Shape shape() const override { return {center.x, center.y, center.z, radius, height, 0}; }
    bool localInterval(const Vec3& origin, const Vec3& dir, float& enter, float& exit) const override;
    void localBounds(Vec3& center, float& radius) const override;
};

} // namespace platform
