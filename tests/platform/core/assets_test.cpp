#include "platform/assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

TEST(Assets, ResolvesByPathWithoutExtensionAndNeverLeavesTheFolder) {
    const fs::path base = fs::temp_directory_path() / ("trainspin-assets-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "assets" / "audio" / "ENG");
    std::ofstream(base / "assets" / "audio" / "ENG" / "eng_welcome.wav") << "x";
    std::ofstream(base / "secret.wav") << "x";
    fs::create_symlink(base / "secret.wav", base / "assets" / "audio" / "link.wav");
    Assets a(base / "assets");

    EXPECT_TRUE(a.resolve("audio/ENG/eng_welcome", {".ogg", ".wav"}).has_value());
    EXPECT_FALSE(a.resolve("audio/ENG/eng_missing", {".wav"}).has_value());
    for (const char* bad : {"../secret", "audio/../../secret", "/etc/passwd", "", "audio//ENG/eng_welcome",
                            "./audio/ENG/eng_welcome", "audio\\ENG\\eng_welcome", "audio/link"})
        EXPECT_FALSE(a.resolve(bad, {".wav", ""}).has_value()) << bad;
    fs::remove_all(base);
}

} // namespace
