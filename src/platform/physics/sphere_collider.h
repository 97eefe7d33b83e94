// A sphere collider: a sphere of `radius` around `center`, in its object's local space (an
// unevenly scaled object stretches it into an ellipsoid for ray casts).
//
//   auto& ball = obj.addComponent<SphereCollider>();
//   ball.radius = 0.25f;
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class SphereCollider : public Collider {
  public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f; // the sign is ignored

    Volume worldVolume() const override;

  protected:
    Shape shape() const override { return {center.x, center.y, center.z, radius, 0, 0}; }
    bool localInterval(const Vec3& origin, const Vec3& dir, float& enter, float& exit) const override;
    void localBounds(Vec3& center, float& radius) const override;
};

} // namespace platform
