#include "tools/monkey.h"

#include "tools/number_text.h"

#include "flow/spinnerHandler.h"
#include "platform/audio/mixer.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/ui_button.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace tools {

namespace {

constexpr int kHeaderLines = 3;

std::string seconds(double s) {
    return numberText("%.3f", s);
}

std::string pixels(float v) {
    return numberText("%.0f", double(v));
}

} // namespace

Monkey::Monkey(std::uint32_t seed, int fps, Limits limits)
    : seed_(seed), fps_(std::max(1, fps)), limits_(limits), state_(0x9E3779B97F4A7C15ull ^ seed) {
    script_.file = "monkey-" + std::to_string(seed) + ".input";
}

// splitmix64: the monkey's own draws, apart from the game's random source.
int Monkey::rangeInt(int lo, int hi) {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return hi <= lo ? lo : lo + int(z % std::uint64_t(hi - lo));
}

float Monkey::rangeFloat(float lo, float hi) {
    return lo + (hi - lo) * float(rangeInt(0, 1 << 24)) / float(1 << 24);
}

std::string Monkey::point(platform::World& world) {
    const platform::Input& in = world.input();
    if (rangeInt(0, 20) == 0) // now and then off the screen, or far off it
        return pixels(rangeFloat(-5000, 5000)) + " " + pixels(rangeFloat(-1e6f, 1e6f));
    return pixels(rangeFloat(0, float(in.screenWidth() - 1))) + " " +
           pixels(rangeFloat(0, float(in.screenHeight() - 1)));
}

std::vector<const platform::GameObject*> Monkey::targets(platform::World& world) {
    // The game's targets now: active buttons and colliders that show on the screen.
    std::vector<const platform::GameObject*> found;
    auto add = [&](const platform::Component& c) {
        const platform::GameObject& o = c.gameObject();
        const std::string& n = o.name();
        if (n.empty() || n.find_first_of("\"\t\r\n\f\v") != std::string::npos) return;
        const auto at = screenPositionOf(world, o);
        if (!at || !(at->x >= 0 && at->y >= 0 && at->x < float(world.input().screenWidth()) &&
                     at->y < float(world.input().screenHeight())))
            return;
        // The name must find this very object; an object with several colliders counts once.
        if (world.findAny(o.name()) == &o && std::find(found.begin(), found.end(), &o) == found.end())
            found.push_back(&o);
    };
    // Only what takes a tap now: a switched-off collider or button would take it for nothing.
    world.forEachOfType<platform::UIButton>([&](platform::UIButton& b) {
        if (b.enabled() && b.interactable) add(b);
    });
    world.forEachOfType<platform::Collider>([&](platform::Collider& c) {
        if (c.enabled()) add(c);
    });
    return found;
}

std::string Monkey::target(platform::World& world) {
    const auto found = targets(world);
    if (found.empty() || rangeInt(0, 8) == 0) return point(world);
    return targetWord(found[std::size_t(rangeInt(0, int(found.size())))]->name());
}

std::string Monkey::targetWord(const std::string& name) {
    const bool quoted = name.find_first_of(" +#") != std::string::npos;
    std::string t = "@";
    if (quoted) t += '"';
    t += name;
    if (quoted) t += '"';
    if (rangeInt(0, 3) == 0) {
        t += '+';
        t += pixels(rangeFloat(-40, 40));
        t += ',';
        t += pixels(rangeFloat(-40, 40));
    }
    return t;
}

void Monkey::queue(double at, std::string line) {
    queued_.push({at, queuedCount_++, std::move(line)});
}

std::string Monkey::replayTime(double time, double frameStart, double frameEnd) {
    // The player puts an event in the first frame that ends at or after its time, give or take
    // its slack: the time written must fall in this frame's span as the player reads it. The
    // shortest of milliseconds, microseconds or every digit that does.
    const auto inFrame = [&](double t) {
        return t > frameStart + InputScriptPlayer::kSlack && t <= frameEnd + InputScriptPlayer::kSlack;
    };
    for (const double unit : {1e3, 1e6}) {
        for (const double t : {std::round(time * unit) / unit, std::ceil(time * unit) / unit}) {
            std::string text = numberText(unit == 1e3 ? "%.3f" : "%.6f", t);
            if (inFrame(std::strtod(text.c_str(), nullptr))) return text;
        }
    }
    return numberText("%.17g",
                      std::max(time, std::nextafter(frameStart + InputScriptPlayer::kSlack, frameEnd)));
}

