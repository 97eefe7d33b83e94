// AudioSource as scene files write it: the registered fields and clips by asset path.
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include "wav_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::AudioSource;
using platform::World;

namespace {

// Gives each test a real asset folder holding one WAV file, because the loader resolves clip paths
// on disk. Tests must write scene paths without the extension: "audio/sfx/rolling" finds
// rolling.wav.
class AudioSourceScene : public testing::Test {
  protected:
    void SetUp() override {
        world.mixer().setFadeFrames(0); // levels are read from the first sample of a clip
        // The test's name is part of the folder, so two tests of this fixture running at once do
        // not delete each other's files.
        root = fs::temp_directory_path() / (std::string("trainspin_audio_scene_") +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short never reached TearDown, so its leftovers go first.
        fs::remove_all(root);
        fs::create_directories(root / "audio/sfx");
        const auto bytes = test::WavBytes{}.pcm16(std::vector<float>(4800, 0.25f)).build();
        std::ofstream out(root / "audio/sfx/rolling.wav", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the samples to disk; a load before that could read a truncated file.
        out.close();
        world.assets().setRoot(root);
        world.log().setEcho(nullptr);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    World world;
    World::Current scope{world};
};

} // namespace

TEST_F(AudioSourceScene, ChannelsComeFromTheSceneAndTheLoopingOnesSoundFromLoad) {
    platform::loadSceneText(world, R"({
      "objects": [{"name": "soundHandler", "components": [
        {"type": "AudioSource", "clip": "audio/sfx/rolling", "playOnAwake": false},
        {"type": "AudioSource", "clip": "audio/sfx/rolling", "loop": true, "volume": 0.5},
        {"type": "AudioSource", "clip": "audio/sfx/absent"},
        {"type": "AudioSource", "clip": null}
      ]}]})",
                            root / "scene.json");
    // The second channel does not mention playOnAwake and still plays after this, so the default
    // is on; the first stays silent only because it turns it off.
    world.begin();
    const auto channels = world.find("soundHandler")->getComponents<AudioSource>();
    ASSERT_EQ(channels.size(), 4u);
    ASSERT_TRUE(channels[0]->clip);
    EXPECT_EQ(channels[0]->clip->name(), "rolling");
    EXPECT_EQ(channels[0]->clip, channels[1]->clip); // one clip, cached by path
    EXPECT_FALSE(channels[0]->isPlaying());
    EXPECT_TRUE(channels[1]->isPlaying());
    EXPECT_TRUE(channels[1]->loop());
    EXPECT_FLOAT_EQ(channels[1]->volume(), 0.5f);
    EXPECT_EQ(channels[2]->clip, nullptr); // an absent asset leaves the clip empty
    EXPECT_EQ(channels[3]->clip, nullptr);
    EXPECT_FALSE(channels[2]->isPlaying());

    std::vector<float> out(2 * 64);
    world.mixer().render(out.data(), 64);
    // The channel at index 1 is the only one sounding, so the sum is its level alone.
    EXPECT_FLOAT_EQ(out[0], 0.125f); // 0.25 at volume 0.5
}

TEST_F(AudioSourceScene, AClipPathThatLeavesTheAssetsOrIsNotAStringStopsTheLoad) {
    // Unlike the absent asset above, which loads as an empty clip, a path climbing out of the root
    // is an error.
    EXPECT_THROW(
        platform::loadSceneText(
            world, R"({"objects": [{"name": "o", "components": [{"type": "AudioSource", "clip": "../x"}]}]})",
            root / "scene.json"),
        platform::SceneError);
    // A fresh world keeps this load apart from whatever the failed one left behind.
    World other;
    other.log().setEcho(nullptr);
    EXPECT_THROW(platform::loadSceneText(
                     other,
                     R"({"objects": [{"name": "o", "components": [{"type": "AudioSource", "clip": 3}]}]})",
                     root / "scene.json"),
                 platform::SceneError);
}
