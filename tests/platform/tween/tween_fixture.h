// A world with a recorder component for the tween tests: it counts completion calls and keeps
// every value handed to it.
#pragma once

#include "platform/component.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tweentest {

class Recorder : public platform::Component {
  public:
    int completed = 0;
    std::vector<float> values;
    std::vector<std::uint64_t> completedInFrame;
    std::function<void()> onDone; // extra work done inside the completion call

    void done() {
        ++completed;
        completedInFrame.push_back(world().time().frameCount);
        if (onDone) onDone();
    }
    void take(float v) { values.push_back(v); }

    std::span<const platform::Callable> callables() const override {
        static const platform::Callable table[] = {
            platform::method<&Recorder::done>("done"),
            platform::method<&Recorder::take>("take"),
        };
        return table;
    }
};

class TweenWorld : public ::testing::Test {
  protected:
    TweenWorld() : scope(world) {
        world.log().setEcho(nullptr);
        world.begin();
    }
    platform::GameObject& make(const char* name) {
        platform::GameObject& o = world.createObject(name);
        return o;
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }
    platform::Tweens& tweens() { return world.tweens(); }

    platform::World world;
    platform::World::Current scope;
};

} // namespace tweentest
