// platform/audio/vorbis_decoder.h -- Ogg Vorbis decoding into an AudioClip, through stb_vorbis.
//
// What it is for: compressed clips: the installed game's and the browser's sound (the build
// tree keeps WAV files).
//
// How to use it:
//     platform::AudioDecodeResult r = platform::decodeVorbis(bytes, "music");
//
// Mono or stereo streams of any rate in range (resampled to 48 kHz, rounded to 16 bits, and kept
// at their channel count). The Ogg framing is checked
// before decoding (pages that tile the file, valid page checksums, an end-of-stream flag on the
// last page), because stb_vorbis quietly decodes what it can of a cut file. Rejected with a
// reason: bad or truncated framing, comment lengths past the header's end, codebooks too large
// to hold (vorbis_codebook_check.h), a stream that needs more than the decoder's fixed block of
// memory (stb_vorbis takes all its memory from it, so a broken header leaks nothing), a stream
// stb_vorbis cannot open or fails to decode, zero or more than two channels, and clips longer
// than kMaxClipSeconds.
#pragma once

#include "platform/audio/audio_decoder.h"

namespace platform {

AudioDecodeResult decodeVorbis(std::span<const std::uint8_t> bytes, std::string_view name);

// The Ogg page checksum (CRC-32, polynomial 0x04C11DB7, no reflection) of `n` bytes, carried on
// from `crc`; a page's checksum is taken with its own checksum field as zeros.
std::uint32_t oggCrc(const std::uint8_t* p, std::size_t n, std::uint32_t crc);

} // namespace platform
