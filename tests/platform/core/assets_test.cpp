/*
 * Checks how Assets turns a path without extension into a file below its root folder. Both tests
 * build a small tree in a temporary folder named after the process id, resolve names against it
 * and remove it at the end. The first is about which names and links are followed or refused, the
 * second about which failures reach the miss handler.
 */
#include "platform/assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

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
    // Links that stay inside are followed; a linked folder that leads out is not.
    fs::create_symlink(base / "assets" / "audio" / "ENG" / "eng_welcome.wav",
                       base / "assets" / "audio" / "inside.wav");
    fs::create_directory_symlink(base / "assets" / "audio" / "ENG", base / "assets" / "english");
    // Through this link "up/secret" names the existing secret.wav beside the assets folder, so a
    // refusal cannot come from a missing file.
    fs::create_directory_symlink(base, base / "assets" / "up");
    // The root itself may be reached through a link.
    fs::create_directory_symlink(base / "assets", base / "linked-root");
    Assets a(base / "linked-root");

    // The expected path is canonical because the results are compared with all links resolved, the
    // root's included.
    const fs::path real = fs::canonical(base / "assets" / "audio" / "ENG" / "eng_welcome.wav");
    EXPECT_EQ(a.resolve("audio/ENG/eng_welcome", {".ogg", ".wav"}), real);
    EXPECT_EQ(a.resolve("audio/inside", {".wav"}), real);
    EXPECT_EQ(a.resolve("english/eng_welcome", {".wav"}), real);
    EXPECT_FALSE(a.resolve("up/secret", {".wav"}).has_value());
    EXPECT_FALSE(a.resolve("audio/ENG/eng_missing", {".wav"}).has_value());
    // The empty extension lets a name count as it stands; with ".wav" alone, "/etc/passwd" could
    // fail merely for want of such a file.
    for (const char* bad : {"../secret", "audio/../../secret", "/etc/passwd", "", "audio//ENG/eng_welcome",
                            "./audio/ENG/eng_welcome", "audio\\ENG\\eng_welcome", "audio/link"})
        EXPECT_FALSE(a.resolve(bad, {".wav", ""}).has_value()) << bad;
    fs::remove_all(base);
}

TEST(Assets, TellsTheMissHandlerOfSafePathsWithoutAFile) {
    const fs::path base = fs::temp_directory_path() / ("trainspin-assets-miss-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "audio");
    std::ofstream(base / "audio" / "here.wav") << "x";
    Assets a(base);
    std::vector<std::string> missed;
    a.setMissHandler([&](std::string_view p) { missed.emplace_back(p); });
    a.resolve("audio/here", {".wav"});
    a.resolve("audio/gone", {".ogg", ".wav"});
    a.resolve("../outside", {".wav"});
    // One report for "audio/gone" although two extensions were given, and none for the refused
    // "../outside".
    EXPECT_EQ(missed, std::vector<std::string>{"audio/gone"});
    fs::remove_all(base);
}

} // namespace
