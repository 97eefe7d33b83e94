/*
 * Loads clips by extensionless asset path from a temporary assets folder that each test fills with
 * its own files. A request goes through the world's asset root and the clip cache in its mixer, so
 * both a decoded clip and a failure are remembered for the next request. Tests tell the outcomes
 * apart by the clip's identity, its frame count and the captured log lines.
 */
#include "platform/audio/audio_clip_loader.h"

#include "platform/audio/mixer.h"
#include "platform/world.h"

#include "wav_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifndef TRAINSPIN_SOURCE_DIR
#define TRAINSPIN_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;
using platform::loadAudioClip;
using platform::World;

namespace {

class AudioClipLoader : public testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests running side by side don't delete
        // each other's files.
        root =
            fs::temp_directory_path() /
            ("trainspin_audio_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "audio/ENG");
        world.assets().setRoot(root);
        world.log().setEcho(nullptr);
        world.log().capture(true);
    }
    void TearDown() override { fs::remove_all(root); }

    void writeFile(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream out(root / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path root;
    World world;
};

// 2205 samples at 22050 Hz last 0.1 s, which become 4800 frames at the 48000 Hz clips are
// resampled to.
std::vector<std::uint8_t> goodWav() {
    return test::WavBytes{}.pcm16(std::vector<float>(2205, 0.25f)).rate(22050).build(); // 0.1 s
}

} // namespace

TEST_F(AudioClipLoader, LoadsAWavByPathWithoutExtensionAndCachesIt) {
    writeFile("audio/ENG/eng_welcome.wav", goodWav());
    const auto clip = loadAudioClip(world, "audio/ENG/eng_welcome");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "eng_welcome");
    EXPECT_EQ(clip->frameCount(), 4800u);
    EXPECT_EQ(loadAudioClip(world, "audio/ENG/eng_welcome"), clip); // same clip, not decoded again
    EXPECT_TRUE(world.log().lines().empty());
}

TEST_F(AudioClipLoader, AnAbsentAssetYieldsNothingAndLogsNothing) {
    EXPECT_EQ(loadAudioClip(world, "audio/POL/pol_steps4"), nullptr);
    EXPECT_EQ(loadAudioClip(world, "audio/XXXX"), nullptr);
    EXPECT_TRUE(world.log().lines().empty());
}

TEST_F(AudioClipLoader, AFileThatArrivesLaterLoadsOnceItsAbsenceIsForgotten) {
    EXPECT_EQ(loadAudioClip(world, "audio/ENG/eng_spin"), nullptr);
    writeFile("audio/ENG/eng_spin.wav", goodWav());
    EXPECT_EQ(loadAudioClip(world, "audio/ENG/eng_spin"), nullptr); // still known as absent
    // Only the entry for this path is dropped; the next request then looks at the disk again and
    // finds the file.
    world.mixer().clipCache().erase("audio/ENG/eng_spin");
    EXPECT_TRUE(loadAudioClip(world, "audio/ENG/eng_spin"));
}

TEST_F(AudioClipLoader, ACorruptFileYieldsNothingWithOneLogLine) {
    auto bytes = goodWav();
    // The header still announces the full length, so the decoder finds fewer bytes than promised.
    bytes.resize(bytes.size() / 2);
    writeFile("audio/ENG/eng_spin.wav", bytes);
    EXPECT_EQ(loadAudioClip(world, "audio/ENG/eng_spin"), nullptr);
    ASSERT_EQ(world.log().lines().size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the line's prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(world.log().lines()[0].rfind("audio/ENG/eng_spin.wav: truncated WAV", 0), 0u)
        << world.log().lines()[0];
    EXPECT_EQ(loadAudioClip(world, "audio/ENG/eng_spin"), nullptr);
    EXPECT_EQ(world.log().lines().size(), 1u); // once per path
}

TEST_F(AudioClipLoader, OggIsTheFallbackAndWavWins) {
    std::ifstream in(std::string(TRAINSPIN_SOURCE_DIR) + "/tests/platform/audio/data/tone_mono_22050.ogg",
                     std::ios::binary);
    const std::vector<std::uint8_t> ogg{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(ogg.empty());
    writeFile("audio/sfx/tone.ogg", ogg);
    const auto tone = loadAudioClip(world, "audio/sfx/tone");
    ASSERT_TRUE(tone);
    // One frame of slack allows for rounding when the 22050 Hz tone is resampled.
    EXPECT_NEAR(double(tone->frameCount()), 12000.0, 1.0);

    writeFile("audio/sfx/both.ogg", ogg);
    // The two files differ in length, about 12000 frames against 4800, so the frame count shows
    // which one was loaded.
    writeFile("audio/sfx/both.wav", goodWav());
    const auto both = loadAudioClip(world, "audio/sfx/both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->frameCount(), 4800u);
}

TEST_F(AudioClipLoader, PathsThatLeaveTheAssetsFolderYieldNothing) {
    writeFile("audio/ENG/eng_welcome.wav", goodWav());
    // A real, decodable WAV sits right beside the assets folder, so a null result for it comes
    // from refusing the path and not from a missing file.
    const fs::path outside = root.parent_path() / "trainspin_outside.wav";
    {
        const auto bytes = goodWav();
        std::ofstream out(outside, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    EXPECT_EQ(loadAudioClip(world, "../trainspin_outside"), nullptr);
    // This path ends up inside the folder again, at a file that exists, and is refused all the
    // same for its ".." part.
    EXPECT_EQ(loadAudioClip(world, "audio/../audio/ENG/eng_welcome"), nullptr);
    EXPECT_EQ(loadAudioClip(world, (root / "audio/ENG/eng_welcome").string()), nullptr);
    fs::remove(outside);
}
