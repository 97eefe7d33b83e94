// A picture of a run (`--timeline FILE.svg`): the trace drawn as lanes over game time, to hold
// against a sequence's step table.
//
//   Timeline timeline;
//   if (!timeline.open("run.svg", error)) ...;   // before the run: exit 2 when it cannot be written
//   trace.alsoTo([&](const std::string& line) { timeline.add(line); });
//   ... the run ...
//   timeline.close(world.time().time);           // draws and writes the picture
//
// Lanes, top to bottom: the game's own events (taps, spins, rests, episodes, voice lines as
// marks), the flags, the routines, then one lane per object in the order they first appear
// and one per sound channel ("soundHandler #1"). Tweens, clips and sounds are bars over their
// durations (a looping one until its object's next clip or sound, or the end); a stop of every
// tween cuts the running tween bars; a routine is a bar from its start to its end; calls,
// animation events, flags and settings are marks. The same trace gives the same picture.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tools {

class Timeline {
  public:
    Timeline();
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // False with `error` set when the file cannot be written.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    // One trace line (a JSON object), drawn into the lanes at once: the lines are not kept.
    void add(const std::string& line);
    // Draws the run up to `endTime` and writes it; false when the file could not be written.
    bool close(double endTime);

    // The picture of a list of trace lines (for tests and tools).
    static std::string draw(const std::vector<std::string>& lines, double endTime);

  private:
    struct Lanes;
    std::FILE* file_ = nullptr;
    std::unique_ptr<Lanes> lanes_;
};

} // namespace tools
