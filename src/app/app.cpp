/*
 * Carries out one run of the game, from the command line to the exit status. The checks that need
 * only the options come first, then the assets and scene are located, and the world gets its
 * trace, settings, language and seed. A local function then loads the scene and prepares the
 * input, either before the window backend is called or from inside it. The window's callbacks and
 * the headless driver's hooks share that world, the input player and the audio capture by
 * reference, so these locals must outlive both. When there is no window to play in, the same world
 * goes to the headless driver, and the outputs are closed last because a failed close changes the
 * status.
 */
#include "app/app.h"

#include "app/memory_policy.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/player_controls.h"
#include "app/run_checks.h"
#include "localisation/languageManager.h"
#include "platform/backend/headless/headless_driver.h"
#include "platform/input/input.h"
#include "platform/locale.h"
#include "platform/scene/check_scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "tools/audio_capture.h"
#include "tools/input_recorder.h"
#include "tools/input_script.h"
#include "tools/monkey.h"
#include "tools/timeline.h"
#include "tools/trace_output.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace app {

namespace {

namespace fs = std::filesystem;
using tools::AudioCapture;
using tools::InputRecorder;
using tools::InputScript;
using tools::InputScriptPlayer;
using tools::Monkey;
using tools::ScriptError;
using tools::Timeline;
using tools::TraceOutput;

// Used both to check the shot times and to end the run, so a shot is measured against the length
// really played.
constexpr double kHeadlessSeconds = 60;
// No window could be had (or this build has none) and the player did not ask for a run
// without one.
constexpr int kNoWindowStatus = 1;

// Returns the status as well as printing, so that a caller can write `return fail(...)`, also
// where an optional status is returned.
int fail(const std::string& message) {
    std::fprintf(stderr, "trainspin: %s\n", message.c_str());
    return 2;
}

// Only the hint on how to go on; a backend that could not open its window has already printed the
// reason.
int noWindow() {
    std::fprintf(stderr, "trainspin: to play without a window: trainspin --headless --demo --shot 5:shot.png "
                         "(see --help)\n");
    return kNoWindowStatus;
}

// The first folder gets a space before it and the later ones a comma: for a and b the text reads
// `looked in "a", "b" (give --assets DIR, ...`.
std::string noAssetsMessage(const std::vector<fs::path>& lookedIn) {
    std::string text = "the game's assets are not found; looked in";
    for (size_t i = 0; i < lookedIn.size(); ++i)
        text += (i ? ", \"" : " \"") + lookedIn[i].string() + "\"";
    return text + " (give --assets DIR, or set TRAINSPIN_ASSETS)";
}

// The frame's scripted input, the same for the window and headless: the events due by the
// frame's end. (The world's frame clicks the interface buttons.)
struct FrameInput {
    platform::World& world;
    // Null when neither a script nor the monkey gives input; both methods then do nothing.
    InputScriptPlayer* player;

    // Headless, at the fixed clock's `now`.
    void headless(double now) {
        if (player) player->apply(world, now);
    }
    // In the window, whose events are already in.
    void window(float dt) {
        // The world has not stepped yet, so the frame's end is its present time plus dt: at 10 s
        // with a 0.02 s frame, events up to 10.02 s are due.
        if (player) player->apply(world, world.time().time + dt);
    }
};

// The screenshots asked for, each taken after the first frame at or after its time.
class Shots {
  public:
    Shots(std::vector<Shot> shots, const Backends& backends, const platform::Input& input)
        : shots_(std::move(shots)) {
        // afterFrame walks the list once from front to back, so it must be in time order. The
        // stable sort keeps shots of the same time in the order they were given.
        std::stable_sort(shots_.begin(), shots_.end(),
                         [](const Shot& a, const Shot& b) { return a.seconds < b.seconds; });
        // Without shots no offscreen renderer is made, and a build that has none prints no
        // complaint.
        if (shots_.empty()) return;
        std::string why = "this build has no renderer";
        // The default text in `why` stands only when there is no factory; a factory that fails
        // puts its own reason there.
        if (backends.offscreen) taker_ = backends.offscreen(input.screenWidth(), input.screenHeight(), why);
        if (!taker_) std::fprintf(stderr, "trainspin: no screenshots are written: %s\n", why.c_str());
    }
    void afterFrame(platform::World& world) {
        // A loop, since several shots can fall due in one frame. The 1e-9 absorbs rounding in the
        // summed frame times: a clock at 4.9999999999 still counts as having reached 5.
        while (next_ < shots_.size() && world.time().time + 1e-9 >= shots_[next_].seconds) {
            // The index moves on before the picture is tried, so a failed shot is reported once
            // and not tried again on the next frame.
            const Shot& s = shots_[next_++];
            std::string error;
            if (taker_ && !taker_->shoot(world, s.file, error)) {
                std::fprintf(stderr, "trainspin: %s: %s\n", s.file.c_str(), error.c_str());
                failed_ = true;
            }
        }
    }
    bool failed() const { return failed_; } // a picture could not be written

