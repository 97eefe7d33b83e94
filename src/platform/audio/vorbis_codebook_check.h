// platform/audio/vorbis_codebook_check.h -- the codebooks of a Vorbis set-up header, checked
// for sizes the decoder could not hold.
//
// What it is for: stb_vorbis sizes a codebook's tables from the entry and dimension counts the
// header declares (up to 2^24 and 2^16), in int arithmetic. A crafted header asks for gigabytes,
// or for a product that wraps round to a small buffer that is then written past its end. The
// decoder walks the codebooks as stb_vorbis reads them before handing it the stream.
//
// How to use it:
//     std::string problem = platform::checkVorbisCodebooks(setupPacket, maxValues);
//
// Returns an empty string when every codebook's entries x dimensions is at most `maxValues`,
// or when the header is malformed in a way stb_vorbis refuses by itself (which the walk stops
// at, as the decoder would).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

std::string checkVorbisCodebooks(std::span<const std::uint8_t> setupPacket, std::size_t maxValues);

} // namespace platform
