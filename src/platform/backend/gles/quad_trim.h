// Drawing a picture on a quad without its empty margins, and its opaque band without blending.
//
// Many of the game's pictures are mostly empty (the clouds) or empty above a solid lower part
// (the hills, the ground). Their non-empty bounds, and the rows opaque across the whole width,
// are found once when the picture is uploaded; each frame the quad is cut down to the part
// that can change a pixel, and split into bands: the opaque band drawn without blending, the
// rest blended. A margin of texels around each cut (wider where the nearest mipmap level is
// coarser) keeps every pixel that bilinear filtering would touch. The renderer draws the whole
// quad through a scissor rectangle for each band, so the rasterizer skips the rest of the
// screen while the pixels it draws come out exactly as before.
//
//   PictureBounds b = pictureBounds(level0.width, level0.height, level0.rgba.data());
//   QuadPiece pieces[3];
//   const int n = quadPieces(b, material, texelsPerPixel, white, pieces);
//   ScissorPiece rects[3];
//   const int cut = scissorPieces(pieces, n, mvp, viewport, rects);
//   for (int i = 0; i < cut; ++i) glScissor(rects[i]...), blending unless rects[i].opaque, draw;
#pragma once

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <cstdint>
#include <vector>

namespace platform::gles {

struct PictureBounds {
    int width = 0, height = 0;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0; // texels with any alpha: [x0, x1) x [y0, y1), rows bottom up
    int opaqueY0 = 0, opaqueY1 = 0;     // the longest run of rows opaque from edge to edge
};

// Of premultiplied or straight RGBA8 pixels, bottom row first.
PictureBounds pictureBounds(int width, int height, const std::uint8_t* rgba);

// The same from what each row holds, for a picture seen a row at a time: rowAlpha of each row,
// then boundsOfRows over them, bottom row first.
struct RowAlpha {
    bool any = false, all = false; // some alpha, alpha everywhere
    int first = 0, last = 0;       // its first and last columns with alpha, where `any`
};
RowAlpha rowAlpha(int width, const std::uint8_t* rgbaRow);
PictureBounds boundsOfRows(int width, int height, const RowAlpha* rowsBottomFirst);

struct QuadPiece {
    Vec2 uvMin, uvMax; // a part of the unit quad, in its texture coordinates (0..1)
    bool opaque;       // every pixel of it opaque: may be drawn without blending
};

// The parts of the unit quad worth drawing, bottom to top; at most 3. `texelsPerPixel` is the
// drawn scale (see drawn_scale.h; infinity: unknown, the whole quad is drawn), `white` whether
// the material's colour leaves the texture as it is (otherwise nothing is opaque). Rows are cut
// only where the texture is not offset or repeated up and down, columns likewise sideways.
int quadPieces(const PictureBounds& b, const Material& m, float texelsPerPixel, bool white, QuadPiece out[3]);

struct ScissorPiece {
    int x = 0, y = 0, width = 0, height = 0; // screen pixels, from the bottom left
    bool opaque = false;
    int innerX0 = 0, innerX1 = 0; // opaque: the columns whose pixel centres it covers
};

// The pieces as scissor rectangles for the unit quad drawn with `mvp` on a screen of `viewport`
// pixels, bottom to top: the least rectangle of whole pixels around them, split into the rows
// whose pixel centres lie in the opaque piece and those above and below it, so that each pixel
// is drawn once. At most 3; 0 when nothing is on screen; -1 when the quad cannot be told apart
// on screen (behind the eye).
int scissorPieces(const QuadPiece* pieces, int n, const Mat4& mvp, const Vec2& viewport, ScissorPiece out[3]);

// Cuts from the rectangle its bottom and top rows that the opaque pieces drawn after it cover
// from edge to edge (together; by the columns whose pixel centres they cover).
void trimCovered(ScissorPiece& r, const std::vector<ScissorPiece>& covers);

// A part of a quad cut as a rectangle of its own: its corners in normalised device coordinates
// (bottom left, top right) and the texture coordinates there, the material's scale and offset
// applied.
struct CutQuad {
    Vec2 ndcMin, ndcMax;
    Vec2 uvAtMin, uvAtMax;
};
constexpr int kMaxCutQuads = 4;

// The unit quad drawn with `mvp`, within the scissor rectangle `r`, as rectangles of geometry
// that cover the very pixels the whole quad covers there: a software GL draws a rectangle of
// one plain picture far faster than triangles clipped to the screen or the scissor. Each
// rectangle's texture coordinates lie within one repeat of the texture sideways (0..1 across),
// so the quad is cut where the texture repeats. 0 when nothing is left; -1 when the quad does
// not lie square on the screen at one depth, or the texture repeats more often than
// kMaxCutQuads can hold: draw it through the scissor then.
int cutQuads(const ScissorPiece& r, const Mat4& mvp, const Vec2& viewport, Vec2 uvScale, Vec2 uvOffset,
             CutQuad out[kMaxCutQuads]);

// Whether the mesh is the built-in unit quad (positions -0.5..0.5, uv 0..1 over them).
bool isUnitQuad(const Mesh& mesh);

} // namespace platform::gles
