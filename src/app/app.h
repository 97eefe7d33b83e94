// The game's entry point: the command line, the world and its scene, and the driver that
// plays it (a window, or headless with a fixed step).
//
//   int main(int argc, char** argv) { return app::run(argc, argv, backends); }
//
// The desktop backend reaches the app through `Backends`, which main() fills: the core (and
// the benchmarks and tests that link only it) never depend on the window code.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class World;
struct DrawList;
} // namespace platform

namespace app {

// Takes pictures of the world as the renderer would draw it, for --shot.
class ShotTaker {
  public:
    virtual ~ShotTaker() = default;
    // Writes a PNG of the world's present frame; false with `error` set when it cannot.
    virtual bool shoot(platform::World& world, const std::string& pngFile, std::string& error) = 0;
};

// What a window run is given: the frame's extra work (scripted input), when to stop (none:
// until the window closes) and the window's size (none: the backend's choice).
struct WindowRun {
    std::optional<double> until;             // game seconds
    std::optional<std::pair<int, int>> size; // pixels
    bool fullscreen = false;
    std::function<void(float dt)> perFrame; // after the frame's events are in, before world.step
    // Draws over the picture (the mute icon), after the scene's draw list is built.
    std::function<void(platform::DrawList& list, int width, int height)> overlay;
    // Set where the backend asked for replays on the fixed step (Backends::fixedStepReplays):
    // frames a second. The backend then steps by exactly 1 / fixedFps on the clock a headless
    // run keeps, perFrame feeds the frame's input as a headless run does, and replaySound moves
    // the mixer on by each frame's game time instead of a sound device.
    std::optional<int> fixedFps;
    std::function<void()> replaySound;
    // Fills the world (the scene's load and what follows it), where the backend loads while
    // its window opens (Backends::loadsWhileOpening): called once before the backend first
    // touches the world, maybe on another thread, while nothing else touches it. False: the
    // world cannot be played; the backend returns at once and the app says why.
    std::function<bool()> load;
};

struct Backends {
    // The status a window backend returns when no window can be had (it says why on stderr);
    // the app then plays headless.
    static constexpr int kNoWindow = -1;
    // Plays the world in a window and returns the exit status. Empty: no window in this build.
    // Interface clicks happen in the world's own frame.
    std::function<int(platform::World& world, const WindowRun& run)> window;
    // With --input or --seed, the window plays on the fixed step of a headless run, so that an
    // input script gives the same trace there (the browser, whose frame times vary).
    bool fixedStepReplays = false;
    // The window backend runs WindowRun::load itself, while its window opens; otherwise the
    // world is filled before the backend is called.
    bool loadsWhileOpening = false;
    // An offscreen renderer of that size, or null with `whyNot` set.
    std::function<std::unique_ptr<ShotTaker>(int width, int height, std::string& whyNot)> offscreen;
};

int run(int argc, char** argv, const Backends& backends = {});
// The same with the arguments (without the program name) and the program's path, which
// locates the packaged scene and assets.
int run(const std::vector<std::string>& args, const std::filesystem::path& executable,
        const Backends& backends = {});

} // namespace app
