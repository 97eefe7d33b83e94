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
#include <functional>
#include <span>
#include <vector>

namespace platform {

// The picture in `bytes` (any format stb_image reads) into `out`; false (and `out` empty) when
// it does not decode or a side is larger than `maxSide`, which is checked before the pixels
// are allocated. A PNG goes through libspng where there is one, and through stb_image where
// libspng refuses it.
bool decodePicture(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, int& w, int& h,
                   int maxSide);

// A PNG's rows one at a time, top row first, each as straight RGBA8 in a buffer of the
// decoder's that `row` may change and must not keep: for a picture that goes to the GPU a strip
// at a time, with no copy of it whole. Only where there is libspng, and not for interlaced
// files (their rows come in passes); false then, when a side passes `maxSide`, when it does not
// decode, or when `row` answers false (which stops it).
bool decodePngRows(std::span<const std::uint8_t> bytes, int maxSide, int& w, int& h,
                   const std::function<bool(int fileRow, std::uint8_t* rgba)>& row);

// The two ways on their own, for the tests that hold them to the same pixels. Without
// libspng, decodePngWithSpng is always false.
bool decodeWithStb(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, int& w, int& h,
                   int maxSide);
bool decodePngWithSpng(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, int& w, int& h,
                       int maxSide);
bool builtWithSpng();

} // namespace platform
