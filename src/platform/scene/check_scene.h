// The scene check (`trainspin --check-scene`): every object name, tag, clip and asset path
// that the registered types' code looks up (their Contract) and the loaded scene or the
// assets folder lacks, and every asset path the scene file names that the assets lack.
//
//   SceneInfo info = loadScene(world, file);
//   for (const std::string& line : checkScene(world, info)) std::puts(line.c_str());
//
// One line per missing thing, saying who needs it:
//   missing object "Conductor" (spinnerHandler)
//   missing clip "startbutton_up" on "button_start_inside" (spinnerHandler)
//   content/scene/trainspin.json:40:22: missing asset "Textures/bg_sky"
#pragma once

#include <string>
#include <vector>

namespace platform {

class World;
struct SceneInfo;
struct TypeInfo;

// Checks the contracts of `types` (every registered type when empty).
std::vector<std::string> checkScene(World& world, const SceneInfo& info,
                                    const std::vector<const TypeInfo*>& types = {});

} // namespace platform
