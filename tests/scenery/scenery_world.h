// A small world for the scenery's tests: a main camera looking along +z, the log captured, and
// frames of any length.
#pragma once

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/world.h"

// Sets up a world with a tagged main camera for the scrollers to find and steps it by hand. A test
// adds its objects and components first, then calls begin() once, then frame() or run().
class SceneryWorld {
  public:
    SceneryWorld() : scope(world) {
        world.log().setEcho(nullptr);
        world.log().capture(true);
        camera = &world.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->transform().setPosition({0, 0, -8});
        camera->addComponent<platform::Camera>();
    }

    platform::GameObject& object(const char* name, platform::Vec3 at) {
        auto& o = world.createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    void begin() { world.begin(); }
    void frame(float dt = 1 / 60.0f) {
        // Input is given the time at which the coming step ends.
        world.input().beginFrame(world.time().time + dt);
        world.step(dt);
    }
    void run(double seconds, float dt = 1 / 60.0f) {
        const double until = world.time().time + seconds;
        // The small margin keeps rounding in the summed frame times from adding an extra frame.
        while (world.time().time + 1e-6 < until)
            frame(dt);
    }
    platform::Vec3 at(const platform::GameObject& o) const { return o.transform().position(); }

    // Declared before scope, which is built from it and must be destroyed first.
    platform::World world;
    platform::World::Current scope;
    platform::GameObject* camera = nullptr;
};
