#include "platform/audio/audio_decoder.h"
#include "platform/audio/vorbis_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#ifndef TRAINSPIN_SOURCE_DIR
#define TRAINSPIN_SOURCE_DIR "."
#endif

namespace {

// Fixtures made with: sox -n -r 22050 -c 1 tone_mono_22050.ogg synth 0.25 sine 440 vol 0.5
//                     sox -n -r 44100 -c 2 tone_stereo_44100.ogg synth 0.2 sine 440 sine 660 vol 0.5
std::vector<std::uint8_t> fixture(const char* name) {
    std::ifstream in(std::string(TRAINSPIN_SOURCE_DIR) + "/tests/platform/audio/data/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(VorbisDecoder, MonoStreamIsDecodedResampledAndStaysMono) {
    const auto bytes = fixture("tone_mono_22050.ogg");
    ASSERT_FALSE(bytes.empty());
    const auto r = platform::decodeAudio(bytes, "tone");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_NEAR(double(r.clip->frameCount()), 12000.0, 1.0); // 0.25 s at 48 kHz (sox wrote 5512 frames)
    EXPECT_EQ(r.clip->channels(), 1);
    float peak = 0.0f;
    for (std::size_t i = 0; i < r.clip->frameCount(); ++i)
        peak = std::max(peak, std::fabs(r.clip->sample(i, 0)));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST(VorbisDecoder, StereoStreamKeepsItsChannels) {
    const auto r = platform::decodeVorbis(fixture("tone_stereo_44100.ogg"), "tone2");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->frameCount(), 9600u); // 0.2 s at 48 kHz
    EXPECT_EQ(r.clip->channels(), 2);
    bool differs = false;
    for (std::size_t i = 0; i < r.clip->frameCount() && !differs; ++i)
        differs = std::fabs(r.clip->sample(i, 0) - r.clip->sample(i, 1)) > 0.01f;
    EXPECT_TRUE(differs);
}

TEST(VorbisDecoder, TruncatedOrCorruptStreamsAreRejected) {
    const auto good = fixture("tone_mono_22050.ogg");
    ASSERT_GT(good.size(), 200u);
    for (std::size_t keep : {good.size() - 1, good.size() * 3 / 4, good.size() / 2, std::size_t(200),
                             std::size_t(40), std::size_t(4)}) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(keep));
        const auto r = platform::decodeAudio(cut, "cut");
        EXPECT_FALSE(r.clip) << "kept " << keep << " of " << good.size() << " bytes";
        EXPECT_FALSE(r.error.empty());
    }
    std::vector<std::uint8_t> garbage(good.begin(), good.begin() + 4); // "OggS" then noise
    for (int i = 0; i < 1000; ++i)
        garbage.push_back(std::uint8_t(i * 37));
    const auto r = platform::decodeAudio(garbage, "garbage");
    EXPECT_FALSE(r.clip);
    EXPECT_FALSE(r.error.empty());
}

// Found by the fuzzer: intact pages whose comment header counts more comments than it holds.
// stb_vorbis then frees pointers it never set; the decoder rejects the stream before it.
TEST(VorbisDecoder, CommentLengthsPastTheHeaderAreRejectedBeforeDecoding) {
    const auto r = platform::decodeAudio(fixture("comment_count_past_end.ogg"), "found");
    EXPECT_FALSE(r.clip);
    EXPECT_EQ(r.error, "bad Ogg Vorbis: the comment header's lengths run past its end");
}

// Set-up headers crafted to break the decoder underneath (data/make_setup_fixtures.py). Before
// the checks, the first made it allocate 2.2 GB and the second leaked what it had read so far;
// the sanitizer build runs these cases with its leak checker.
TEST(VorbisDecoder, CraftedSetupHeadersAreRefusedWithoutAllocatingOrLeaking) {
    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        {"setup_huge_codebook.ogg", "unsupported Ogg Vorbis: codebook 0 declares 16777215 entries of 31 "
                                    "dimensions, more than a clip may need"},
        {"setup_many_entries.ogg", "unsupported Ogg Vorbis: the stream needs more than 2 MiB to decode"},
        {"setup_bad_length.ogg", "bad Ogg Vorbis: cannot open the stream (stb_vorbis error 20)"},
    };
    for (const auto& c : cases) {
        const auto bytes = fixture(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        const auto r = platform::decodeAudio(bytes, "crafted");
        EXPECT_FALSE(r.clip) << c.file;
        EXPECT_EQ(r.error, c.error) << c.file;
    }
}
