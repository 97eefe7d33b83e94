// The parallax table, one row per kind of scenery layer, and what every layer does with its row:
// the per-frame slide along the main camera's right-hand axis with its jump back by one tile,
// and the speed ramps.
//
//   scenery::slideAndWrap(layer, speed, m_startPosition, tileSizeX);   // every frame
//   return scenery::speedRamp(&speed, row.ramps->speedUp);             // a new ramp, not running
//
// A ramp changes the speed by a fixed amount once per frame for a fixed number of frames: the
// first change at once when it starts, the others one per frame, and it ends one frame after
// its last change. It adds to whatever the speed holds; it neither sets an end value nor clamps.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"

#include <cstdint>

namespace scenery {

struct Ramp {
    std::int32_t steps;
    float change; // per step
};

// The four ramps of one kind of layer.
struct Ramps {
    Ramp speedUp, speedUp2x, slowDown, slowDown2x;
};

// Row A: the hills, the layer "bg" and the terrain (+15, +30, -15, -30 in all).
inline constexpr Ramps kRampsA{{150, 0.1f}, {300, 0.1f}, {200, -0.075f}, {250, -0.12f}};
// Row B: the tiled clouds (+2, +4, -2, -4 in all).
inline constexpr Ramps kRampsB{{200, 0.01f}, {200, 0.02f}, {200, -0.01f}, {200, -0.02f}};

// One row of the parallax table: what one kind of layer starts with. The scene may give another
// `speed`; it gives the tile of the kinds whose tile comes from the scene, and no other.
struct ParallaxRow {
    const char* kind;   // the name the scene knows the kind by
    float tileSizeX;    // the art repeats every this many units along x (0 until the scene says)
    bool tileFromScene; // the scene sets tileSizeX
    float speed;        // world units per second
    float startBackX;   // the jumps start this far left (-x) of where the scene puts the layer
    const Ramps* ramps; // null: the layer keeps its own speed
};

inline constexpr ParallaxRow kBgScroller{"bgScroller", 69, false, 15, 0, &kRampsA};
inline constexpr ParallaxRow kCloudConstant{"bgScrollerCloudConstant", 69, false, 3, 0, nullptr};
inline constexpr ParallaxRow kCloudTiled{"bgScrollerCloudTiled", 50, false, 10, 17, &kRampsB};
inline constexpr ParallaxRow kHills{"bgScrollerHills", 0, true, 10, 0, &kRampsA};
inline constexpr ParallaxRow kTerrain{"bgScrollerTerrain", 0, true, 10, 20, &kRampsA};

// Moves the layer by frame time x speed along the main camera's right-hand axis; once its world
// x has reached start.x + tileSizeX it goes back by whole tiles to `start`, plus what it went
// past the end, so that its tiles stay a tile apart and the jump is not seen. A tile size of 0
// or less has no end to reach, so the layer never jumps back; without a main camera the layer
// stays put.
void slideAndWrap(platform::Component& layer, float speed, const platform::Vec3& start, float tileSizeX);

// A new ramp of `*speed`, not yet running; the caller starts it (the director, on itself).
platform::Routine speedRamp(float* speed, Ramp ramp);

} // namespace scenery
