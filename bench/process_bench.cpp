// Whole processes, timed from outside, each beside its floor so that one run gives the ratio:
// - start-up: from the start of the process to its first presented frame, the game's window
//   (target: at most 1.3 x) against a bare SDL2 OpenGL ES window that clears and presents;
// - peak memory over a 60 s --demo in the window (target: at most 1.5 x) against the bare
//   window held open as long, each in a window of 1280 x 720 and of 1920 x 1080 (the game's
//   pictures go up at the levels that size of window shows);
// - a 10-minute headless session: game seconds per CPU second (target: 10,000 or more).
// Under SDL's offscreen video driver where no display is set. Both commands are built in
// the build folder (trainspin, trainspin_bare_window).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kBin = TRAINSPIN_BINARY_DIR;

struct ProcessRun {
    bool ok = false;
    double firstFrameSeconds = -1; // from the spawn to the "first frame presented" line
    double wallSeconds = 0;
    double cpuSeconds = 0; // user + system
    double peakMiB = 0;
};

// Runs argv to its end with the extra environment, reading its stderr for the first-frame line.
ProcessRun runProcess(std::vector<std::string> argv, const std::vector<std::string>& extraEnv) {
    ProcessRun r;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        env.emplace_back("SDL_VIDEODRIVER=offscreen");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> cargv, cenv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return r;
    }
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, size_t(n));
        if (r.firstFrameSeconds < 0 && text.find("first frame presented") != std::string::npos)
            r.firstFrameSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpuSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) * 1e-6 +
                   double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) * 1e-6;
    r.peakMiB = double(usage.ru_maxrss) / 1024.0; // KiB on Linux
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// A settings file of its own for each run, so that no earlier run's window size is read: a
// returning player's, whose language is stored (a first launch writes the file and waits for
// the disk, which would time the disk).
std::string freshSettings() {
    const fs::path p = fs::temp_directory_path() / ("trainspin_bench_" + std::to_string(getpid()) + ".ini");
    if (std::FILE* f = std::fopen(p.c_str(), "w")) {
        std::fputs("vormelsi=0\n", f);
        std::fclose(f);
    }
    return p.string();
}

std::vector<std::string> game(std::vector<std::string> args) {
    args.insert(args.begin(), {(kBin / "trainspin").string(), "--settings", freshSettings()});
    return args;
}

std::vector<std::string> bareWindow(const std::string& seconds, const std::string& size = "1280x720") {
    return {(kBin / "trainspin_bare_window").string(), seconds, size};
}

// The window's size of a benchmark's argument: 0 for 1280 x 720, 1 for 1920 x 1080.
std::string windowSize(const benchmark::State& state) {
    return state.range(0) == 0 ? "1280x720" : "1920x1080";
}

void timeFirstFrame(benchmark::State& state, const std::vector<std::string>& argv) {
    for (auto _ : state) {
        const ProcessRun r = runProcess(argv, {"TRAINSPIN_STARTUP_REPORT=1"});
        if (!r.ok || r.firstFrameSeconds < 0) {
            state.SkipWithError("no first frame (no OpenGL ES window here?)");
            return;
        }
        state.SetIterationTime(r.firstFrameSeconds);
        state.counters["peak_MiB"] = r.peakMiB;
    }
}

void BM_StartupBareWindow(benchmark::State& state) {
    timeFirstFrame(state, bareWindow("0"));
}
BENCHMARK(BM_StartupBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartupGame(benchmark::State& state) {
    timeFirstFrame(state, game({"--until", "0"}));
}
BENCHMARK(BM_StartupGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void peakOver(benchmark::State& state, const std::vector<std::string>& argv) {
    for (auto _ : state) {
        const ProcessRun r = runProcess(argv, {});
        if (!r.ok) {
            state.SkipWithError("the run failed (no OpenGL ES window here?)");
            return;
        }
        state.SetIterationTime(r.wallSeconds);
        state.counters["peak_MiB"] = r.peakMiB;
    }
}

void BM_PeakMemoryBareWindow60s(benchmark::State& state) {
    state.SetLabel(windowSize(state));
    peakOver(state, bareWindow("60", windowSize(state)));
}
BENCHMARK(BM_PeakMemoryBareWindow60s)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_PeakMemoryDemo60s(benchmark::State& state) {
    state.SetLabel(windowSize(state));
    peakOver(state, game({"--demo", "--until", "60", "--screen", windowSize(state)}));
}
BENCHMARK(BM_PeakMemoryDemo60s)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_HeadlessTenMinutesDemoProcess(benchmark::State& state) {
    constexpr double kGameSeconds = 600;
    for (auto _ : state) {
        const ProcessRun r = runProcess(game({"--headless", "--demo", "--until", "600"}), {});
        if (!r.ok) {
            state.SkipWithError("the headless run failed");
            return;
        }
        state.SetIterationTime(r.cpuSeconds);
        state.counters["game_s_per_cpu_s"] = kGameSeconds / std::max(r.cpuSeconds, 1e-6);
        state.counters["peak_MiB"] = r.peakMiB;
    }
}
BENCHMARK(BM_HeadlessTenMinutesDemoProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