  private:
    std::vector<Shot> shots_;
    size_t next_ = 0;
    bool failed_ = false;
    std::unique_ptr<ShotTaker> taker_;
};

// Thrown from the after-frame hook to leave the driver's loop at the first broken check. It
// carries nothing, as the message is kept in `broken`.
struct MonkeyFailed {};

} // namespace

int run(const std::vector<std::string>& args, const fs::path& executable, const Backends& backends) {
    Options o;
    if (auto error = parseOptions(args, o)) return fail(*error);
    if (o.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("trainspin %s\n", TRAINSPIN_VERSION);
        return 0;
    }
    // Checking the scene and the monkey never open a window, even without --headless.
    const bool windowed = !o.headless && !o.checkScene && !o.monkey && backends.window;
    const bool fixedStep = !windowed; // headless, or no window in this build
    if (!windowed && !o.record.empty())
        return fail("--record records a session in the window; add no --headless");
    // Without a window, a plain start ends here and does not play headless unasked; --demo is let
    // through because it brings its own input.
    if (!windowed && !o.headless && !o.checkScene && !o.demo && !o.monkey) return noWindow();
    if (auto error = checkOutputFolders(o)) return fail(*error);
    // Shots are held against the run's end, 60 s unless --until says otherwise. A window run has
    // no such default end, and it refuses shots further down.
    if (!windowed)
        if (auto error = checkShotTimes(o.shots, o.until.value_or(kHeadlessSeconds))) return fail(*error);

    std::error_code ec;
    fs::path assets = o.assets;
    if (!o.assets.empty() && !fs::is_directory(assets, ec))
        return fail("--assets: no folder \"" + o.assets + "\"");
    if (assets.empty()) {
        // Kept in a variable so that the error can name the very folders that were searched.
        const auto candidates = assetFolderCandidates(executable);
        assets = findAssetFolder(candidates);
        if (assets.empty()) return fail(noAssetsMessage(candidates));
    }
    const fs::path scene =
        o.scene.empty() ? packagedSceneFile(executable, assets, "trainspin.json") : fs::path(o.scene);
    if (scene.empty()) return fail("the packaged scene is not found; give --scene FILE");

    platform::World world;
    platform::World::Current scope(world);
    world.assets().setRoot(assets);

    TraceOutput trace;
    world.log().setEcho(stdout, "trainspin: ");
    if (!o.trace.empty()) {
        std::string error;
        if (!trace.open(o.trace, error)) return fail(error);
        // Stdout then carries the trace, and echoed log lines would break up its JSON Lines.
        if (trace.toStdout()) world.log().setEcho(nullptr); // the log lines travel in the trace
    }
    Timeline timeline;
    if (!o.timeline.empty()) {
        std::string error;
        if (!timeline.open(o.timeline, error)) return fail(error);
        // The callback refers to the local `timeline`, which must therefore live as long as the
        // trace can pass lines on.
        trace.alsoTo([&timeline](const std::string& line) { timeline.add(line); });
    }
    trace.attach(world);
    world.setSettings(std::make_unique<platform::Settings>(
        o.settings.empty() ? platform::Settings::defaultPath() : fs::path(o.settings), &world.log()));
    trace.watchSettings(world);
    world.setDeviceLanguage(o.deviceLanguage
                                ? platform::languageFromLocale(*o.deviceLanguage)
                                : platform::systemLanguageFromEnvironment(languageManager::hasLanguage));
    // The cast keeps the low 32 bits of the tick count, the part that differs from one start to
    // the next.
    const auto clockSeed =
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // An explicit --seed wins, then a fixed 1 so that headless runs repeat, then the clock. The
    // variable stays changeable because a script may bring its own seed during the load.
    std::uint32_t seed = o.seed.value_or(o.headless || o.checkScene || o.monkey ? 1u : clockSeed);
    world.random().seed(seed);
    if (o.screen)
        world.input().setScreenSize(o.screen->first, o.screen->second);
    else if (fixedStep)
        world.input().setScreenSize(1920, 1080); // before the load: the scene may read it

    if (windowed && (!o.shots.empty() || !o.audioOut.empty()))
        return fail("--shot and --audio-out belong to headless runs; add --headless");
    // Declared outside `fill` because the frames go on using them long after the load has
    // returned.
    std::optional<InputScript> script;
    std::optional<Monkey> monkey;
    std::optional<InputScriptPlayer> player;
    AudioCapture audio(world.mixer(), o.fps);
    std::optional<Shots> shots;
    FrameInput frameInput{world, nullptr};

    // The scene and what it takes to play it; an exit status when it cannot be played. In the
    // window this may run on another thread while the window opens.
    auto fill = [&]() -> std::optional<int> {
        platform::SceneInfo info;
        try {
            info = platform::loadScene(world, scene);
        } catch (const platform::SceneError& e) {
            return fail(e.what());
        }

        // A check ends the run here through the same path as a failed load, so a status of 0 also
        // means "do not play"; the world is never begun.
        if (o.checkScene) {
            const auto missing = platform::checkScene(world, info);
            for (const std::string& line : missing)
                std::printf("%s\n", line.c_str());
            return missing.empty() ? 0 : 1;
        }

        try {
            if (o.demo) {
                const fs::path demo = packagedSceneFile(executable, assets, "demo.input");
                std::error_code noFile;
                // A demo.input beside the given scene goes before the packaged one: `--scene
                // levels/a.json --demo` tries levels/demo.input first.
                if (!o.scene.empty() &&
                    fs::is_regular_file(fs::path(o.scene).parent_path() / "demo.input", noFile))
                    script = InputScript::load((fs::path(o.scene).parent_path() / "demo.input").string());
                else if (!demo.empty())
                    script = InputScript::load(demo.string());
                else
                    return fail("the packaged demo script is not found");
            } else if (!o.input.empty()) {
                script = InputScript::load(o.input);
            }
            // Has to follow loadScene, since the script's targets are looked for in the loaded
            // world.
            if (script)
                if (auto error = script->checkTargets(world)) return fail(*error);
        } catch (const ScriptError& e) {
            // Caught here because `fill` may run before the outer try block or on another thread,
            // where that block's handler would not see the exception.
            return fail(e.what());
        }
        // --seed still wins over the script's seed. The outer variable is updated too, since the
        // recorder writes it into a new recording.
        if (script && script->seed && !o.seed) world.random().seed(seed = *script->seed); // a recording's
        if (o.monkey) monkey.emplace(*o.monkey, o.fps);
        if (script) player.emplace(*script, o.fps);
        // Does not replace a script's player: parseOptions refuses --monkey together with --demo
        // or --input.
        if (monkey) player.emplace(monkey->script(), o.fps);
        // Points into the optional itself, so the player must not be emplaced again while frames
        // are running.
        frameInput.player = player ? &*player : nullptr;

        if (!o.audioOut.empty() && !audio.open(o.audioOut)) return fail("--audio-out: " + audio.error());

        // The frame-rate readout is off for children.
        if (o.showFps)
            for (const auto& obj : world.objects())
                if (obj->tag() == kDiagnosticsTag) obj->setActive(true);

        // Last, so that the seed, the player, the audio file and the activated readout are in
        // place before the world starts.
        world.begin();
        return std::nullopt;
    };
    // A recording of the session takes the seed the load settles on: then the load comes first.
    const bool loadWhileOpening = windowed && backends.loadsWhileOpening && o.record.empty();
    std::optional<int> unplayable;
    bool filled = false;
    if (!loadWhileOpening)
        if ((unplayable = fill())) return *unplayable;

    // Starts as "no window", so a run that never tries one goes straight to the headless branch
    // below.
    int status = Backends::kNoWindow;
    try {
        if (windowed) {
            WindowRun w;
            w.until = o.until;
            w.size = o.screen;
            w.fullscreen = o.fullscreen;
            InputRecorder recorder;
            std::string error;
            if (!o.record.empty() && !recorder.open(o.record, error)) return fail(error);
            if (!o.record.empty()) recorder.attach(world, seed);
            PlayerControls controls(world);
            // With both set, the backend steps by exactly 1 / fps, and the mixer is moved on by
            // game time in place of a sound device.
            if (backends.fixedStepReplays && (!o.input.empty() || o.seed)) {
                w.fixedFps = o.fps;
                w.replaySound = [&] { audio.frame(); };
            }
            FreedMemoryRelease release;
            w.perFrame = [&](float dt) {
                // Runs before world.step. The scripted events go in before the recorder closes its
                // frame, and both belong to the step that follows.
                controls.frame();
                if (w.fixedFps) // at the moment a headless run gives the frame
                    frameInput.headless(
                        platform::HeadlessDriver::fixedNow(world.time().frameCount, *w.fixedFps));
                else
                    frameInput.window(dt);
                if (!o.record.empty()) recorder.endFrame(dt);
                if (release.due(dt)) releaseFreedMemory();
            };
            w.overlay = [&](platform::DrawList& list, int width, int height) {
                controls.overlay(list, width, height);
            };
            if (loadWhileOpening)
                w.load = [&] {
                    filled = true;
                    unplayable = fill();
                    // Tells the backend only whether to go on; the exit status itself travels in
                    // `unplayable`, read once the backend has returned.
                    return !unplayable;
                };
            status = backends.window(world, w);
            if (!filled && status == Backends::kNoWindow) unplayable = fill(); // it gave up first
            // The load's own status goes before whatever the backend returned.
            if (unplayable) return *unplayable;
            if (!recorder.close()) status = fail("--record: the session could not be written completely");
            if (status == Backends::kNoWindow && !o.demo) {
                // The load has already begun the world, so it is ended before leaving.
                world.quit();
                return noWindow();
            }
            if (status == Backends::kNoWindow) std::fprintf(stderr, "trainspin: playing the demo headless\n");
        }
        if (status == Backends::kNoWindow) {
            // A window run that fell back has had no size set yet. This must come before the
            // shots, which ask for a renderer of the screen's size.
            if (!o.screen) world.input().setScreenSize(1920, 1080);
            shots.emplace(o.shots, backends, world.input());
            platform::HeadlessDriver driver(world, {.fps = o.fps});
            // Hooked up even without --audio-out, because this call is what moves the mixer on
            // when no sound device does.
            driver.setSound([&] { audio.frame(); });
            std::optional<std::string> broken;
            // The pictures come before the check, so a shot due in the failing frame is still
            // taken.
            driver.setAfterFrame([&] {
                shots->afterFrame(world);
                if (monkey && !broken && (broken = monkey->check(world))) throw MonkeyFailed{};
            });
            try {
                if (script && script->recording()) {
                    // A recording plays with the frame times and lengths of the session.
                    driver.setBeforeFrame([&](double) { player->applyRecordedFrame(world); });
                    // The player hands out one recorded frame at a time and nothing once they run
                    // out. --until is passed as given, so the 60 s default does not cut a long
                    // session short.
                    driver.runClock(
                        [&]() -> std::optional<platform::HeadlessDriver::Tick> {
                            if (const auto f = player->nextRecordedFrame(world))
                                return {{f->time, f->seconds}};
                            return std::nullopt;
                        },
                        o.until);
                } else {
                    // The monkey gets the player first, and only then are the events due by `now`
                    // applied.
                    driver.setBeforeFrame([&](double now) {
                        if (monkey) monkey->beforeFrame(world, *player);
                        frameInput.headless(now);
                    });
                    driver.runUntil(o.until.value_or(kHeadlessSeconds));
                }
            } catch (const MonkeyFailed&) {
            }
            status = shots->failed() ? 2 : 0;
            // The monkey's verdict replaces the status of the pictures.
            if (monkey) status = monkey->report(world, broken);
        }
    } catch (const ScriptError& e) {
        world.quit();
        return fail(e.what());
    }
    // Comes before the closes, so the outputs are still open while the world ends. Each failed
    // close then turns the status into 2, even after a run that went well.
    world.quit();
    if (!audio.close()) status = fail("--audio-out: " + audio.error());
    if (!trace.close()) status = fail("the trace could not be written completely");
    if (!timeline.close(world.time().time)) status = fail("the timeline could not be written completely");
    return status;
}

int run(int argc, char** argv, const Backends& backends) {
    // With an argc of 0 there is no program name to skip, and the range is empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // The program's own file, wherever it was started from (argv[0] may be a bare name).
    std::error_code ec;
    // This link exists on Linux; elsewhere the call sets `ec` and argv[0] is used.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) self = argc > 0 ? fs::path(argv[0]) : fs::path("trainspin");
    return run(args, self, backends);
}

} // namespace app
