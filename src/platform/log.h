// The game's log: plain lines, no level or prefix.
//
// Lines go to stdout by default (the app may turn that off, or have each echoed line begin
// with the program's name; the lines themselves stay plain), to an optional listener
// (the trace writer) and, when capturing, into `lines()` for tests.
//
//   world.log().write("IDLE RESET TO 0!");
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
  public:
    void write(std::string_view line);

    void setEcho(std::FILE* out, std::string prefix = {}) {
        echo_ = out;
        echoPrefix_ = std::move(prefix);
    }
    void setListener(std::function<void(std::string_view)> listener) { listener_ = std::move(listener); }
    void capture(bool on) { capturing_ = on; }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    std::FILE* echo_ = stdout;
    std::string echoPrefix_;
    std::function<void(std::string_view)> listener_;
    bool capturing_ = false;
    std::vector<std::string> lines_;
};

// Float as mainstream engines print it by default: shortest text that reads back the same.
std::string formatFloat(float value);

} // namespace platform
