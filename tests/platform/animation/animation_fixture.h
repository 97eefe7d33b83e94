// A world with an animation player and an event recorder for the animation tests.
#pragma once

#include "platform/animation/animation_player.h"
#include "platform/component.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace animtest {

// Receives the events of the clips: each handler logs its name (and argument) with the time.
class Handler : public platform::Component {
  public:
    std::vector<std::string> calls;
    std::function<void(const std::string&)> then; // extra work inside a call

    void note(const std::string& what) {
        calls.push_back(what);
        if (then) then(what);
    }
    void cf_idle() { note("cf_idle"); }
    void cf_returnIdle() { note("cf_returnIdle"); }
    void tick() { note("tick"); }
    void say(std::string s) { note("say " + s); }

    int count(const std::string& what) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == what;
        return n;
    }

    std::span<const platform::Callable> callables() const override {
        static const platform::Callable table[] = {
            platform::method<&Handler::cf_idle>("cf_idle"),
            platform::method<&Handler::cf_returnIdle>("cf_returnIdle"),
            platform::method<&Handler::tick>("tick"),
            platform::method<&Handler::say>("say"),
        };
        return table;
    }
};

// A clip that moves its object's local x from `x0` to `x1` over `length`.
inline platform::AnimationClip slide(std::string name, float length, float x0, float x1,
                                     platform::WrapMode wrap = platform::WrapMode::Once) {
    platform::AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.wrapMode = wrap;
    c.curves.push_back({.path = "", .position = {{0, {x0, 0, 0}}, {length, {x1, 0, 0}}}});
    return c;
}

// A clip that holds its object at local x = `x`.
inline platform::AnimationClip pose(std::string name, float x, float length = 1,
                                    platform::WrapMode wrap = platform::WrapMode::Loop) {
    return slide(std::move(name), length, x, x, wrap);
}

class AnimWorld : public ::testing::Test {
  protected:
    AnimWorld() : scope(world), obj(world.createObject("handleft_pivot")) {
        world.log().setEcho(nullptr);
        player = &obj.addComponent<platform::AnimationPlayer>();
        handler = &obj.addComponent<Handler>();
        world.begin();
    }
    void frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }
    float x() const { return obj.transform().localPosition().x; }

    platform::World world;
    platform::World::Current scope;
    platform::GameObject& obj;
    platform::AnimationPlayer* player = nullptr;
    Handler* handler = nullptr;
};

} // namespace animtest
