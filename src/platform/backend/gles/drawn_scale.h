// How many texels of a mesh's texture fall on one screen pixel, which decides whether the
// texture needs its mipmaps where the mesh is drawn.
//
// Mipmaps sampled from the nearest level (GL_LINEAR_MIPMAP_NEAREST) read level 0, bilinearly,
// wherever a pixel covers fewer than sqrt(2) texels: there, plain bilinear filtering of level 0
// gives the very same pixels, and it is cheaper (no level of detail to work out per pixel).
// The renderer asks this of each mesh it draws and turns mipmapping off where it is not needed:
// the sky, the hills and the ground, which the screen shows at about their own size or larger.
//
//   const float rho = texelsPerPixel(draw, viewProj, {width, height}, {texW, texH});
//   if (rho <= kBilinearEnoughBelow) ... GL_LINEAR ... else ... GL_LINEAR_MIPMAP_NEAREST ...
#pragma once

#include "platform/render/draw_list.h"

namespace platform::gles {

// Below this many texels per pixel (2^0.4, well short of the sqrt(2) where the nearest mipmap
// level becomes level 1) bilinear filtering matches mipmapping.
inline constexpr float kBilinearEnoughBelow = 1.3195f;

// The most texels per pixel anywhere on the mesh, the texture's offset and scale applied
// (the GL's measure: the longer of the two texel steps for a step of one pixel across or up).
// Infinity when it cannot be told exactly: a mesh seen at a slant (its corners at different
// distances from the eye), one crossing the eye's plane, or one without triangles.
float texelsPerPixel(const MeshDraw& d, const Mat4& viewProj, const Vec2& viewport, const Vec2& textureSize);

// The fewest texels per pixel anywhere on the mesh, from the same measure, over the triangles
// whose corners lie at one distance from the eye (a disk's caps facing the eye, not its rim
// seen edge-on); 0 when no triangle can be told. What the finest mipmap level it shows comes from.
float fewestTexelsPerPixel(const MeshDraw& d, const Mat4& viewProj, const Vec2& viewport,
                           const Vec2& textureSize);

// Whether the mesh shows its texture upright and at one scale: every triangle at one distance
// from the eye, the texture's axes along the screen's (or across them), and the same texel
// steps over the whole mesh (a layer or a picture facing the camera, not turned). There the
// level of detail a GL works out is the texel step itself, with nothing left to approximate.
bool drawnUpright(const MeshDraw& d, const Mat4& viewProj, const Vec2& viewport, const Vec2& textureSize);

} // namespace platform::gles
