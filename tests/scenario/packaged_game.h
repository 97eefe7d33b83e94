// The packaged game in a world of its own, driven by an input script at 60 frames a second
// (or the Fps given) as `trainspin --headless` drives it, its trace collected. A Seed plays it as `--seed`
// does; the built assets are used when TRAINSPIN_ASSETS names them (ctest does). `onEvent` sees each trace
// event as it is written, while the game is in that very state.
#pragma once

#include "platform/input/input.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"
#include "tools/input_script.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

class PackagedGame {
  public:
    struct Seed {
        std::uint32_t value;
    };
    struct Fps {
        int value;
    };
    explicit PackagedGame(const std::string& input, int width = 1920, int height = 1080)
        : PackagedGame(input, Seed{1}, width, height) {}
    PackagedGame(const std::string& input, Fps rate) : PackagedGame(input, Seed{1}, 1920, 1080, rate) {}
    PackagedGame(const std::string& input, Seed seed, int width = 1920, int height = 1080, Fps rate = {60})
        : fps(rate.value), scope(world), script(tools::InputScript::parse(input, "test.input")),
          player(script, rate.value) {
        world.log().setEcho(nullptr);
        world.trace().setSink([this](const std::string& line) {
            trace.push_back(nlohmann::json::parse(line));
            if (onEvent) onEvent(trace.back());
        });
        world.random().seed(seed.value);
        if (const char* assets = std::getenv("TRAINSPIN_ASSETS"); assets && *assets) {
            world.assets().setRoot(assets);
            hasAssets = true;
        }
        // Log lines join the trace as `log` events, as the game's own trace writer records them.
        world.log().setListener([this](std::string_view line) {
            trace.push_back({{"t", world.time().time}, {"type", "log"}, {"text", std::string(line)}});
        });
        world.input().setScreenSize(width, height);
        platform::loadScene(world, TRAINSPIN_SOURCE_DIR "/content/scene/trainspin.json");
        world.begin();
    }
    ~PackagedGame() { world.quit(); }

    void runUntil(double seconds) {
        while (world.time().time + 1e-9 < seconds) {
            player.feed(world);
            world.step(1.0f / float(fps));
        }
    }
    // The log lines written so far.
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (const auto& e : events("log"))
            out.push_back(e["text"]);
        return out;
    }
    std::vector<nlohmann::json> events(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : trace)
            if (e["type"] == type) out.push_back(e);
        return out;
    }
    // Events of a type whose fields include all of `fields`.
    int count(const std::string& type, const nlohmann::json& fields) const {
        int n = 0;
        for (const auto& e : events(type)) {
            bool all = true;
            for (const auto& [k, v] : fields.items())
                all = all && e.contains(k) && e[k] == v;
            n += all;
        }
        return n;
    }

    int fps;
    platform::World world;
    platform::World::Current scope;
    tools::InputScript script;
    tools::InputScriptPlayer player;
    std::vector<nlohmann::json> trace;
    std::function<void(const nlohmann::json&)> onEvent;
    bool hasAssets = false;
};
