// The CPU side of putting a texture on the GPU: its pixels decoded, premultiplied by alpha,
// resized to what the GPU takes (a power of two where it must, at most its largest size), and
// its chain of mipmaps (each level a 2 x 2 average of the one above), in the channel order the
// GPU takes best. Plain code, without GL.
// The levels above the finest one a draw shows may be left out (see texture_detail.h): the
// chain is made from the full-size picture all the same, so every level kept is the very one
// the whole chain would hold.
//
//   PreparedTexture p;
//   if (prepareTexture(texture, {.npot = true, .maxSize = 4096}, p)) upload(p.levels);
//   prepareTexture(texture, limits, p, 1); // p.levels[0] is the half-size level, p.firstLevel 1
#pragma once

#include "platform/backend/gles/quad_trim.h"
#include "platform/render/texture.h"

#include <cstdint>
#include <vector>

namespace platform::gles {

struct TextureLimits {
    bool npot = true; // the GPU samples non-power-of-two textures with mipmaps and repeat
    int maxSize = 2048;
    // Pictures go up as BGRA (GL_EXT_texture_format_BGRA8888): the order a software GL draws
    // plain pictures fastest in.
    bool bgra = false;
};

struct PreparedTexture {
    struct Level {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba; // premultiplied, bottom row first; BGRA where `bgra`
    };
    std::vector<Level> levels; // the finest level kept first, down to 1 x 1
    int firstLevel = 0;        // the level of the whole chain that levels[0] is
    // Of levels[0]: found where the levels are made (often another thread), so that the
    // upload need not read every pixel again.
    PictureBounds bounds{};
    bool bgra = false; // the levels' channels in BGRA order
};

// Leaves out the levels finer than `level` of the whole chain, halving the finest one held
// where the chain does not hold the one asked for (never past 1 x 1).
void startAtLevel(PreparedTexture& p, int level);

// Adds the coarser levels below the last one held, down to 1 x 1 (a texture made ready without
// them, whose draw turns out to need them).
void completeMipChain(PreparedTexture& p);

// Straight RGBA8 pixels premultiplied by their alpha, in place, and put in BGRA order where
// `bgra`: what preparePixels does to a picture, a row at a time.
void premultiplyPixels(std::uint8_t* rgba, size_t pixels, bool bgra);

// Puts the levels' channels in the order asked for (a texture made ready for other limits).
void useChannelOrder(PreparedTexture& p, bool bgra);

// The size of level 0 on this GPU: the picture's own, or resized to fit the limits.
void levelZeroSize(int width, int height, const TextureLimits& limits, int& levelWidth, int& levelHeight);
// The size of a level of its mip chain, as prepareTexture halves it.
void levelSize(int width, int height, int level, const TextureLimits& limits, int& levelWidth,
               int& levelHeight);

// False when the texture has no pixels (the texture logs why, once). Leaves out the
// `skipLevels` finest levels, but never the last (1 x 1) one; with `coarserLevels` false, only
// the first level kept (for a texture drawn without mipmaps).
bool prepareTexture(const Texture& t, const TextureLimits& limits, PreparedTexture& out, int skipLevels = 0,
                    bool coarserLevels = true);
// The same from a picture's straight RGBA8 pixels (width * height * 4 bytes, bottom row first),
// touching no texture; false when the size does not match.
bool preparePixels(std::vector<std::uint8_t> rgba, int width, int height, const TextureLimits& limits,
                   PreparedTexture& out, int skipLevels = 0, bool coarserLevels = true);

} // namespace platform::gles
