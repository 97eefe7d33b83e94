// Pictures decoded into straight RGBA8, bottom row first (texture.h), by the libraries that
// read them.
//
// Where the game is built with libspng (the desktop), a PNG is decoded straight into the
// buffer it ends in: the picture is held once while it decodes. stb_image, which reads the
// other formats and every picture in the browser, holds a PNG twice at its peak (its inflated
// rows and its result) and the result is then copied out: a third copy, for a moment, of what
// may be the largest picture on screen.
//
//   std::vector<std::uint8_t> rgba;
//   int w = 0, h = 0;
//   if (decodePicture(fileBytes, rgba, w, h)) ...;     // rgba.size() == w * h * 4
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// The picture in `bytes` (any format stb_image reads) into `out`; false (and `out` empty) when
// it does not decode or a side is larger than `maxSide`, which is checked before the pixels
// are allocated. A PNG goes through libspng where there is one, and through stb_image where
// libspng refuses it.
bool decodePicture(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, int& w, int& h,
                   int maxSide);

// The two ways on their own, for the tests that hold them to the same pixels. Without
// libspng, decodePngWithSpng is always false.
bool decodeWithStb(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, int& w, int& h,
                   int maxSide);
bool decodePngWithSpng(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, int& w, int& h,
                       int maxSide);
bool builtWithSpng();

} // namespace platform
