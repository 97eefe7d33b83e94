// Where the trace goes (`--trace FILE`, `-` for stdout) and the engine's own trace events: a
// `log` event for every log line and a `setting` event for every settings write.
//
//   TraceOutput out;
//   if (!out.open(path, error)) ...;
//   out.attach(world);           // before anything logs
//   world.setSettings(...);
//   out.watchSettings(world);
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace platform {
class World;
}

namespace tools {

class TraceOutput {
  public:
    TraceOutput() = default;
    ~TraceOutput();
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

    // "-" is stdout; false with `error` set when the file cannot be written.
    bool open(const std::string& path, std::string& error);
    bool toStdout() const { return file_ == stdout; }
    // Hands every trace line to `listener` as well (the timeline); before attach().
    void alsoTo(std::function<void(const std::string& line)> listener) { listener_ = std::move(listener); }
    // Sends the world's trace here and makes every log line a trace event.
    void attach(platform::World& world);
    // Makes every write of the world's present settings a trace event.
    void watchSettings(platform::World& world);
    // Flushes and closes; false when something could not be written.
    bool close();

  private:
    bool on() const { return file_ || listener_; }
    std::FILE* file_ = nullptr;
    std::function<void(const std::string&)> listener_;
    bool failed_ = false;
};

} // namespace tools
