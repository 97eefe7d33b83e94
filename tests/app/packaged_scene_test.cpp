// The packaged scene as the game ships it: its contracts hold against the built assets, and
// the demo script finds its targets and plays headless.
#include "app/app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kScene = fs::path(TRAINSPIN_SOURCE_DIR) / "content/scene/trainspin.json";
const fs::path kAssets = fs::path(TRAINSPIN_BINARY_DIR) / "assets";
const fs::path kProgram = fs::path(TRAINSPIN_BINARY_DIR) / "trainspin";

fs::path temp(const std::string& name) {
    return fs::temp_directory_path() / ("trainspin-packaged-" + std::to_string(::getpid()) + "-" + name);
}

TEST(PackagedScene, NothingTheGameLooksUpIsMissing) {
    if (!fs::is_directory(kAssets)) GTEST_SKIP() << "the assets are not built in this build";
    testing::internal::CaptureStdout();
    const int status = app::run({"--check-scene", "--scene", kScene.string(), "--assets", kAssets.string(),
                                 "--settings", temp("check.ini").string()},
                                kProgram);
    // This test program also registers types of its own, with contracts of their own.
    std::istringstream lines(testing::internal::GetCapturedStdout());
    std::string missing;
    for (std::string line; std::getline(lines, line);)
        if (line.find("(scene_test.") == std::string::npos && line.find("(app_test.") == std::string::npos)
            missing += line + "\n";
    EXPECT_EQ(missing, "");
    EXPECT_EQ(status, 1); // for those test types
}

TEST(PackagedScene, DemoPressesStart) {
    const fs::path trace = temp("demo.jsonl"), settings = temp("demo.ini");
    testing::internal::CaptureStdout();
    const int status = app::run({"--headless", "--demo", "--until", "3", "--scene", kScene.string(),
                                 "--settings", settings.string(), "--trace", trace.string()},
                                kProgram);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(R"("type":"tap","object":"button_start_inside")"), std::string::npos)
        << text.str();
    fs::remove(trace);
    fs::remove(settings);
}

} // namespace
