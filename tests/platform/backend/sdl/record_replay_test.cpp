// Record and replay on SDL's offscreen video driver: a window session driven by real SDL events
// (a finger swiping, mouse clicks on a button, a resize) is written with --record, and the
// headless replay of that file gives the very trace of the live run, frame times included.
#include "app/app.h"

#include "platform/backend/sdl/desktop_driver.h"
#include "platform/component.h"
#include "platform/input/input.h"
#include "platform/scene/registry.h"
#include "platform/world.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Traces what the game sees of the input each frame, and the clicks of its button.
class InputWatcher : public platform::Component {
  public:
    // Writes one event per touch, so a frame without touches adds nothing to the trace. The
    // touch's own delta time and the frame's stand side by side, and a replay that got either one
    // wrong would fail the comparison.
    void update() override {
        const platform::Input& in = world().input();
        for (const platform::Touch& t : in.touches())
            world().trace().emit("watched", {{"finger", t.fingerId},
                                             {"phase", int(t.phase)},
                                             {"x", t.position.x},
                                             {"dt", t.deltaTime},
                                             {"frameDt", world().time().deltaTime},
                                             {"screen", in.screenWidth()}});
    }
    // The event carries the world's time, so a click replayed in another frame shows up as a
    // difference.
    void clicked() { world().trace().emit("clicked", {{"at", world().time().time}}); }
    std::span<const platform::Callable> callables() const override {
        // The returned span only points at the table, which is static so that it outlives the
        // call.
        static const platform::Callable table[] = {platform::method<&InputWatcher::clicked>("clicked")};
        return table;
    }
};
// This name has to equal the component type written in kScene.
const platform::Registration<InputWatcher> kWatcher{"record_test.InputWatcher"};

// The button's target is its own object, where InputWatcher answers to the method name "clicked".
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -8]},
   "components": [{"type": "Camera"}]},
  {"name": "button", "components": [
    {"type": "RectTransform", "size": [200, 200]},
    {"type": "UIButton", "target": "button", "method": "clicked"},
    {"type": "record_test.InputWatcher"}]}
]})";

void push(std::uint32_t type, auto fill) {
    SDL_Event e;
    // SDL_Event is a union, so it is zeroed whole before the caller's fill sets the fields that
    // belong to its type.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.common.timestamp = SDL_GetTicks();
    fill(e);
    SDL_PushEvent(&e);
}

// A player's session: 90 frames with a swipe, two clicks on the button and a resize.
int session(platform::World& world, const app::WindowRun& run) {
    platform::sdl::DesktopDriver desktop(world,
                                         {.width = 320, .height = 200, .vsync = false, .sound = false});
    std::string why;
    // A distinct return value lets the test tell a machine without a window from a failed run, and
    // skip.
    if (!desktop.open(&why)) return app::Backends::kNoWindow;
    const platform::sdl::DesktopDriver::Hooks hooks{.beforeStep = run.perFrame, .afterFrame = {}};
    for (int frame = 0; frame < 90; ++frame) {
        // The finger comes down at frame 10, moves in frames 11 to 29 and lifts at 30. Events are
        // queued before desktop.frame(), so they are waiting when that frame runs.
        if (frame >= 10 && frame <= 30)
            push(frame == 10   ? SDL_FINGERDOWN
                 : frame == 30 ? SDL_FINGERUP
                               : SDL_FINGERMOTION,
                 [&](SDL_Event& e) {
                     e.tfinger.touchId = 1;
                     e.tfinger.fingerId = 7;
                     // SDL gives finger positions as fractions of the window: 0.2 at frame 10, 0.4
                     // at frame 20, 0.6 at frame 30.
                     e.tfinger.x = 0.2f + 0.02f * float(frame - 10);
                     e.tfinger.y = 0.5f;
                 });
        // Even frames press and odd ones release, which makes two clicks: 40 with 41, and 60 with
        // 61, the second after the resize.
        if (frame == 40 || frame == 41 || frame == 60 || frame == 61)
            push(frame % 2 == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, [](SDL_Event& e) {
                e.button.button = SDL_BUTTON_LEFT;
                // The middle of the 320 by 200 window as it was opened.
                e.button.x = 160;
                e.button.y = 100;
            });
        if (frame == 50)
            push(SDL_WINDOWEVENT, [](SDL_Event& e) {
                // Only the event is sent; data1 and data2 carry the new width and height, which
                // the test later looks for in the recording.
                e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
                e.window.data1 = 400;
                e.window.data2 = 300;
            });
        if (!desktop.frame(hooks)) break;
        SDL_Delay(frame % 3); // uneven frames, as on a real machine
    }
    desktop.shutdown();
    return 0;
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened reads as an empty string. The searches in the live trace
    // therefore also keep two empty traces from passing as equal.
    s << in.rdbuf();
    return s.str();
}

// The lines of a trace without the window's own: its size, saved as the window closes.
std::string withoutWindowLines(const std::string& trace) {
    std::istringstream in(trace);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"key\":\"window.") == std::string::npos) out += line + "\n";
    return out;
}

TEST(DesktopRecord, ASessionReplaysHeadlessToTheSameTrace) {
    // SDL reads these hints as it starts up, so they are set before app::run() gets to session().
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const fs::path dir = fs::temp_directory_path() / ("trainspin-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    std::ofstream(dir / "scene.json") << kScene;
    const std::vector<std::string> common = {"--scene", (dir / "scene.json").string(), "--assets",
                                             (dir / "assets").string()};
    // Takes its list by value, so the shared arguments go in front of a copy.
    auto args = [&](std::vector<std::string> more) {
        more.insert(more.begin(), common.begin(), common.end());
        return more;
    };

    app::Backends backends;
    // Only the live run is given this backend; the replay below is started without one.
    backends.window = session;
    const int live =
        app::run(args({"--settings", (dir / "live.ini").string(), "--trace", (dir / "live.jsonl").string(),
                       "--record", (dir / "session.input").string()}),
                 dir / "trainspin", backends);
    if (live == app::Backends::kNoWindow || !fs::exists(dir / "session.input"))
        GTEST_SKIP() << "no window on the offscreen driver";
    ASSERT_EQ(live, 0);
    const std::string recording = read(dir / "session.input");
    EXPECT_NE(recording.find(" step "), std::string::npos);
    // The session set SDL's finger id to 7, so the 0 here is not that id.
    EXPECT_NE(recording.find(" touch-begin 0 "), std::string::npos);
    EXPECT_NE(recording.find(" screen 400 300"), std::string::npos);

    // The replay has a settings file of its own, so nothing the live run saved can reach it.
    ASSERT_EQ(app::run(args({"--headless", "--settings", (dir / "replay.ini").string(), "--input",
                             (dir / "session.input").string(), "--trace", (dir / "replay.jsonl").string()}),
                       dir / "trainspin"),
              0);
    // Only the live trace is filtered. The replay's is compared as it stands, so a window line in
    // it would fail the test.
    const std::string liveTrace = withoutWindowLines(read(dir / "live.jsonl"));
    EXPECT_NE(liveTrace.find("\"clicked\""), std::string::npos);
    EXPECT_NE(liveTrace.find("\"watched\""), std::string::npos);
    EXPECT_EQ(read(dir / "replay.jsonl"), liveTrace);
    fs::remove_all(dir);
}

} // namespace