void Monkey::act(platform::World& world, double at) {
    if (at >= nextRound_) {
        // Now and then every target once, as a child tries everything on the screen: whatever
        // the game waits for (a pop-up's confirmation, a ticket) gets its tap.
        nextRound_ = at + rangeFloat(1, 3);
        double t = at;
        for (const platform::GameObject* o : targets(world)) {
            queue(t, "tap " + targetWord(o->name()));
            t += 0.3;
        }
        return;
    }
    const int kind = rangeInt(0, 100);
    if (kind < 30) {
        queue(at, "tap " + target(world));
    } else if (kind < 50) {
        queue(at, "swipe " + target(world) + " " + pixels(rangeFloat(-900, 900)) + " " +
                      pixels(rangeFloat(-900, 900)) + " " + seconds(rangeFloat(0, 1.2f)));
    } else if (kind < 70) {
        // A finger that goes down, wanders and lifts (or is taken away).
        int f = rangeInt(0, 4);
        if (fingerDown_[f]) f = rangeInt(0, 4);
        const std::string finger = std::to_string(f);
        queue(at, "touch-begin " + finger + " " + target(world));
        double t = at;
        for (int moves = rangeInt(0, 12); moves > 0; --moves) {
            t += rangeFloat(0, 0.15f);
            queue(t, "touch-move " + finger + " " + point(world));
        }
        t += rangeFloat(0, 0.3f);
        queue(t,
              rangeInt(0, 10) == 0 ? "touch-cancel " + finger : "touch-end " + finger + " " + point(world));
    } else if (kind < 85) {
        queue(at, "mouse-down " + target(world));
        double t = at;
        for (int moves = rangeInt(0, 6); moves > 0; --moves) {
            t += rangeFloat(0, 0.2f);
            queue(t, "mouse-move " + point(world));
        }
        queue(t + rangeFloat(0, 0.3f), "mouse-up " + point(world));
    } else if (kind < 90) {
        // Nonsense a player's device may still send: a move or lift of a finger that is not down.
        const std::string finger = std::to_string(rangeInt(0, 32));
        queue(at, rangeInt(0, 2) ? "touch-move " + finger + " " + point(world)
                                 : "touch-end " + finger + " " + point(world));
    } else {
        nextAction_ += rangeFloat(2, 20); // a pause, so that the game's sequences play out
    }
}

void Monkey::beforeFrame(platform::World& world, InputScriptPlayer& player) {
    const double now = double(player.frame() + 1) / fps_;
    const double frameStart = double(player.frame()) / fps_;
    if (nextRound_ <= now) act(world, nextRound_);
    while (nextAction_ <= now) {
        const double at = nextAction_;
        nextAction_ += rangeFloat(0.05f, 2.0f);
        act(world, at);
    }
    bool added = false;
    while (!queued_.empty() && queued_.top().time <= now) {
        const Queued q = queued_.top();
        queued_.pop();
        // Written so that a replay of the script feeds it in this very frame.
        const std::string text = replayTime(q.time, frameStart, now) + " " + q.line;
        InputScript one = InputScript::parse(text, script_.file);
        ScriptEvent e = one.events.front();
        e.line = kHeaderLines + int(lines_.size()) + 1;
        // A finger's state for the next draws (taps and swipes use finger 0).
        if (e.verb == ScriptEvent::Verb::TouchBegin && e.finger < 4) fingerDown_[e.finger] = true;
        if ((e.verb == ScriptEvent::Verb::TouchEnd || e.verb == ScriptEvent::Verb::TouchCancel) &&
            e.finger < 4)
            fingerDown_[e.finger] = false;
        script_.events.push_back(std::move(e));
        lines_.push_back(text);
        added = true;
    }
    if (added) player.eventsAdded();
}

