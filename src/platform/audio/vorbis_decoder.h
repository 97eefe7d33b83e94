// platform/audio/vorbis_decoder.h -- Ogg Vorbis decoding into an AudioClip, through stb_vorbis.
//
// What it is for: compressed clips, should the assets ever ship them (the build writes WAV).
//
// How to use it:
//     platform::AudioDecodeResult r = platform::decodeVorbis(bytes, "music");
//
// Mono or stereo streams of any rate in range (resampled to 48 kHz). Rejected with a reason: a
// stream stb_vorbis cannot open, a decode error or a stream shorter than its last page declares
// (truncation), zero or more than two channels, and clips longer than kMaxClipSeconds.
#pragma once

#include "platform/audio/audio_decoder.h"

namespace platform {

AudioDecodeResult decodeVorbis(std::span<const std::uint8_t> bytes, std::string_view name);

} // namespace platform
