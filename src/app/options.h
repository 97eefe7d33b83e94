// The command line of `trainspin`.
//
//   Options o;
//   if (auto error = parseOptions(args, o)) { /* print *error, exit 2 */ }
//
// Each option takes its value as the next word or after '=' (`--fps 30`, `--fps=30`).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Shot {
    double seconds = 0;
    std::string file;
};

struct Options {
    bool headless = false;
    std::optional<double> until; // game seconds (headless default 60)
    int fps = 60;
    std::optional<std::uint32_t> seed; // default 1 headless, else from the clock
    std::string scene;                 // default: the packaged scene
    std::string assets;                // default: the built assets next to the program
    std::optional<std::pair<int, int>> screen;
    std::string settings;                      // default: the user's settings file
    std::optional<std::string> deviceLanguage; // ISO 639-1 code or locale name
    std::string input;
    std::optional<std::uint32_t> monkey; // --monkey SEED: random input, invariants checked
    std::string trace;                   // "-": stdout
    std::string timeline;                // an SVG picture of the trace
    std::string record;                  // the window's session as an input script
    std::vector<Shot> shots;
    std::string audioOut;
    bool demo = false;
    bool fullscreen = false; // the window starts fullscreen
    bool checkScene = false;
    bool showFps = false; // the frame-rate readout from the start
    bool help = false;
    bool version = false;
};

// Fills `out` from the arguments (without the program name); the message of the first
// problem, if any.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& out);

const char* usageText();

} // namespace app
