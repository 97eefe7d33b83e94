/*
 * Writes short stereo signals to files in the temp directory with WavWriter, then reads them back
 * as raw bytes and through decodeWav. The raw bytes pin down the header size and the exact float
 * samples, while decoding shows that the project's own reader accepts the result. The order is
 * open, write, close, and only then read, because the file is complete once the writer has closed
 * it.
 */
#include "platform/audio/wav_decoder.h"
#include "platform/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using platform::WavWriter;

namespace {

// A file that cannot be opened yields an empty vector, which the size checks then catch.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The path is the same on every run, so each test needs a name of its own to avoid overwriting
// another's file.
std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("trainspin_") + name)).string();
}

// Interleaved stereo ramp that repeats every 100 frames, from -0.5 to 0.49 on the left and negated
// on the right, so swapped sides are noticed.
std::vector<float> testSignal(std::size_t frames) {
    std::vector<float> s(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        s[2 * i] = float(i % 100) / 100.0f - 0.5f;
        s[2 * i + 1] = -s[2 * i];
    }
    return s;
}

} // namespace

TEST(WavWriter, Float32StreamsBlocksAndReadsBackExactly) {
    const std::string path = tempPath("writer_f32.wav");
    const auto signal = testSignal(1000);
    {
        WavWriter w;
        ASSERT_TRUE(w.open(path, WavWriter::Format::Float32)) << w.error();
        // Four blocks of 250 frames must join without a gap. The pointer moves by 2 * at because
        // each frame is two floats.
        for (std::size_t at = 0; at < 1000; at += 250)
            ASSERT_TRUE(w.write(signal.data() + 2 * at, 250));
        EXPECT_EQ(w.framesWritten(), 1000u);
        EXPECT_TRUE(w.close());
    }
    const auto bytes = readFile(path);
    // 58 header bytes, then 8 per frame: two sides of 4 bytes each.
    EXPECT_EQ(bytes.size(), 12 + 8 + 18 + 12 + 8 + 1000 * 8u);
    // The samples come back bit for bit (decoding would round them to 16 bits).
    std::vector<float> back(signal.size());
    // Counts back from the end of the file, so the comparison does not depend on the header
    // layout.
    std::memcpy(back.data(), bytes.data() + bytes.size() - back.size() * sizeof(float),
                back.size() * sizeof(float));
    EXPECT_EQ(back, signal);
    EXPECT_TRUE(platform::decodeWav(bytes, "out").clip);
    std::remove(path.c_str());
}

TEST(WavWriter, Pcm16ClampsAndRounds) {
    const std::string path = tempPath("writer_s16.wav");
    std::vector<float> signal = testSignal(100);
    // Overdrives both sides of frame 0, one in each direction.
    signal[0] = 3.0f;
    signal[1] = -3.0f;
    WavWriter w;
    ASSERT_TRUE(w.open(path, WavWriter::Format::Pcm16));
    ASSERT_TRUE(w.write(signal.data(), 100));
    ASSERT_TRUE(w.close());
    const auto bytes = readFile(path);
    EXPECT_EQ(bytes.size(), 44 + 100 * 4u);
    const auto r = platform::decodeWav(bytes, "out");
    ASSERT_TRUE(r.clip) << r.error;
    ASSERT_EQ(r.clip->frameCount(), 100u);
    // Full scale reads back as 32767 / 32768, about 0.00003 below 1, hence the tolerance.
    EXPECT_NEAR(r.clip->sample(0, 0), 1.0f, 1e-4f);
    EXPECT_NEAR(r.clip->sample(0, 1), -1.0f, 1e-4f);
    // Starts at 2 to pass over the clamped frame; i / 2 is the frame and i % 2 the side.
    for (std::size_t i = 2; i < 200; ++i)
        EXPECT_NEAR(r.clip->sample(i / 2, int(i % 2)), signal[i], 1.0f / 32767) << i;
    std::remove(path.c_str());
}

TEST(WavWriter, AnEmptyFileIsJustTheHeaderAndOpenFailuresAreReported) {
    const std::string path = tempPath("writer_empty.wav");
    {
        // The inner scope ends the writer's life before the file is read.
        WavWriter w;
        ASSERT_TRUE(w.open(path)); // the destructor closes
    }
    EXPECT_EQ(readFile(path).size(), 58u);
    std::remove(path.c_str());

    WavWriter bad;
    EXPECT_FALSE(bad.open("/nonexistent-dir/x.wav"));
    EXPECT_FALSE(bad.error().empty());
    // After a failed open, even a write of zero frames must report failure.
    EXPECT_FALSE(bad.write(nullptr, 0));
}
