/*
 * Writes the world's trace lines to a file or stdout, passes each to the listener and notes a
 * failed write in failed_, which close() reports. attach() keeps the file it finds, so open() has
 * to come first; with neither file nor listener, attach() and watchSettings() do nothing.
 */
#include "tools/trace_output.h"

#include "platform/world.h"

namespace tools {

TraceOutput::~TraceOutput() {
    close();
}

bool TraceOutput::open(const std::string& path, std::string& error) {
    if (path == "-") {
        file_ = stdout;
        return true;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the trace file \"" + path + "\"";
        return false;
    }
    return true;
}

void TraceOutput::attach(platform::World& world) {
    if (!on()) return;
    std::FILE* f = file_;
    world.trace().setSink([this, f](const std::string& line) {
        if (f && (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fputc('\n', f) == EOF))
            failed_ = true;
        if (listener_) listener_(line);
    });
    platform::Trace& trace = world.trace();
    world.log().setListener([&trace](std::string_view text) { trace.emit("log", {{"text", text}}); });
}

void TraceOutput::watchSettings(platform::World& world) {
    if (!on()) return;
    platform::Trace& trace = world.trace();
    world.settings().setListener([&trace](const std::string& key, std::int32_t value) {
        trace.emit("setting", {{"key", key}, {"value", value}});
    });
}

bool TraceOutput::close() {
    if (!file_) return !failed_;
    if (std::fflush(file_) != 0) failed_ = true;
    // stdout is flushed but not closed, as the rest of the program may still print to it.
    if (file_ != stdout && std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

} // namespace tools
