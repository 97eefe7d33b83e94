// platform/audio/audio_decoder.h -- turns the bytes of a sound file into an AudioClip.
//
// What it is for: the one entry point the clip loader uses. The format is recognised from the
// bytes themselves ("RIFF....WAVE" or "OggS"), not from the file name.
//
// How to use it:
//     platform::AudioDecodeResult r = platform::decodeAudio(bytes, "audio/ENG/eng_welcome");
//     if (!r.clip) log(path + ": " + r.error);   // one line; the caller logs, the decoder never does
//
// Exactly one of `clip` and `error` is set. Every decoder rejects what it cannot fully trust
// (truncated data, inconsistent sizes, zero or more than two channels, absurd rates, clips
// longer than kMaxClipSeconds after resampling) instead of guessing.
#pragma once

#include "platform/audio/audio_clip.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct AudioDecodeResult {
    std::shared_ptr<const AudioClip> clip; // set on success
    std::string error;                     // set on failure: what is wrong, without the file name
};

// Longest clip accepted (after resampling to 48 kHz): bounds memory for hostile files.
inline constexpr int kMaxClipSeconds = 600;
// Accepted source sample rates, in Hz.
inline constexpr int kMinSourceRate = 1000;
inline constexpr int kMaxSourceRate = 384000;

AudioDecodeResult decodeAudio(std::span<const std::uint8_t> bytes, std::string_view name);

} // namespace platform
