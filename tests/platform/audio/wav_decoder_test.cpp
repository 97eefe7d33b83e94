/*
 * Feeds WAV files built in memory by WavBytes to the decoder and checks either the resulting clip
 * or the reason for refusal. Accepted files cover the sample formats, resampling, and chunks the
 * decoder has to skip. Rejected ones mostly come from a table that starts with a small valid file
 * and spoils one thing at a time, run through decodeAudio by a parameterised test. Results carry a
 * clip on success and an error text on failure, so clip is asserted before it is dereferenced.
 */
#include "platform/audio/audio_decoder.h"
#include "platform/audio/wav_decoder.h"

#include "param_name.h"
#include "wav_bytes.h"

#include <gtest/gtest.h>

#include <cstring>

using platform::decodeAudio;
using platform::decodeWav;
using test::WavBytes;

namespace {

// The baseline for the corrupt cases, whose byte offsets depend on its layout: 44 header bytes,
// then 8 bytes of samples, 52 in all. Changing the sample count shifts the truncation cases.
WavBytes validMono() {
    return WavBytes{}.pcm16({0.0f, 0.5f, -0.5f, 0.25f});
}

// Every byte of a string literal but its closing NUL (the literal may hold NULs of its own).
template <std::size_t N> std::vector<std::uint8_t> bytesOf(const char (&s)[N]) {
    // bytesOf("RIFF") has N = 5 and yields four bytes.
    return {s, s + N - 1};
}

} // namespace

TEST(WavDecoder, Pcm16MonoIsKeptAsItIsAndSoundsOnBothSides) {
    const auto bytes = validMono().build();
    const auto r = decodeWav(bytes, "beep");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(r.clip->name(), "beep");
    ASSERT_EQ(r.clip->frameCount(), 4u);
    EXPECT_EQ(r.clip->channels(), 1);
    EXPECT_EQ(r.clip->byteSize(), 8u); // the file's own 16-bit samples
    const float expected[] = {0.0f, 0.5f, -0.5f, 0.25f};
    for (int i = 0; i < 4; ++i) {
        // One 16-bit step of slack, since WavBytes scales by 32767 while samples are read back
        // over 32768.
        EXPECT_NEAR(r.clip->sample(i, 0), expected[i], 1.0f / 32768) << i;
        EXPECT_EQ(r.clip->sample(i, 0), r.clip->sample(i, 1)) << i;
    }
}

// Each side is constant, so interpolation must leave it alone; a swap or mix of the two sides
// would show at once. 22050 frames at 22050 Hz last one second, hence 48000 frames.
TEST(WavDecoder, Pcm16StereoAtAnotherRateIsResampledAndKeepsItsSides) {
    std::vector<float> samples;
    for (int i = 0; i < 22050; ++i)
        samples.insert(samples.end(), {0.5f, -0.25f});
    const auto r = decodeWav(WavBytes{}.pcm16(samples).channels(2).rate(22050).build(), "s16");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->frameCount(), 48000u);
    EXPECT_EQ(r.clip->channels(), 2);
    for (std::size_t i : {std::size_t(0), std::size_t(12345), std::size_t(47999)}) {
        EXPECT_NEAR(r.clip->sample(i, 0), 0.5f, 1.0f / 32768) << i;
        EXPECT_NEAR(r.clip->sample(i, 1), -0.25f, 1.0f / 32768) << i;
    }
}

TEST(WavDecoder, FloatStereoIsResampledTo48kHz) {
    std::vector<float> samples;
    for (int i = 0; i < 44100; ++i) {
        samples.push_back(0.5f);
        samples.push_back(-0.25f);
    }
    const auto bytes = WavBytes{}.float32(samples).channels(2).rate(44100).build();
    const auto r = decodeWav(bytes, "s");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->frameCount(), 48000u);
    EXPECT_EQ(r.clip->channels(), 2);
    EXPECT_FLOAT_EQ(r.clip->sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(r.clip->sample(0, 1), -0.25f);
    EXPECT_FLOAT_EQ(r.clip->sample(47999, 0), 0.5f);
}

