// The app as the command line drives it, in-process: a small scene with a chatty component,
// scripted input, the trace, sound capture, the scene check and the exit statuses.
#include "app/app.h"

#include "platform/component.h"
#include "platform/scene/registry.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every half second: a log line with a random draw, and a trace event of its own.
class Chatter : public platform::Component {
  public:
    void update() override {
        // Counting before the test puts the first tick on the 30th update: 0.5 s at 60 frames a
        // second, 1 s at 30.
        if (++frames_ % 30 != 0) return;
        // This draw is what makes the log and the trace depend on --seed.
        const int draw = world().random().range(0, 1000);
        world().log().write("tick " + std::to_string(frames_) + " " + std::to_string(draw));
        world().trace().emit("chat", {{"draw", draw}});
    }
    void clicked() { world().log().write("clicked"); }
    std::span<const platform::Callable> callables() const override {
        // The button in kScene knows its method only by the string "clicked", which this table
        // ties to the function. It is static because the returned span points into it after the
        // call.
        static const platform::Callable table[] = {platform::method<&Chatter::clicked>("clicked")};
        return table;
    }

  private:
    int frames_ = 0;
};
const platform::Registration<Chatter> kChatter{"app_test.Chatter"};

// Empty on purpose: only its registration matters, which names an object that --check-scene
// expects in the scene.
class Needs : public platform::Component {};
const platform::Registration<Needs> kNeeds{"app_test.Needs", {}, {.objects = {"app_test_object"}}};

// The button is its own target, so a tap on it reaches the Chatter on the same object. There is no
// app_test_object here, so --check-scene finds something missing in this scene as it stands.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -8]},
   "components": [{"type": "Camera"}]},
  {"name": "button", "components": [
    {"type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "size": [100, 100]},
    {"type": "UIButton", "target": "button", "method": "clicked"},
    {"type": "app_test.Chatter"}]}
]})";

// Gives each test a folder of its own with a scene, an assets folder and a tap script, and runs
// the app in-process with its output captured. A test may overwrite these files before it runs the
// app.
class AppRun : public testing::Test {
  protected:
    // The process id and the test's name keep the folders of tests running side by side apart.
    AppRun()
        : dir(fs::temp_directory_path() / ("trainspin-app-" + std::to_string(::getpid()) + "-" + name())) {
        fs::create_directories(dir);
        write("scene.json", kScene);
        // The file's content does not matter: writing it makes the assets folder that the runs are
        // pointed at.
        write("assets/.keep", "");
        write("press.input", "0.5 tap @button\n");
    }
    ~AppRun() override {
        std::error_code ec;
        // With an error code passed in, a failed removal is reported there instead of thrown; an
        // exception leaving a destructor would end the whole test program.
        fs::remove_all(dir, ec);
    }
    // What the runs printed, shown only when the test fails.
    void TearDown() override {
        // These hold the last run only, as runApp overwrites both.
        if (HasFailure()) std::fprintf(stderr, "stdout:\n%s\nstderr:\n%s\n", out.c_str(), err.c_str());
    }
    static std::string name() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }
    // Makes the folders above the file first. The stream is a temporary, so the file is flushed
    // and closed when its statement ends, and the app can read it at once.
    fs::path write(const std::string& file, const std::string& text) {
        fs::create_directories((dir / file).parent_path());
        std::ofstream(dir / file, std::ios::binary) << text;
        return dir / file;
    }
    // A file that cannot be opened reads as an empty string, not as an error.
    std::string read(const std::string& file) {
        std::ifstream in(dir / file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs the app with exactly these arguments; what it prints goes to `out` and `err`.
    int runApp(const std::vector<std::string>& args, const app::Backends& backends = {}) {
        // googletest allows one capture per stream at a time, so both are taken back below before
        // another run can start.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // The second argument stands for the program's own path. No such file is made; it only
        // decides which folder counts as beside the program, here `dir`.
        const int status = app::run(args, dir / "trainspin", backends);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return status;
    }
    // Runs the app headless on the test scene with `more` arguments.
    int run(std::vector<std::string> more) {
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         (dir / "scene.json").string(),
                                         "--assets",
                                         (dir / "assets").string(),
                                         "--settings",
                                         (dir / ("settings-" + std::to_string(runs++) + ".ini")).string()};
        // The extra arguments go last, so a test that gives --scene or --settings again counts on
        // the later one to win.
        args.insert(args.end(), more.begin(), more.end());
        return runApp(args);
    }
    fs::path dir;
    std::string out, err;
    // Numbers the settings files, so that a run does not start from settings an earlier run of the
    // same test may have saved.
    int runs = 0;
};

