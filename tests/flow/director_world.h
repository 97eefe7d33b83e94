// A small world for the director's tests: the wheel "spinCylinder" with its director, the log
// captured and the trace collected, and frames stepped at 60 Hz.
#pragma once

#include "flow/spinnerHandler.h"
#include "input/swipehandler.h"
#include "platform/input/input.h"
#include "platform/world.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

class DirectorWorld {
  public:
    DirectorWorld() : scope(world) {
        spinnerHandler::resetStatics();
        swipehandler::resetStatics();
        world.log().setEcho(nullptr);
        world.log().capture(true);
        world.trace().setSink(
            [this](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
        wheel = &world.createObject("spinCylinder");
        wheel->transform().setPosition({-1, 0, -1.5f});
        director = &wheel->addComponent<spinnerHandler>();
    }
    ~DirectorWorld() {
        spinnerHandler::resetStatics();
        swipehandler::resetStatics();
    }

    // Begins the scene and runs the first frame (the set-up).
    void begin() {
        world.begin();
        frame();
    }
    // One frame at 60 Hz: the input frame begins, `feed` reports this frame's events, the world steps.
    void frame(const std::function<void(platform::Input&, double)>& feed = {}) {
        const double now = world.time().time + 1 / 60.0;
        world.input().beginFrame(now);
        if (feed) feed(world.input(), now);
        world.step(1 / 60.0f);
    }
    void run(double seconds) {
        const double until = world.time().time + seconds;
        while (world.time().time + 1e-6 < until)
            frame();
    }

    float wheelAngle() const { return platform::wrapDegrees(wheel->transform().eulerAngles().z); }

    // The trace events of one type, in order.
    std::vector<nlohmann::json> events(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : trace)
            if (e["type"] == type) out.push_back(e);
        return out;
    }
    std::vector<std::string> routinesStarted() const {
        std::vector<std::string> out;
        for (const auto& e : events("routine"))
            out.push_back(e["name"]);
        return out;
    }
    const std::vector<std::string>& logLines() { return world.log().lines(); }

    platform::World world;
    platform::World::Current scope;
    std::vector<nlohmann::json> trace;
    platform::GameObject* wheel = nullptr;
    spinnerHandler* director = nullptr;
};
