// Where the trace goes (`--trace FILE`, `-` for stdout) and the engine's own trace events: a
// `log` event for every log line and a `setting` event for every settings write.
//
//   TraceOutput out;
//   if (!out.open(path, error)) ...;
//   out.attach(world);   // after world.setSettings
#pragma once

#include <cstdio>
#include <string>

namespace platform {
class World;
}

namespace app {

class TraceOutput {
  public:
    TraceOutput() = default;
    ~TraceOutput();
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

    // "-" is stdout; false with `error` set when the file cannot be written.
    bool open(const std::string& path, std::string& error);
    bool toStdout() const { return file_ == stdout; }
    // Sends the world's trace here and makes log lines and settings writes trace events.
    void attach(platform::World& world);
    // Flushes and closes; false when something could not be written.
    bool close();

  private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

} // namespace app
