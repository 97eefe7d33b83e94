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

// What the overlap test works out from one volume alone, whatever it is tested against: a
// caller that keeps a volume for many tests keeps these with it, and the test does not work
// them out again for each pair. The test gives the same answers with or without them.
struct VolumeFacts {
    float radius = 0;      // boundingRadius
    bool finite = false;   // no number of the volume is infinite or NaN
    float axisLength[3]{}; // a box: the length of each half-extent vector
    Vec3 face[3]{};        // and each divided by its length (not used when that is below 1e-6)
    float faceReach[3]{};  // the box's own half extent along each face
};
VolumeFacts factsOf(const Volume& v);

// Touching counts as overlapping. Volumes with non-finite values never overlap.
bool overlaps(const Volume& a, const Volume& b);
// The same, given the facts of each (factsOf), for a caller that keeps them.
bool overlaps(const Volume& a, const VolumeFacts& factsA, const Volume& b, const VolumeFacts& factsB);

// The radius of a sphere around the volume about its centre (for a box, through any corner).
float boundingRadius(const Volume& v);

} // namespace platform
