// tests/platform/audio/wav_bytes.h -- builds WAV files in memory for the audio tests.
//
//     auto bytes = test::WavBytes{}.pcm16({0.5f, -0.5f}).channels(1).rate(22050).build();
//
// Each setter overrides one header field, so a test can write exactly the corrupt file it wants.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace test {

// Holds the header fields and raw sample bytes of one WAV file until build() lays them out.
// Setters return the object itself so calls can be chained, and they only store values: bad
// combinations pass through unchecked. Tests may also assign the fields directly.
struct WavBytes {
    std::uint16_t format = 1;
    std::uint16_t numChannels = 1;
    std::uint32_t sampleRate = 48000;
    std::uint16_t bits = 16;
    // An empty override means build() works out the consistent value. Being optional, it leaves
    // zero usable as a deliberate wrong value.
    std::optional<std::uint16_t> blockAlignOverride;
    std::optional<std::uint32_t> riffSizeOverride;
    std::optional<std::uint32_t> dataSizeOverride;
    std::optional<std::uint32_t> fmtSizeOverride;
    std::vector<std::uint8_t> payload;
    // Raw bytes copied as they are, so the caller supplies chunk id, size and any padding. It may
    // hold several chunks, even a hand-made fmt chunk when includeFmt is false.
    std::vector<std::uint8_t> extraChunkBeforeData;
    bool includeFmt = true;
    bool includeData = true;

    WavBytes& channels(std::uint16_t c) {
        numChannels = c;
        return *this;
    }
    WavBytes& rate(std::uint32_t r) {
        sampleRate = r;
        return *this;
    }

    // Samples must lie within -1 to 1, as nothing clamps them before the narrowing. For stereo,
    // pass them interleaved and set channels(2) as well.
    WavBytes& pcm16(const std::vector<float>& samples) {
        format = 1;
        bits = 16;
        payload.clear();
        for (float s : samples) {
            // 0.5 gives 16383.5, which lrint takes to the even 16384 in the default rounding mode,
            // or exactly 0.5 when read back over 32768.
            const auto v = std::int16_t(std::lrint(s * 32767.0f));
            payload.push_back(std::uint8_t(v));
            payload.push_back(std::uint8_t(std::uint16_t(v) >> 8));
        }
        return *this;
    }
    WavBytes& float32(const std::vector<float>& samples) {
        format = 3;
        bits = 32;
        payload.resize(samples.size() * 4);
        // Copies the floats in host byte order, which matches WAV only on a little-endian machine.
        std::memcpy(payload.data(), samples.data(), payload.size());
        return *this;
    }

    static void put16(std::vector<std::uint8_t>& o, std::uint16_t v) {
        o.push_back(std::uint8_t(v));
        o.push_back(std::uint8_t(v >> 8));
    }
    // Low half first, so 96000 (0x00017700) becomes 00 77 01 00.
    static void put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
        put16(o, std::uint16_t(v));
        put16(o, std::uint16_t(v >> 16));
    }
    static void putId(std::vector<std::uint8_t>& o, const char* id) {
        for (int i = 0; i < 4; ++i)
            o.push_back(std::uint8_t(id[i]));
    }

    // The body starts at "WAVE" because the RIFF size counts everything after the size field
    // itself. Four mono 16-bit samples give 4 + 24 + 16 = 44 body bytes and a 52-byte file.
    std::vector<std::uint8_t> build() const {
        std::vector<std::uint8_t> body;
        putId(body, "WAVE");
        if (includeFmt) {
            putId(body, "fmt ");
            const std::uint32_t fmtSize = fmtSizeOverride.value_or(16);
            put32(body, fmtSize);
            std::vector<std::uint8_t> fmt;
            put16(fmt, format);
            put16(fmt, numChannels);
            put32(fmt, sampleRate);
            const std::uint16_t align = blockAlignOverride.value_or(std::uint16_t(numChannels * bits / 8));
            // Derived from align, so overriding the block align changes the byte rate too.
            put32(fmt, sampleRate * align);
            put16(fmt, align);
            put16(fmt, bits);
            // A declared size below 16 really shortens the chunk; a larger one is declared without
            // the extra bytes being written.
            fmt.resize(std::min<std::uint32_t>(fmtSize, 16));
            body.insert(body.end(), fmt.begin(), fmt.end());
        }
        body.insert(body.end(), extraChunkBeforeData.begin(), extraChunkBeforeData.end());
        if (includeData) {
            putId(body, "data");
            put32(body, dataSizeOverride.value_or(std::uint32_t(payload.size())));
            body.insert(body.end(), payload.begin(), payload.end());
            // RIFF chunks start on even offsets. The pad byte counts towards the RIFF size but not
            // the data size.
            if (payload.size() & 1) body.push_back(0);
        }
        std::vector<std::uint8_t> out;
        putId(out, "RIFF");
        put32(out, riffSizeOverride.value_or(std::uint32_t(body.size())));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

} // namespace test
