#include "app/app.h"

#include "platform/backend/headless/headless_driver.h"
#include "platform/world.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace app {

int run(int argc, char** argv) {
    double until = 5.0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--until" && i + 1 < argc) until = std::atof(argv[++i]);
    }
    platform::World world;
    platform::World::Current scope(world);
    world.begin();
    platform::HeadlessDriver driver(world, {.fps = 60});
    driver.runUntil(until);
    world.quit();
    return 0;
}

} // namespace app
