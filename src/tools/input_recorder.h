// --record FILE: writes what the window's input model was fed, frame by frame, as an input
// script that --headless --input FILE plays again to the same trace.
//
//   InputRecorder rec;
//   if (!rec.open("session.input", error)) ...;
//   rec.attach(world, seed);           // from now on every feeding call of world.input() is noted
//   each frame, after its input and before world.step(dt): rec.endFrame(dt);
//   rec.close();
//
// The file: a header, `0 seed N`, what came before the first frame (the window's size), then
// for each frame `NOW step DT` followed by the frame's events, each at its own timestamp (see
// input_script.h, "A recording"). Times keep every digit, so the replay gets the very same
// numbers. A frame that did not step (a minimised window) leaves no line.
#pragma once

#include "platform/input/input.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace tools {

class InputRecorder {
  public:
    ~InputRecorder();
    bool open(const std::string& file, std::string& error);
    void attach(platform::World& world, std::uint32_t seed);
    void endFrame(float dt);
    // Writes what is left and stops observing; false when the file could not be written.
    bool close();

  private:
    void fed(const platform::Input::Fed& f);

    std::ofstream out_;
    platform::Input* input_ = nullptr;
    bool inFrame_ = false;
    double frameTime_ = 0;
    std::vector<std::string> frameLines_;
};

} // namespace tools
