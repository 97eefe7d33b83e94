// The language choice in whole headless runs of the packaged game: the first launch, the
// launches after it, and taps on the flag button.
#include "app/app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Launches the whole game through app::run, one second of play at a time, and judges each launch
// by the "setting" events in its trace. Launches within a test share one directory, so the
// settings file left by one is read by the next, and the order of the calls matters. The directory
// goes when the test ends.
class LanguageRuns : public testing::Test {
  protected:
    // The process id and the test's name keep tests that run at the same time apart. Clearing the
    // directory first matters because a leftover settings file would turn the first launch into a
    // later one.
    LanguageRuns()
        : dir(fs::temp_directory_path() / ("trainspin_language_runs_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~LanguageRuns() override { fs::remove_all(dir); }

    // One run of the game; returns the trace's "setting" events.
    std::vector<nlohmann::json> settingsWritten(const std::string& deviceLanguage,
                                                const std::string& input = "") {
        // Launches reuse this path, and the tests count on a fresh trace each time: an old event
        // left in it would break the empty lists expected of later launches.
        const fs::path trace = dir / "trace.jsonl";
        std::vector<std::string> args = {"--headless",
                                         "--until",
                                         "1",
                                         "--scene",
                                         TRAINSPIN_SOURCE_DIR "/content/scene/trainspin.json",
                                         "--settings",
                                         (dir / "settings.ini").string(),
                                         "--device-language",
                                         deviceLanguage,
                                         "--trace",
                                         trace.string()};
        if (!input.empty()) {
            // The unnamed stream closes at the end of this statement, so the taps are on disk
            // before the game reads them.
            std::ofstream(dir / "taps.input") << input;
            args.insert(args.end(), {"--input", (dir / "taps.input").string()});
        }
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(app::run(args, fs::path(TRAINSPIN_BINARY_DIR) / "trainspin"), 0);
        std::vector<nlohmann::json> out;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            if (e["type"] == "setting") out.push_back(e);
        }
        return out;
    }

    static nlohmann::json stored(int index) { return {{"key", "vormelsi"}, {"value", index}}; }
    // Drops the other fields, such as the frame, so that an event can equal stored().
    static nlohmann::json keyAndValue(const nlohmann::json& e) {
        return {{"key", e["key"]}, {"value", e["value"]}};
    }

    fs::path dir;
};

} // namespace

TEST_F(LanguageRuns, TheFirstLaunchStoresTheDeviceLanguageAndLaterLaunchesStoreNothing) {
    auto first = settingsWritten("fr");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(keyAndValue(first[0]), stored(3));
    EXPECT_EQ(first[0]["frame"], 0);
    // The same settings file on a device in another language: the stored choice stays.
    EXPECT_TRUE(settingsWritten("fr").empty());
    EXPECT_TRUE(settingsWritten("sv").empty());
}

TEST_F(LanguageRuns, ADeviceLanguageOutsideTheListStoresNothingUntilATap) {
    for (const char* device : {"nb", "de"}) {
        SCOPED_TRACE(device);
        EXPECT_TRUE(settingsWritten(device).empty());
    }
    // Neither launch above stored a choice, so this one still starts without any, and its single
    // tap gives index 1.
    auto tapped = settingsWritten("de", "0.5 tap @LanguageButton\n");
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(keyAndValue(tapped[0]), stored(1));
}

TEST_F(LanguageRuns, EachTapOnTheFlagStoresTheNextIndex) {
    auto taps = settingsWritten("fr", "0.2 tap @LanguageButton\n0.6 tap @LanguageButton\n");
    // Three events from two taps: the launch itself stores 3 for "fr", then the taps store 4 and
    // 5.
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_EQ(keyAndValue(taps[0]), stored(3));
    EXPECT_EQ(keyAndValue(taps[1]), stored(4));
    EXPECT_EQ(keyAndValue(taps[2]), stored(5));
    // The next launch starts from the last tap.
    auto next = settingsWritten("fr", "0.2 tap @LanguageButton\n");
    // One event only: 5 is already stored, so the launch writes nothing and the tap moves on to 6.
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(keyAndValue(next[0]), stored(6));
}
