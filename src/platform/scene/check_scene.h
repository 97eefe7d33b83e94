// The scene check (`trainspin --check-scene`): every object name, tag, clip and asset path
// that the registered types' code looks up (their Contract) and the loaded scene or the
// assets folder lacks, every method the code calls by name (Contract::calls) that its
// receiver does not answer, every method the scene names (button calls, animation event
// handlers) that no component of its receiver answers, and every asset path the scene file
// names that the assets lack.
//
//   SceneInfo info = loadScene(world, file);
//   for (const std::string& line : checkScene(world, info)) std::puts(line.c_str());
//
// One line per missing thing, saying who needs it:
//   missing object "Conductor" (spinnerHandler)
//   missing clip "startbutton_up" on "button_start_inside" (spinnerHandler)
//   content/scene/trainspin.json:40:22: missing asset "Textures/bg_sky"
//   conductor.json:80:57: missing method "cf_idel" on "handleft_pivot" (animation event "wave")
//   language.json:11:67: missing method "flagButtonClick" on "LanguageButton" (button)
//   src/flow/spinnerHandler.cpp:300:24: missing method "determineRotaton" (spinnerHandler)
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
