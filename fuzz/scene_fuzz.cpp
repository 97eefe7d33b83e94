// The scene loader: any text loads or stops with a FILE:LINE:COL error, never a crash, a hang
// or an exception of another kind. Every component type of the game is registered, so fields
// of every kind are reached.
#include "platform/log.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty folder beside the scene and as the assets: includes and assets find nothing.
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("trainspin-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    platform::World world;
    platform::World::Current scope(world);
    world.log().setEcho(nullptr);
    world.assets().setRoot(dir);
    try {
        platform::loadSceneText(world, std::string(reinterpret_cast<const char*>(data), size),
                                dir / "fuzz.json");
    } catch (const platform::SceneError&) {
    }
    return 0;
}
