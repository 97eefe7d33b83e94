// Every audio asset the build made from content/ decodes, and the voice lines have their paths.
// Runs against $TRAINSPIN_ASSETS (ctest sets it to the build's assets folder); skipped without.
#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/audio_decoder.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {
// An unset variable and one set to nothing both give an empty path, which the tests take as the
// sign to skip.
fs::path assetsRoot() {
    const char* env = std::getenv("TRAINSPIN_ASSETS");
    return env && *env ? fs::path(env) : fs::path();
}
} // namespace

TEST(BuiltAudioAssets, EveryFileDecodes) {
    const fs::path root = assetsRoot();
    if (root.empty() || !fs::is_directory(root / "audio"))
        GTEST_SKIP() << "no built assets (TRAINSPIN_ASSETS)";
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "audio")) {
        // The comparison is exact and in lower case; files with other extensions are passed over
        // without being counted.
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".wav" && ext != ".ogg")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const auto r = platform::decodeAudio(bytes, entry.path().stem().string());
        // EXPECT rather than ASSERT, so one bad file doesn't hide the others; the clip is looked
        // into only if there is one.
        EXPECT_TRUE(r.clip) << entry.path() << ": " << r.error;
        if (r.clip) {
            EXPECT_GT(r.clip->lengthSeconds(), 0.05) << entry.path();
        }
        ++count;
    }
    // Without this, an audio folder with no clips in it would pass, since the loop would have
    // checked nothing.
    EXPECT_GT(count, 0);
}

TEST(BuiltAudioAssets, TheEnglishWelcomeLoadsByItsGamePath) {
    const fs::path root = assetsRoot();
    if (root.empty() || !fs::is_directory(root / "audio"))
        GTEST_SKIP() << "no built assets (TRAINSPIN_ASSETS)";
    platform::World world;
    world.log().setEcho(nullptr);
    // The lines are kept so that the end of the test can show that the load logged nothing.
    world.log().capture(true);
    world.assets().setRoot(root);
    const auto clip = platform::loadAudioClip(world, "audio/ENG/eng_welcome");
    ASSERT_TRUE(clip);
    // A clip is named after the last part of its path, without folder or extension.
    EXPECT_EQ(clip->name(), "eng_welcome");
    EXPECT_TRUE(world.log().lines().empty());
}
