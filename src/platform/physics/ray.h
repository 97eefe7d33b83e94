// A ray in world space: an origin and a direction (unit length when it comes from a camera).
//
//   Ray r = camera.screenPointToRay(input.mousePosition());
//   Vec3 p = r.point(10);   // ten units along the ray
#pragma once

#include "platform/math.h"

namespace platform {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Vec3 point(float distance) const { return origin + direction * distance; }
};

} // namespace platform
