// How much of a texture's detail a draw can show: the finest level of its mip chain that GL may
// sample there. Textures are sampled bilinearly from the nearest mip level, which GL picks from
// the texels a screen pixel spans (the level of detail, log2 of that, rounded); where a picture
// is drawn at 0.7 of its size or less, its full-size level is never read, and the renderer
// leaves it (and every level above the finest one shown) out of the upload. The estimate errs
// towards finer levels: a texture drawn at 1:1 or larger, or where it cannot be told, needs
// level 0. Where the picture is drawn upright (a layer facing the camera, an interface image),
// the GL's level of detail is exact, and the margin kept for its rounding is a small one: a
// 2048-texel layer drawn 1230 pixels wide reads level 1 alone, and only level 1 goes up.
// A mesh's figure comes from fewestTexelsPerPixel (drawn_scale.h).
//
//   const int level = finestLevelShown(fewestTexelsPerPixel(draw, viewProj, {1280, 720}, {2048, 512}));
#pragma once

#include "platform/backend/gles/texture_upload.h"
#include "platform/render/draw_list.h"

namespace platform::gles {

// The finest mip level a draw reads where a screen pixel spans `texelsPerPixel` texels of the
// full-size picture, with a margin for rounding: a quarter of a level, or a sixteenth where
// the figure is `exact` (an upright picture); 0 when the figure is not positive or not finite.
int finestLevelShown(float texelsPerPixel, bool exact = false);

// The same for a texture where a pixel spans that many texels of its full-size picture, on a GPU
// with those limits (which may resize level 0).
int finestLevelShown(const Texture& t, float texelsPerPixel, const TextureLimits& limits, bool exact = false);

// Texels per screen pixel of a picture drawn whole into a screen rectangle of that many pixels.
float rectTexelsPerPixel(Vec2 pixels, int textureWidth, int textureHeight);

// The finest level of its main texture a mesh draw shows in a viewport of that many pixels
// (0 without a texture). Whether it shows at all is meshMayShow's (mesh_visibility.h).
int finestLevelOfMesh(const MeshDraw& d, const Mat4& viewProj, Vec2 viewport, const TextureLimits& limits);

// Whether a mesh draw reads the levels of its main texture coarser than `finest` (the level it
// is uploaded from): not where that level is drawn at about its own size or larger, and plain
// bilinear filtering gives the same pixels (drawn_scale.h). False without a texture.
bool meshNeedsMipmaps(const MeshDraw& d, const Mat4& viewProj, Vec2 viewport, const TextureLimits& limits,
                      int finest);

// The finest level of a texture drawn whole into a screen rectangle of that many pixels.
int finestLevelOfRect(const Texture& t, Vec2 pixels, const TextureLimits& limits);

} // namespace platform::gles