long Monkey::residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::optional<std::string> Monkey::check(platform::World& world) {
    const double now = world.time().time;
    const std::size_t routines = world.runningRoutines();
    const std::size_t tweens = world.tweens().running();
    const std::size_t invokes = world.pendingInvokes();
    peakRoutines_ = std::max(peakRoutines_, routines);
    peakTweens_ = std::max(peakTweens_, tweens);
    peakInvokes_ = std::max(peakInvokes_, invokes);
    if (routines > limits_.routines)
        return "routines: " + std::to_string(routines) + " running, at most " +
               std::to_string(limits_.routines);
    if (tweens > limits_.tweens)
        return "tweens: " + std::to_string(tweens) + " running, at most " + std::to_string(limits_.tweens);
    if (invokes > limits_.invokes)
        return "named calls: " + std::to_string(invokes) + " waiting, at most " +
               std::to_string(limits_.invokes);
    if (world.mixer().droppedVoices() > 0)
        return "voices: " + std::to_string(world.mixer().droppedVoices()) + " refused for a full pool";
    if (world.mixer().droppedCommands() > 0)
        return "sound: " + std::to_string(world.mixer().droppedCommands()) + " mixer commands dropped";

    // While a collider the scene started switched off is on (a ticket, the passing station, the
    // pop-up), the game waits for the player's tap: that time is not the game held up.
    if (!collidersSeen_) {
        collidersSeen_ = true;
        world.forEachOfType<platform::Collider>([&](platform::Collider& c) {
            if (!c.enabled()) startedOff_.push_back(&c);
        });
    }
    bool waitingForTap = false;
    world.forEachOfType<platform::Collider>([&](platform::Collider& c) {
        waitingForTap = waitingForTap || (c.enabled() && std::find(startedOff_.begin(), startedOff_.end(),
                                                                   &c) != startedOff_.end());
    });
    if (!spinnerHandler::spinning) {
        welcomeOver_ = true;
        spinningSince_ = -1;
    } else if (welcomeOver_ && waitingForTap) {
        spinningSince_ = now; // counted again from the tap on
    } else if (welcomeOver_) {
        if (spinningSince_ < 0) spinningSince_ = now;
        longestSpinning_ = std::max(longestSpinning_, now - spinningSince_);
        if (now - spinningSince_ > limits_.spinningSeconds)
            return "spinning: set for " + seconds(now - spinningSince_) + " s since " +
                   seconds(spinningSince_) + " s, at most " + seconds(limits_.spinningSeconds);
    }

    if (now >= nextMemoryCheck_) {
        nextMemoryCheck_ = std::floor(now / 60 + 1) * 60; // once a simulated minute
        const long kb = residentKb();
        peakKb_ = std::max(peakKb_, kb);
        if (baselineKb_ == 0 && now >= kMemoryBaselineSeconds) baselineKb_ = kb;
        if (std::fmod(now, 3600) < 60 && now >= 60) memoryAt_.emplace_back(now, kb);
        if (baselineKb_ > 0 && kb > baselineKb_ + limits_.memoryGrowthKb)
            return "memory: " + std::to_string(kb / 1024) + " MB resident, " +
                   std::to_string(baselineKb_ / 1024) + " MB after ten minutes";
    }
    return std::nullopt;
}

std::string Monkey::scriptText(double until) const {
    std::string text = "# The monkey's input, seed " + std::to_string(seed_) + ", " + std::to_string(fps_) +
                       " frames a second.\n";
    text += "# Replay: trainspin --headless --fps " + std::to_string(fps_) + " --until " + seconds(until) +
            " --input FILE (and the --scene, --seed and --settings of the run)\n";
    text += "#\n";
    for (const std::string& line : lines_)
        text += line + "\n";
    return text;
}

std::string Monkey::summary(platform::World& world) const {
    std::string s = "monkey: seed " + std::to_string(seed_) + ": " + seconds(world.time().time) +
                    " s of game time, " + std::to_string(lines_.size()) + " events; at most " +
                    std::to_string(peakRoutines_) + " routines, " + std::to_string(peakTweens_) +
                    " tweens, " + std::to_string(peakInvokes_) + " named calls at once; ";
    s += welcomeOver_ ? "spinning set for at most " + seconds(longestSpinning_) +
                            " s after the welcome (besides waits for a tap); "
                      : "the welcome never ended; ";
    // A run shorter than the baseline's time has no level after ten minutes to tell.
    s += baselineKb_ > 0
             ? "resident memory " + std::to_string(baselineKb_ / 1024) + " MB after ten minutes, peak "
             : "resident memory peak ";
    s += std::to_string(peakKb_ / 1024) + " MB";
    for (const auto& [at, kb] : memoryAt_)
        s += ", " + std::to_string(kb / 1024) + " MB at " + std::to_string(long(at / 3600 + 0.5)) + " h";
    // The monkey keeps every event it made (to write the script of a failure): that much of the
    // growth is its own, not the game's.
    std::size_t own = script_.events.capacity() * (sizeof(ScriptEvent) + sizeof(std::size_t));
    for (const std::string& line : lines_)
        own += sizeof(line) + line.capacity();
    s += " (the monkey's own record of its events: " + std::to_string(own / (1024 * 1024)) + " MB)";
    return s;
}

int Monkey::report(platform::World& world, const std::optional<std::string>& broken) const {
    std::fprintf(stderr, "%s\n", summary(world).c_str());
    if (!broken) return 0;
    const double at = world.time().time;
    std::ofstream(script_.file, std::ios::binary) << scriptText(at);
    std::fprintf(stderr, "trainspin: monkey seed %u broke an invariant at %.3f s: %s\n", unsigned(seed_), at,
                 broken->c_str());
    std::fprintf(stderr, "trainspin: its input is in %s; replay: --headless --input %s --until %.3f\n",
                 script_.file.c_str(), script_.file.c_str(), at);
    return 1;
}

} // namespace tools
