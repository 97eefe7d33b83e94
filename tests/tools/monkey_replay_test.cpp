// The monkey in the packaged game: the script it writes plays the run again to the very same
// trace, frame by frame, also where one of its events fell just after a frame's start.
#include "platform/input/input.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"
#include "tools/input_script.h"
#include "tools/monkey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Played {
    std::vector<std::string> trace;
    std::string script;
};

// The packaged game for `seconds`, played by the monkey of `seed` or, when `script` is given,
// by that script alone; as `trainspin --headless` plays it at 60 frames a second.
Played play(std::uint32_t seed, double seconds, const std::optional<std::string>& script = std::nullopt) {
    Played out;
    platform::World world;
    platform::World::Current scope(world);
    world.log().setEcho(nullptr);
    world.trace().setSink([&](const std::string& line) { out.trace.push_back(line); });
    if (const char* assets = std::getenv("TRAINSPIN_ASSETS"); assets && *assets)
        world.assets().setRoot(assets);
    world.random().seed(1);
    world.input().setScreenSize(1920, 1080);
    platform::loadScene(world, TRAINSPIN_SOURCE_DIR "/content/scene/trainspin.json");
    std::optional<tools::Monkey> monkey;
    std::optional<tools::InputScript> parsed;
    if (script)
        parsed = tools::InputScript::parse(*script, "monkey.input");
    else
        monkey.emplace(seed, 60, tools::MonkeyLimits{.spinningSeconds = 1e9});
    tools::InputScriptPlayer player(script ? *parsed : monkey->script(), 60);
    world.begin();
    for (long frame = 0; frame < long(seconds * 60); ++frame) {
        if (monkey) monkey->beforeFrame(world, player);
        player.feed(world);
        world.step(1 / 60.0f);
    }
    if (monkey) out.script = monkey->scriptText(seconds);
    world.quit();
    return out;
}

// The first line where two traces part, for the failure message.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "line " + std::to_string(i + 1) + ":\n  run:    " + a[i] + "\n  replay: " + b[i];
    return a.size() == b.size() ? "" : "one trace is longer";
}

class MonkeyReplay : public testing::TestWithParam<std::uint32_t> {};

TEST_P(MonkeyReplay, ItsScriptPlaysTheRunAgainToTheSameTrace) {
    const Played run = play(GetParam(), 330);
    ASSERT_GT(run.trace.size(), 1000u);
    const Played replay = play(GetParam(), 330, run.script);
    EXPECT_TRUE(run.trace == replay.trace) << firstDifference(run.trace, replay.trace);
}

// Seeds whose events once fell just after a frame's start (at 301.7 s and 216.1 s).
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyReplay, testing::Values(6u, 7u),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

} // namespace
