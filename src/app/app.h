// The game's entry point: command line, scene, and the driver that plays it.
#pragma once

namespace app {

int run(int argc, char** argv);

} // namespace app
