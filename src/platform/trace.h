// The trace: what happened in a run, one JSON object a line, each with the game time "t",
// the frame number "frame" and the event "type". The same scene, input, seed and options
// give a byte-identical trace.
//
//   world.trace().emit("spin", {{"power", power}});
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

struct Time;

class Trace {
  public:
    explicit Trace(const Time& time) : time_(time) {}

    bool enabled() const { return static_cast<bool>(sink_); }
    void setSink(std::function<void(const std::string& line)> sink) { sink_ = std::move(sink); }
    void emit(std::string_view type, nlohmann::json fields = nlohmann::json::object());

  private:
    const Time& time_;
    std::function<void(const std::string&)> sink_;
};

} // namespace platform
