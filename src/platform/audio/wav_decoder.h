// platform/audio/wav_decoder.h -- RIFF/WAVE decoding into an AudioClip.
//
// What it is for: the game's voice lines and effects, which the asset build writes as WAV.
//
// How to use it:
//     platform::AudioDecodeResult r = platform::decodeWav(bytes, "beep");
//
// Accepted: PCM 8, 16, 24 or 32 bit and IEEE float 32 or 64 bit (also inside
// WAVE_FORMAT_EXTENSIBLE), mono or stereo, any rate from kMinSourceRate to kMaxSourceRate
// (resampled to 48 kHz). 16-bit PCM at 48 kHz, the assets' own format, is kept as it is; other
// formats are rounded to 16 bits. Chunks other than "fmt " and "data" are skipped. Rejected with a reason:
// a RIFF or chunk size that runs past the end of the file, a missing or short "fmt " chunk, a
// missing or empty "data" chunk, zero or more than two channels, a block alignment or data size
// that does not match the sample format, and any other encoding.
#pragma once

#include "platform/audio/audio_decoder.h"

namespace platform {

AudioDecodeResult decodeWav(std::span<const std::uint8_t> bytes, std::string_view name);

} // namespace platform
