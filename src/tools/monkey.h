// The monkey: a headless run played by a seeded stream of random input (touches of up to four
// fingers, mouse presses and moves, taps on the game's buttons and colliders, swipes, points off
// the screen, and every 1 to 3 s a tap on each target in turn, as a prompt player would), with the game's
// invariants checked after every frame.
//
//   Monkey monkey(seed, fps);
//   InputScriptPlayer player(monkey.script(), fps);
//   each frame: monkey.beforeFrame(world, player); player.feed(world); world.step(...);
//               if (auto broken = monkey.check(world)) { write monkey.scriptText(); fail }
//
// The input goes through an input script that grows as the run goes on, so a failing run's
// input can be written out and replayed with --input: same seed, same frames, same failure.
// Invariants (Limits): no more than so many step routines, tweens and named calls at once; no
// sound voice refused for a full pool and no mixer command dropped; once the welcome is over
// (the director's `spinning` first clears), `spinning` never stays set longer than a minute,
// not counting the time a collider the scene started switched off is on (the game waits for a
// tap on a ticket, the passing station or the pop-up); the monkey taps only colliders and
// buttons that are on;
// resident memory no more than a fixed amount above what it was after ten minutes of game time.
#pragma once

#include "tools/input_script.h"

#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <vector>

namespace platform {
class World;
class Collider;
class GameObject;
} // namespace platform

namespace tools {

struct MonkeyLimits {
    std::size_t routines = 256;
    std::size_t tweens = 1024;
    std::size_t invokes = 256;
    double spinningSeconds = 60;
    long memoryGrowthKb = 256 * 1024; // over the level after Monkey::kMemoryBaselineSeconds
};

class Monkey {
  public:
    using Limits = MonkeyLimits;
    static constexpr double kMemoryBaselineSeconds = 600;

    Monkey(std::uint32_t seed, int fps, Limits limits = {});

    // The events so far; the player given it sees each event as beforeFrame adds it.
    const InputScript& script() const { return script_; }
    // Adds the events due in the frame the player is about to feed.
    void beforeFrame(platform::World& world, InputScriptPlayer& player);
    // The first invariant the frame just played breaks, if any ("routines: 300 running, at most 256").
    std::optional<std::string> check(platform::World& world);
    // The events so far as an input script, with a header saying how to replay it.
    std::string scriptText(double until) const;
    // What the run held: time, events, peaks, memory.
    std::string summary(platform::World& world) const;
    // The end of the run on stderr: the summary, and for a broken invariant the seed, what
    // broke and the script written to reproduce it (script().file, in the current folder).
    // The exit status: 0, or 1 for a broken invariant.
    int report(platform::World& world, const std::optional<std::string>& broken) const;

  private:
    struct Queued {
        double time; // exact; the script gets a time that replays in the frame that fed it
        long order;
        std::string line; // the event, after its time
        bool operator>(const Queued& o) const { return time > o.time || (time == o.time && order > o.order); }
    };
    void act(platform::World& world, double at);
    void queue(double at, std::string line);
    static std::string replayTime(double time, double frameStart, double frameEnd);
    std::string point(platform::World& world);  // "X Y" somewhere on (or now and then off) the screen
    std::string target(platform::World& world); // "@Name" of a button or collider, or a point
    std::vector<const platform::GameObject*> targets(platform::World& world);
    std::string targetWord(const std::string& name);
    int rangeInt(int lo, int hi);
    float rangeFloat(float lo, float hi);
    static long residentKb();

    std::uint32_t seed_;
    int fps_;
    Limits limits_;
    std::uint64_t state_;
    InputScript script_;
    std::vector<std::string> lines_; // as written
    std::priority_queue<Queued, std::vector<Queued>, std::greater<>> queued_;
    long queuedCount_ = 0;
    double nextAction_ = 0.5;
    double nextRound_ = 5; // of taps on every target
    bool fingerDown_[4] = {false, false, false, false};
    // what the run held
    std::size_t peakRoutines_ = 0, peakTweens_ = 0, peakInvokes_ = 0;
    bool welcomeOver_ = false;
    bool collidersSeen_ = false;
    std::vector<const platform::Collider*> startedOff_; // colliders switched off at the start
    double spinningSince_ = -1;
    double longestSpinning_ = 0;
    long baselineKb_ = 0, peakKb_ = 0;
    double nextMemoryCheck_ = 0;
    std::vector<std::pair<double, long>> memoryAt_; // (game seconds, kB) each simulated hour
};

} // namespace tools