// Other sample formats are rounded to 16 bits.
TEST(WavDecoder, Pcm8And24And32BitAndFloat64) {
    // 8-bit WAV samples are unsigned with silence at 128: 255 gives (255 - 128) / 128 and 0 gives
    // -1. Three bytes are an odd count, so this file also carries a pad byte after its data.
    WavBytes w8;
    w8.bits = 8;
    w8.payload = {128, 255, 0};
    auto r = decodeWav(w8.build(), "8");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_FLOAT_EQ(r.clip->sample(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(r.clip->sample(1, 0), 127.0f / 128.0f);
    EXPECT_FLOAT_EQ(r.clip->sample(2, 0), -1.0f);

    // Little-endian three-byte values: 0x400000 over 0x800000 is 0.5, and 0xC00000 must be
    // sign-extended to give -0.5.
    WavBytes w24;
    w24.bits = 24;
    w24.payload = {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}; // +0.5, -0.5
    r = decodeWav(w24.build(), "24");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_FLOAT_EQ(r.clip->sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(r.clip->sample(1, 0), -0.5f);

    WavBytes w32;
    w32.bits = 32;
    w32.payload = {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80}; // +0.5, -1
    r = decodeWav(w32.build(), "32");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_FLOAT_EQ(r.clip->sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(r.clip->sample(1, 0), -1.0f);

    WavBytes f64;
    f64.format = 3;
    f64.bits = 64;
    // Both values are whole multiples of 1 / 32768, so the rounding to 16 bits loses nothing.
    const double d[] = {0.75, -0.125};
    f64.payload.resize(sizeof d);
    std::memcpy(f64.payload.data(), d, sizeof d);
    r = decodeWav(f64.build(), "f64");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_FLOAT_EQ(r.clip->sample(0, 0), 0.75f);
    EXPECT_FLOAT_EQ(r.clip->sample(1, 0), -0.125f);
}

TEST(WavDecoder, ExtensibleFormatAndUnknownChunksAndTrailingBytes) {
    // WAVE_FORMAT_EXTENSIBLE with the PCM sub-format, a LIST chunk of odd size (padded) first.
    auto bytes = validMono().build();
    // Written by hand because WavBytes emits only the 16-byte form of the fmt chunk.
    std::vector<std::uint8_t> fmt;
    WavBytes::put16(fmt, 0xFFFE);
    WavBytes::put16(fmt, 1);
    WavBytes::put32(fmt, 48000);
    WavBytes::put32(fmt, 96000);
    WavBytes::put16(fmt, 2);
    WavBytes::put16(fmt, 16);
    WavBytes::put16(fmt, 22);  // cbSize
    WavBytes::put16(fmt, 16);  // valid bits
    WavBytes::put32(fmt, 0x4); // channel mask
    WavBytes::put16(fmt, 1);   // sub-format GUID starts with the format tag
    // The 26 bytes so far are filled up to the 40 of the extensible form. The rest of the GUID
    // stays zero, so the format tag alone has to identify the PCM samples.
    fmt.resize(40, 0);
    WavBytes w = validMono();
    w.includeFmt = false;
    // LIST declares 3 bytes but occupies 4. A reader that skips only the declared size would look
    // for the fmt id one byte early.
    w.extraChunkBeforeData = {'L', 'I', 'S', 'T', 3,   0,   0,  0, 'a', 'b',
                              'c', 0,   'f', 'm', 't', ' ', 40, 0, 0,   0};
    w.extraChunkBeforeData.insert(w.extraChunkBeforeData.end(), fmt.begin(), fmt.end());
    bytes = w.build();
    bytes.insert(bytes.end(), {'j', 'u', 'n', 'k'}); // past the RIFF size: ignored
    const auto r = decodeWav(bytes, "ext");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->frameCount(), 4u);
    EXPECT_NEAR(r.clip->sample(1, 0), 0.5f, 1.0f / 32768);
}

struct CorruptCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* says = ""; // part of the reason, where it matters which check caught the file
};

class CorruptWav : public testing::TestWithParam<CorruptCase> {};

// Goes through decodeAudio, not decodeWav, so input that does not even start like a WAV file must
// also come back with a reason.
TEST_P(CorruptWav, IsRejectedWithAReason) {
    const auto& c = GetParam();
    const auto r = decodeAudio(c.bytes, "corrupt");
    EXPECT_FALSE(r.clip) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
}

// Builds the table for CorruptWav; a new row here is enough to run a new case. Where several
// checks could refuse the same bytes, give part of the expected message as well.
std::vector<CorruptCase> corruptCases() {
    std::vector<CorruptCase> cases;
    const auto good = validMono().build();
    auto add = [&](const char* what, std::vector<std::uint8_t> b, const char* says = "") {
        cases.push_back({what, std::move(b), says});
    };
    // Applies one edit to a fresh valid file. Sizes left without an override are recomputed by
    // build(), so the edit stays the only thing wrong.
    auto with = [&](auto edit) {
        WavBytes w = validMono();
        edit(w);
        return w.build();
    };

    add("empty file", {});
    add("only 'RIFF'", bytesOf("RIFF"));
    // One byte short of the 12 that hold "RIFF", the size and "WAVE".
    add("11 bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 11), "shorter than a RIFF header");
    // The size 4 agrees with the four bytes that follow, leaving the form type as the only fault.
    add("not WAVE", bytesOf("RIFF\x04\0\0\0AVI "), "not a RIFF/WAVE file");
    // The fmt contents start at offset 20, so 10 of their 16 bytes are left.
    add("truncated in the fmt chunk", std::vector<std::uint8_t>(good.begin(), good.begin() + 30));
    add("truncated in the data", std::vector<std::uint8_t>(good.begin(), good.end() - 3));
    // Cuts exactly at the end of the header, while the data chunk still declares 8 bytes.
    add("truncated after the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 44));
    // Too small to cover even the four bytes of "WAVE".
    add("RIFF size too small", with([](WavBytes& w) { w.riffSizeOverride = 2; }));
    add("huge RIFF size", with([](WavBytes& w) { w.riffSizeOverride = 0xFFFFFFF0u; }));
    add("huge data size", with([](WavBytes& w) {
            w.dataSizeOverride = 0x7FFFFFFFu;
            w.riffSizeOverride = 36; // consistent with the bytes present
            w.payload.clear();
        }));
    add("data size past the RIFF end", with([](WavBytes& w) { w.dataSizeOverride = 100; }));
    // Mono 16-bit frames take 2 bytes, so 7 bytes are three and a half frames.
    add("data not whole frames", with([](WavBytes& w) { w.payload.resize(7); }));
    add("empty data chunk", with([](WavBytes& w) { w.payload.clear(); }));
    add("zero channels", with([](WavBytes& w) { w.numChannels = 0; }));
    add("six channels", with([](WavBytes& w) {
            w.numChannels = 6;
            // 24 bytes are two whole 12-byte frames, so the channel count is at fault and not the
            // data size.
            w.payload.resize(24);
        }));
    add("zero sample rate", with([](WavBytes& w) { w.sampleRate = 0; }));
    add("absurd sample rate", with([](WavBytes& w) { w.sampleRate = 0x7FFFFFFFu; }));
    add("12-bit samples", with([](WavBytes& w) { w.bits = 12; }));
    add("ADPCM", with([](WavBytes& w) { w.format = 2; }));
    add("float with 16 bits", with([](WavBytes& w) { w.format = 3; }));
    // Mono 16-bit needs a block align of 2.
    add("wrong block align", with([](WavBytes& w) { w.blockAlignOverride = 4; }));
    // Eight bytes end after the sample rate, so the block align and bit depth are absent.
    add("fmt chunk too small", with([](WavBytes& w) { w.fmtSizeOverride = 8; }));
    add("no fmt chunk", with([](WavBytes& w) { w.includeFmt = false; }));
    add("no data chunk", with([](WavBytes& w) { w.includeData = false; }));
    add("garbage", bytesOf("this is not a sound file at all"));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, CorruptWav, testing::ValuesIn(corruptCases()), testparam::ByWhat{});

TEST(WavDecoder, TooLongAfterResamplingIsRejected) {
    WavBytes w;
    w.sampleRate = 1000;
    w.bits = 8;
    // One frame over the limit. At 1000 Hz that frame lasts 1 ms, or 48 frames at 48 kHz, and
    // 8-bit mono keeps the payload to 1000 bytes per second. The value 128 is silence.
    w.payload.assign(std::size_t(platform::kMaxClipSeconds) * 1000 + 1, 128);
    const auto r = decodeWav(w.build(), "long");
    EXPECT_FALSE(r.clip);
    EXPECT_NE(r.error.find("longer"), std::string::npos) << r.error;
}
