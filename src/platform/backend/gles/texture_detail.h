// How much of a texture's detail a draw can show: the finest level of its mip chain that GL may
// sample there. Textures are sampled bilinearly from the nearest mip level, which GL picks from
// the texels a screen pixel spans (the level of detail, log2 of that, rounded); where a picture
// is drawn at half its size or less, its full-size level is never read, and the renderer leaves
// it (and every level above the finest one shown) out of the upload. The estimate errs towards
// finer levels: a texture drawn at 1:1 or larger, or where it cannot be told, needs level 0.
//
//   const int level = finestLevelShown(meshTexelsPerPixel(draw, viewProj, 1280, 720, 2048, 512));
#pragma once

#include "platform/backend/gles/texture_upload.h"
#include "platform/render/draw_list.h"

namespace platform::gles {

// The finest mip level a draw reads where a screen pixel spans `texelsPerPixel` texels of the
// full-size picture, with a margin for rounding (0 when the figure is not positive or not
// finite).
int finestLevelShown(float texelsPerPixel);

// The same for a texture where a pixel spans that many texels of its full-size picture, on a GPU
// with those limits (which may resize level 0).
int finestLevelShown(const Texture& t, float texelsPerPixel, const TextureLimits& limits);

// Texels of a mesh's picture per screen pixel, the more of its two directions' (the one GL
// picks its level by), for meshes facing the camera whose texture runs along their local x
// and y (quads, a disk's cap); 0 when it cannot be told (a corner behind the eye). The scene's
// quads show their pictures in proportion, so a quad turned about its axis spans the same.
float meshTexelsPerPixel(const MeshDraw& d, const Mat4& viewProj, float viewportWidth, float viewportHeight,
                         int textureWidth, int textureHeight);

// The same for a picture drawn whole into a screen rectangle of that many pixels.
float rectTexelsPerPixel(Vec2 pixels, int textureWidth, int textureHeight);

} // namespace platform::gles
