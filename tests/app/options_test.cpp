// The command line: each option's value form and its bounds.
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

// Both value forms appear side by side, "--until 12.5" and "--fps=30", with a different value for
// each option, so that a value stored in the wrong field would show.
TEST(Options, ValuesAsNextWordOrAfterEquals) {
    app::Options o;
    // The result tests false when the command line is accepted; otherwise it holds the message
    // that Rejected compares.
    ASSERT_FALSE(app::parseOptions({"--headless",
                                    "--until",
                                    "12.5",
                                    "--fps=30",
                                    "--seed",
                                    "4294967295",
                                    "--scene",
                                    "s.json",
                                    "--assets=a",
                                    "--screen",
                                    "800x600",
                                    "--settings",
                                    "x.ini",
                                    "--device-language",
                                    "fr_FR.UTF-8",
                                    "--input",
                                    "i",
                                    "--trace",
                                    "-",
                                    "--shot",
                                    "1.5:a.png",
                                    "--shot=3:b.png",
                                    "--audio-out",
                                    "o.wav",
                                    "--check-scene",
                                    "--show-fps"},
                                   o));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.until, 12.5);
    EXPECT_EQ(o.fps, 30);
    // The largest seed accepted, 2^32 - 1; Rejected tries the next number, 4294967296.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.scene, "s.json");
    EXPECT_EQ(o.assets, "a");
    // The extra parentheses keep the macro from splitting its arguments at the commas.
    EXPECT_EQ(o.screen, (std::pair<int, int>{800, 600}));
    EXPECT_EQ(o.settings, "x.ini");
    EXPECT_EQ(o.deviceLanguage, "fr_FR.UTF-8");
    EXPECT_EQ(o.input, "i");
    // A lone "-" is taken as the value of --trace although it begins like an option.
    EXPECT_EQ(o.trace, "-");
    // A repeated --shot adds to the list in the order given. The size is asserted because the
    // lines below index into it.
    ASSERT_EQ(o.shots.size(), 2u);
    EXPECT_EQ(o.shots[0].seconds, 1.5);
    EXPECT_EQ(o.shots[1].file, "b.png");
    EXPECT_EQ(o.audioOut, "o.wav");
    EXPECT_TRUE(o.checkScene);
    EXPECT_TRUE(o.showFps);
}

// An empty command line is accepted. fps has a value of its own, while until, seed and screen test
// false as long as they are not given.
TEST(Options, Defaults) {
    app::Options o;
    ASSERT_FALSE(app::parseOptions({}, o));
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.until);
    EXPECT_EQ(o.fps, 60);
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.screen);
}

TEST(Options, ShortHelpFullscreenAndTheKeys) {
    app::Options o;
    ASSERT_FALSE(app::parseOptions({"-h", "--fullscreen"}, o));
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.fullscreen);
    // The refusal is all that counts here, so `o` can be used again with its earlier values in it.
    EXPECT_TRUE(app::parseOptions({"-x"}, o)) << "no other short option";
    const std::string usage = app::usageText();
    // The line break and spaces around M make the search find the line of that key, not a capital
    // M inside other text.
    for (const char* key :
         {"F11", "Escape", "\n  M ", "F3", "-h, --help", "--fullscreen", "--headless --demo"})
        EXPECT_NE(usage.find(key), std::string::npos) << key;
}

// Bounds are tried just outside the range: 1000000.5 seconds, 0 frames, seed 4294967296. A long
// value is quoted only up to 80 characters, so 200 nines come back as 80 and "...". Paths are
// compared after "." and ".." are resolved: "out/../run.svg" and "./run.svg" both lead to run.svg,
// and the message quotes the --timeline spelling.
TEST(Options, Rejected) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--until", "-1"}, "--until takes game seconds (0 to 1000000), got \"-1\""},
        {{"--until", "inf"}, "--until takes game seconds (0 to 1000000), got \"inf\""},
        {{"--until", "1e300"}, "--until takes game seconds (0 to 1000000), got \"1e300\""},
        {{"--until", "1000000.5"}, "--until takes game seconds (0 to 1000000), got \"1000000.5\""},
        {{"--shot", "1e7:a.png"}, "--shot takes SECONDS:FILE.png (0 to 1000000 seconds), got \"1e7:a.png\""},
        {{"--fps", std::string(200, '9')},
         "--fps takes a whole number from 1 to 1000, got \"" + std::string(80, '9') + "...\""},
        {{"--fps", "0"}, "--fps takes a whole number from 1 to 1000, got \"0\""},
        {{"--fps", "60.5"}, "--fps takes a whole number from 1 to 1000, got \"60.5\""},
        {{"--seed", "-3"}, "--seed takes a whole number from 0 to 4294967295, got \"-3\""},
        {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295, got \"4294967296\""},
        {{"--screen", "800x"}, "--screen takes WIDTHxHEIGHT in pixels (1 to 16384 each), got \"800x\""},
        {{"--screen", "0x600"}, "--screen takes WIDTHxHEIGHT in pixels (1 to 16384 each), got \"0x600\""},
        {{"--device-language", "French"},
         "--device-language takes an ISO 639-1 code (en, sv, fi, ...), got \"French\""},
        {{"--shot", "a.png"}, "--shot takes SECONDS:FILE.png (0 to 1000000 seconds), got \"a.png\""},
        {{"--shot", "2:a.jpg"}, "--shot takes SECONDS:FILE.png (0 to 1000000 seconds), got \"2:a.jpg\""},
        {{"--audio-out", "o.mp3"}, "--audio-out takes FILE.wav, got \"o.mp3\""},
        {{"--input"}, "--input needs a value"},
        {{"--scene="}, "--scene needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fast"}, "unknown option \"--fast\" (see --help)"},
        {{"scene.json"}, "unknown option \"scene.json\" (see --help)"},
        {{"--demo", "--input", "x"}, "--demo, --input and --monkey each give the input; choose one"},
        {{"--monkey", "3", "--input", "x"}, "--demo, --input and --monkey each give the input; choose one"},
        {{"--monkey", "-1"}, "--monkey takes a seed, a whole number from 0 to 4294967295, got \"-1\""},
        {{"--trace", "run.svg", "--timeline", "run.svg"},
         "--trace and --timeline name the same file \"run.svg\"; give each its own"},
        {{"--trace", "out/../run.svg", "--timeline", "./run.svg"},
         "--trace and --timeline name the same file \"./run.svg\"; give each its own"},
    };
    for (const auto& c : cases) {
        // Fresh options for each case: an --input left over from one could set off the conflict
        // message in the next.
        app::Options o;
        EXPECT_EQ(app::parseOptions(c.args, o), c.message);
    }
}

} // namespace
