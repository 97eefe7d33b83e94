// Rotation arithmetic for tweens.
//
// turnBy composes a start rotation with a fraction of an Euler turn. The fraction of each
// angle is taken in double precision and brought into [0, 360) before the quaternion is made,
// so a turn of tens of thousands of degrees lands exactly where a small one would.
//
//   Quat q = turnBy(start, {0, 0, 36020}, 1.0, Space::Local); // start turned by 20 degrees
#pragma once

#include "platform/math.h"
#include "platform/tween/tween_options.h"

namespace platform {

// `start` turned by `fraction` of `eulerDegrees` (Z, then X, then Y): about the object's own
// axes in Local space (start * turn), about the scene's axes in World space (turn * start).
Quat turnBy(const Quat& start, const Vec3& eulerDegrees, double fraction, Space space);

// Spherical interpolation along the shorter arc that also extrapolates: t below 0 or above 1
// carries on past the ends (for back easing).
Quat slerpUnclamped(const Quat& a, const Quat& b, double t);

} // namespace platform
