// World-space volumes for overlap tests between colliders, and the test itself.
//
// A sphere is exact for a sphere collider under uniform scale (under uneven scale it is the
// sphere around the stretched shape). A box is an oriented box given by its centre and three
// half-extent vectors; it is exact for a box collider and bounds a cylinder collider (the disk
// counts as the square slab around it). Shear from unevenly scaled rotated parents is ignored.
//
//   bool touching = overlaps(a.worldVolume(), b.worldVolume());
#pragma once

#include "platform/math.h"

namespace platform {

struct Volume {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    Vec3 center{0, 0, 0};
    float radius = 0;                                 // sphere
    Vec3 axes[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}; // box: half-extent vectors
};

// Touching counts as overlapping. Volumes with non-finite values never overlap.
bool overlaps(const Volume& a, const Volume& b);
// The same, given the bounding radius of each (boundingRadius), for a caller that keeps them.
bool overlaps(const Volume& a, float radiusA, const Volume& b, float radiusB);

// The radius of a sphere around the volume about its centre (for a box, through any corner).
float boundingRadius(const Volume& v);

} // namespace platform
