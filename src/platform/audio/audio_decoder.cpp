/*
 * Chooses the WAV or Ogg Vorbis decoder by a file's first four bytes.
 */
#include "platform/audio/audio_decoder.h"

#include "platform/audio/vorbis_decoder.h"
#include "platform/audio/wav_decoder.h"

#include <cstring>

namespace platform {

AudioDecodeResult decodeAudio(std::span<const std::uint8_t> bytes, std::string_view name) {
    // The size test comes first, so that memcmp never reads past a shorter file.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return decodeWav(bytes, name);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeVorbis(bytes, name);
    return {nullptr, bytes.empty() ? "empty file" : "unknown audio format (neither WAV nor Ogg Vorbis)"};
}

} // namespace platform
