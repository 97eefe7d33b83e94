// What a run is checked for before it starts: the folders of the files it writes, and
// screenshots within its time.
#include "app/run_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(RunChecks, FoldersOfSettingsAndShotsMustExist) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const fs::path dir = fs::temp_directory_path() / ("trainspin-checks-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Neither `no` nor `such` exists, so the check faces a path whose parent is missing too.
    const std::string here = dir.string(), missing = (dir / "no/such").string();
    struct Case {
        std::string settings;
        std::vector<std::string> shots;
        const char* says; // nullptr: no error
    };
    // The last case has a good folder first and a missing one second, so a check that looked at
    // the first shot alone would fail here.
    const Case cases[] = {
        {"", {}, nullptr},
        {"s.ini", {"a.png"}, nullptr}, // the current folder
        {here + "/s.ini", {here + "/a.png", here + "/b.png"}, nullptr},
        {missing + "/s.ini", {}, "--settings"},
        {"", {here + "/a.png", missing + "/b.png"}, "--shot"},
    };
    for (const Case& c : cases) {
        app::Options o;
        o.settings = c.settings;
        for (const std::string& f : c.shots)
            o.shots.push_back({1, f});
        const auto error = app::checkOutputFolders(o);
        if (!c.says) {
            EXPECT_FALSE(error) << *error;
            continue;
        }
        ASSERT_TRUE(error) << c.settings;
        // `rfind` with position 0 can match only at the start, so the message must begin with the
        // option at fault.
        EXPECT_EQ(error->rfind(c.says, 0), 0u) << *error;
        EXPECT_NE(error->find("no folder \"" + missing + "\""), std::string::npos) << *error;
    }
    // Looking for the upper missing folder catches even a half-made path.
    EXPECT_FALSE(fs::exists(dir / "no")) << "nothing is created";
    fs::remove_all(dir);
}

TEST(RunChecks, ShotsFallWithinTheRun) {
    EXPECT_FALSE(app::checkShotTimes({{0, "a.png"}, {60, "b.png"}}, 60)) << "the last frame counts";
    EXPECT_FALSE(app::checkShotTimes({}, 0));
    // The shot at 1 s is fine, so the message has to pick out the second one, with its time and
    // file.
    const auto error = app::checkShotTimes({{1, "a.png"}, {70, "late.png"}}, 60);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "--shot 70:late.png comes after the run ends at 60 s (see --until)");
}

} // namespace
