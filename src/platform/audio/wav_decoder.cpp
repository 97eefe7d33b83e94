/*
 * Turns the bytes of a RIFF/WAVE file into an AudioClip, or into a null clip with the reason it
 * was refused. decodeWav checks the RIFF header, walks the chunks to note the format and where the
 * samples lie, and checks these against each other before it reads a sample. 16-bit PCM goes to
 * the clip as integers, other encodings pass through sampleAt as floats. The byte readers have no
 * bounds checks of their own, so the size checks must stay ahead of them.
 */
#include "platform/audio/wav_decoder.h"

#include "platform/audio/resampler.h"

#include <cstring>
#include <vector>

namespace platform {
namespace {

std::uint16_t u16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

AudioDecodeResult fail(std::string what) {
    return {nullptr, std::move(what)};
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Expects a pair decodeWav has accepted: a float that is not 32 bits wide is read as 64, and PCM
// that is neither 8 nor 24 is read as 32. 16-bit PCM has its own path in decodeWav.
float sampleAt(const std::uint8_t* p, std::uint16_t format, std::uint16_t bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            float f;
            std::uint32_t v = u32(p);
            std::memcpy(&f, &v, 4);
            return f;
        }
        std::uint64_t v = std::uint64_t(u32(p)) | (std::uint64_t(u32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &v, 8);
        return float(d);
    }
    switch (bits) {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
        // gives about 0.992.
        return (float(p[0]) - 128.0f) / 128.0f;
    case 24: {
        // The three bytes go to the top of the word, so that the shift back down by 8 carries the
        // sign along: FF FF FF becomes 0xFFFFFF00 and then -1.
        std::int32_t v = std::int32_t(std::uint32_t(p[0] << 8 | p[1] << 16 | std::uint32_t(p[2]) << 24)) >> 8;
        return float(v) / 8388608.0f;
    }
    default:
        return float(double(std::int32_t(u32(p))) / 2147483648.0);
    }
}

} // namespace

AudioDecodeResult decodeWav(std::span<const std::uint8_t> bytes, std::string_view name) {
    const std::uint8_t* b = bytes.data();
    const std::size_t size = bytes.size();
    if (size < 12)
        return fail("truncated WAV: " + std::to_string(size) + " bytes, shorter than a RIFF header");
    if (std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    // Held in 64 bits so that adding the 8 bytes of id and size cannot wrap round for a declared
    // size near 4 GiB.
    const std::uint64_t riffSize = u32(b + 4);
    if (riffSize < 4) return fail("bad WAV: RIFF size " + std::to_string(riffSize) + " is too small");
    if (riffSize + 8 > size)
        return fail("truncated WAV: RIFF declares " + std::to_string(riffSize + 8) + " bytes, file has " +
                    std::to_string(size));
    // The walk ends where RIFF says, not at the end of the file, so bytes appended after it are
    // ignored.
    const std::size_t end = std::size_t(riffSize + 8);

    bool haveFmt = false, haveData = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t dataOffset = 0, dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= end) {
        const std::uint8_t* id = b + pos;
        const std::uint64_t chunkSize = u32(b + pos + 4);
        const std::size_t body = pos + 8;
        if (chunkSize > end - body)
            return fail("truncated WAV: chunk '" + std::string(reinterpret_cast<const char*>(id), 4) +
                        "' declares " + std::to_string(chunkSize) + " bytes, only " +
                        std::to_string(end - body) + " remain");
        // A later fmt chunk replaces an earlier one, while the first data chunk wins. Either may
        // come first, as samples are read after the loop.
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (chunkSize < 16) return fail("bad WAV: fmt chunk of " + std::to_string(chunkSize) + " bytes");
            format = u16(b + body);
            channels = u16(b + body + 2);
            rate = u32(b + body + 4);
            blockAlign = u16(b + body + 12);
            bits = u16(b + body + 14);
            // The extensible tag hides the real encoding, which opens the sub-format GUID at
            // offset 24; the GUID ends at byte 40, hence the larger minimum.
            if (format == kFormatExtensible) {
                if (chunkSize < 40)
                    return fail("bad WAV: extensible fmt chunk of " + std::to_string(chunkSize) + " bytes");
                format = u16(b + body + 24); // first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0 && !haveData) {
            dataOffset = body;
            dataSize = std::size_t(chunkSize);
            haveData = true;
        }
        // Chunks start at even offsets, so an odd body has a pad byte: 5 bytes move pos on by 8 +
        // 5 + 1 = 14. A missing pad after the last chunk just ends the loop.
        pos = body + std::size_t(chunkSize) + std::size_t(chunkSize & 1);
    }

    if (!haveFmt) return fail("bad WAV: no fmt chunk");
    if (!haveData) return fail("bad WAV: no data chunk");
    if (channels == 0) return fail("bad WAV: zero channels");
    if (channels > 2)
        return fail("unsupported WAV: " + std::to_string(channels) + " channels (mono or stereo only)");
    if (rate < std::uint32_t(kMinSourceRate) || rate > std::uint32_t(kMaxSourceRate))
        return fail("unsupported WAV: sample rate " + std::to_string(rate) + " Hz");
    const bool pcmOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == kFormatFloat && (bits == 32 || bits == 64);
    if (!pcmOk && !floatOk)
        return fail("unsupported WAV: format " + std::to_string(format) + " with " + std::to_string(bits) +
                    " bits per sample");
    const std::size_t bytesPerSample = bits / 8;
    // Stereo 16-bit must give 4. Past this check blockAlign is at least 1, which the remainder and
    // the division below rely on.
    if (blockAlign != channels * bytesPerSample)
        return fail("bad WAV: block align " + std::to_string(blockAlign) + " does not match " +
                    std::to_string(channels) + " x " + std::to_string(bits) + " bits");
    if (dataSize % blockAlign != 0)
        return fail("bad WAV: data size " + std::to_string(dataSize) + " is not a whole number of " +
                    std::to_string(blockAlign) + "-byte frames");
    const std::size_t frames = dataSize / blockAlign;
    if (frames == 0) return fail("bad WAV: no audio frames");
    if (resampledFrameCount(frames, int(rate), AudioClip::kSampleRate) >
        std::size_t(kMaxClipSeconds) * AudioClip::kSampleRate)
        return fail("unsupported WAV: longer than " + std::to_string(kMaxClipSeconds) + " s");

    const std::uint8_t* p = b + dataOffset;
    if (format == kFormatPcm && bits == 16) { // the assets' own format: kept as it is
        std::vector<std::int16_t> pcm(frames * channels);
        for (std::size_t i = 0; i < pcm.size(); ++i, p += 2)
            pcm[i] = std::int16_t(u16(p));
        return {AudioClip::fromPcm16(std::string(name), std::move(pcm), channels, int(rate)), {}};
    }
    std::vector<float> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i, p += bytesPerSample)
        samples[i] = sampleAt(p, format, bits);
    return {AudioClip::fromPcm(std::string(name), samples.data(), frames, channels, int(rate)), {}};
}

} // namespace platform