TEST_F(AppRun, SameOptionsGiveTheSameTraceByteForByte) {
    ASSERT_EQ(run({"--until", "3", "--seed", "7", "--input", (dir / "press.input").string(), "--trace",
                   (dir / "a.jsonl").string()}),
              0);
    ASSERT_EQ(run({"--until", "3", "--seed", "7", "--input", (dir / "press.input").string(), "--trace",
                   (dir / "b.jsonl").string()}),
              0);
    const std::string a = read("a.jsonl");
    // Two missing traces would also be equal, both being empty; the searches below rule that out.
    EXPECT_EQ(a, read("b.jsonl"));
    // What is in it: log lines as events, the click of the scripted tap, the game's own events.
    EXPECT_NE(a.find(R"({"t":0.5,"frame":30,"type":"log","text":"tick 30 )"), std::string::npos) << a;
    EXPECT_NE(a.find(R"("type":"log","text":"clicked"})"), std::string::npos) << a;
    EXPECT_NE(a.find(R"("type":"chat","draw":)"), std::string::npos);
    // another seed draws other numbers
    ASSERT_EQ(run({"--until", "3", "--seed", "8", "--trace", (dir / "c.jsonl").string()}), 0);
    EXPECT_NE(a, read("c.jsonl"));
}

TEST_F(AppRun, TraceHasTheSettingsLinesFromTheStart) {
    // A corrupt settings file is reported in the log as the settings are read, before the scene.
    const fs::path settings = write("corrupt.ini", std::string("\x01\x02 not settings \xff", 17));
    ASSERT_EQ(run({"--until", "0.1", "--settings", settings.string(), "--trace", (dir / "t.jsonl").string()}),
              0);
    const std::string t = read("t.jsonl");
    // rfind from position 0 can match only at the very start, so this asks for a prefix: the
    // settings line has to be the first event, at frame 0. Other tests here use the same idiom.
    EXPECT_EQ(t.rfind(R"({"t":0.0,"frame":0,"type":"log","text":")", 0), 0u) << t;
    EXPECT_NE(t.find("corrupt.ini"), std::string::npos) << t;
}

TEST_F(AppRun, UntilCountsGameSecondsAtTheGivenRate) {
    ASSERT_EQ(run({"--until", "2", "--fps", "30", "--trace", (dir / "t.jsonl").string()}), 0);
    const std::string t = read("t.jsonl");
    // 2 s at 30 frames a second are 60 frames, so the second tick falls on the last one, which the
    // run must still include.
    EXPECT_NE(t.find(R"({"t":2.0,"frame":60,"type":"log","text":"tick 60 )"), std::string::npos) << t;
    EXPECT_EQ(t.find(R"("frame":61)"), std::string::npos);
}

TEST_F(AppRun, AudioOutHoldsExactlyTheRunsSamples) {
    // 48000 / 7 is not whole: the fraction is carried, so 3 s give exactly 144000 frames.
    ASSERT_EQ(run({"--until", "3", "--fps", "7", "--audio-out", (dir / "out.wav").string()}), 0);
    const std::string wav = read("out.wav");
    ASSERT_GT(wav.size(), 44u);
    // Looks for the chunk by its tag, as other chunks may stand between the header and the
    // samples.
    const size_t data = wav.find("data");
    ASSERT_NE(data, std::string::npos);
    std::uint32_t bytes = 0;
    // The chunk's length is the four bytes after its tag. Copying them avoids a read at an
    // unaligned address; WAV stores the low byte first, so the test expects a machine that does
    // too.
    std::memcpy(&bytes, wav.data() + data + 4, 4);
    // That makes 1152000 bytes. Were the fraction dropped, 21 frames of 6857 samples would give
    // 143997, three short.
    EXPECT_EQ(bytes, 144000u * 2 * 4); // stereo float
}

struct Bad {
    std::vector<std::string> args;
    const char* file = nullptr; // written to the test folder first
    const char* text = nullptr;
};

TEST_F(AppRun, BadArgumentsSceneOrInputExitWithTwo) {
    write("bad.json", "{\"objects\": [{\"name\": 3}]}");
    write("bad.input", "1 tap\n");
    // Unlike bad.input, whose tap has no target, this line is well formed and fails only because
    // kScene has no object of that name.
    write("ghost.input", "1 tap @ghost\n");
    // Each case is added to arguments that are good by themselves, so the status comes from the
    // case alone. Some are wrong as text, others only against the disk: no/such/folder is never
    // made, and `dir` is a folder where a file is wanted.
    const std::vector<std::vector<std::string>> cases = {
        {"--fps", "0"},
        {"--until"},
        {"--screen", "800by600"},
        {"--bogus"},
        {"--demo", "--input", "x.input"},
        {"--scene", (dir / "bad.json").string()},
        {"--scene", (dir / "missing.json").string()},
        {"--input", (dir / "bad.input").string()},
        {"--input", (dir / "ghost.input").string()},
        {"--input", (dir / "missing.input").string()},
        {"--trace", (dir / "no/such/folder/t.jsonl").string()},
        {"--timeline", (dir / "no/such/folder/t.svg").string()},
        {"--timeline", (dir / "t.png").string()},
        {"--input", dir.string()},
        {"--until", "1e300"},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, since the checks below are the same lines for each.
        // The size is tested first because {"--until"} has no second argument.
        SCOPED_TRACE(c.empty() ? "" : c.front() + (c.size() > 1 ? " " + c[1] : ""));
        EXPECT_EQ(run(c), 2);
        EXPECT_EQ(err.rfind("trainspin: ", 0), 0u) << err;
    }
}

TEST_F(AppRun, EveryMessageIsTheGamesOwn) {
    // Errors, and the log's lines as they are echoed (the trace keeps them plain).
    EXPECT_EQ(run({"--fps", "0"}), 2);
    // Comparing the whole text also shows that nothing else went to stderr.
    EXPECT_EQ(err, "trainspin: --fps takes a whole number from 1 to 1000, got \"0\"\n");
    write("bad.json", "{\"objects\": [{\"name\": 3}]}");
    EXPECT_EQ(run({"--scene", (dir / "bad.json").string()}), 2);
    EXPECT_EQ(err.rfind("trainspin: " + (dir / "bad.json").string() + ":1:", 0), 0u) << err;
    ASSERT_EQ(run({"--until", "0.5"}), 0);
    // The draw is not known beforehand, so the last word of the output, with its newline, is put
    // back into the expected text. Equality then also proves that only one line was printed, the
    // tick at 0.5 s.
    EXPECT_EQ(out, "trainspin: tick 30 " + out.substr(out.rfind(' ') + 1)) << out;
}

TEST_F(AppRun, MissingAssetsSayWhereTheyWereLookedFor) {
    const std::string scene = (dir / "scene.json").string();
    fs::remove_all(dir / "assets");
    const char* given = std::getenv("TRAINSPIN_ASSETS");
    // Copied before setenv, which may change or free what getenv returned; afterwards `given` is
    // only tested for null.
    const std::string saved = given ? given : "";
    ASSERT_EQ(::setenv("TRAINSPIN_ASSETS", (dir / "gone").c_str(), 1), 0);
    // Calls runApp directly, because run would add an --assets of its own and the search would not
    // be tried.
    EXPECT_EQ(runApp({"--headless", "--scene", scene, "--until", "1"}), 2);
    EXPECT_EQ(err, "trainspin: the game's assets are not found; looked in \"" + (dir / "gone").string() +
                       "\" (give --assets DIR, or set TRAINSPIN_ASSETS)\n");
    ::unsetenv("TRAINSPIN_ASSETS");
    // With the variable unset, the search goes to the folder beside the program, which was removed
    // above.
    EXPECT_EQ(runApp({"--headless", "--scene", scene, "--until", "1"}), 2);
    EXPECT_NE(err.find("looked in \"" + (dir / "assets").string() + "\""), std::string::npos) << err;
    // Once there is an assets folder beside the program, it plays.
    fs::create_directories(dir / "assets");
    EXPECT_EQ(runApp({"--headless", "--scene", scene, "--until", "1"}), 0) << err;
    // A folder given by hand gets no fallback: the assets beside the program exist by now, yet the
    // run is refused.
    EXPECT_EQ(runApp({"--headless", "--scene", scene, "--assets", (dir / "none").string()}), 2);
    EXPECT_EQ(err, "trainspin: --assets: no folder \"" + (dir / "none").string() + "\"\n");
    // If the variable was not set before, it stays unset, as the unsetenv above left it.
    if (given) ::setenv("TRAINSPIN_ASSETS", saved.c_str(), 1);
}

TEST_F(AppRun, WithoutAWindowOnlyTheDemoPlays) {
    // This test program has no window backend, as a machine without a display has no window.
    const std::vector<std::string> common = {"--scene",    (dir / "scene.json").string(),
                                             "--assets",   (dir / "assets").string(),
                                             "--settings", (dir / "s.ini").string()};
    // Status 1 tells a machine that cannot open a window from arguments that are wrong, which give
    // 2.
    EXPECT_EQ(runApp(common), 1);
    EXPECT_NE(err.find("trainspin: to play without a window: trainspin --headless"), std::string::npos)
        << err;
    write("demo.input", "0.5 tap @button\n");
    // No --input is passed, yet a click is expected below, so the demo has to find its script by
    // itself.
    auto demo = common;
    demo.insert(demo.end(), {"--demo", "--until", "1"});
    EXPECT_EQ(runApp(demo), 0) << err;
    EXPECT_NE(out.find("trainspin: clicked\n"), std::string::npos) << out;
}

TEST_F(AppRun, OutputFoldersAndShotTimesAreCheckedFirst) {
    // Without --until the run ends at 60 s, so a shot at 70 s could never be taken and is refused
    // at the start.
    EXPECT_EQ(run({"--shot", "70:" + (dir / "a.png").string()}), 2) << "the run ends at 60 s";
    EXPECT_NE(err.find("comes after the run ends at 60 s"), std::string::npos) << err;
    EXPECT_EQ(run({"--until", "2", "--shot", "1:" + (dir / "a.png").string()}), 0) << err;
    EXPECT_EQ(run({"--settings", (dir / "new/s.ini").string()}), 2);
    EXPECT_NE(err.find("no folder \"" + (dir / "new").string() + "\""), std::string::npos) << err;
    // The missing folder must be reported, not created.
    EXPECT_FALSE(fs::exists(dir / "new"));
}

TEST_F(AppRun, AShotThatCannotBeWrittenExitsWithTwo) {
    // Fails at each shot and fills in `error`, whose text must reach stderr.
    struct Failing : app::ShotTaker {
        bool shoot(platform::World&, const std::string&, std::string& error) override {
            error = "cannot write it";
            return false;
        }
    };
    app::Backends backends;
    backends.offscreen = [](int, int, std::string&) -> std::unique_ptr<app::ShotTaker> {
        return std::make_unique<Failing>();
    };
    // Spelled out in full because run passes no backends on.
    const std::vector<std::string> args = {"--headless",
                                           "--scene",
                                           (dir / "scene.json").string(),
                                           "--assets",
                                           (dir / "assets").string(),
                                           "--settings",
                                           (dir / "s.ini").string(),
                                           "--until",
                                           "1",
                                           "--shot",
                                           "0.5:" + (dir / "a.png").string()};
    EXPECT_EQ(runApp(args, backends), 2);
    EXPECT_NE(err.find("cannot write it"), std::string::npos) << err;
}

TEST_F(AppRun, CheckSceneExitsWithOneWhenSomethingIsMissing) {
    // The test binary registers app_test.Needs, whose code looks up "app_test_object".
    EXPECT_EQ(run({"--check-scene"}), 1);
    write("scene.json", R"({"objects": [{"name": "app_test_object"}, {"name": "x", "components": [
        {"type": "UIImage", "sprite": "Textures/none"}]}]})");
    const int status = run({"--check-scene"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.find("app_test_object"), std::string::npos);
    EXPECT_NE(out.find("scene.json:2:39: missing asset \"Textures/none\"\n"), std::string::npos) << out;
}

TEST_F(AppRun, HelpAndVersion) {
    EXPECT_EQ(runApp({"--version"}), 0);
    EXPECT_EQ(out.rfind("trainspin ", 0), 0u);
    EXPECT_EQ(runApp({"--help"}), 0);
    EXPECT_NE(out.find("--check-scene"), std::string::npos);
}

TEST_F(AppRun, TraceOnStdoutCarriesTheLogLinesInstead) {
    // A trace file of "-" means stdout, where echoed log lines would mix with the JSON; the tick
    // has to come as a log event instead.
    ASSERT_EQ(run({"--until", "0.5", "--trace", "-"}), 0);
    EXPECT_EQ(out.find("\ntick"), std::string::npos);
    EXPECT_EQ(out.rfind("{\"t\":", 0), 0u);
    EXPECT_NE(out.find(R"("type":"log","text":"tick 30)"), std::string::npos) << out;
}

} // namespace
