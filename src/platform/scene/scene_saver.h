// Writes a world's scene back to the scene file's form: every object with its transform and
// its registered components with all their fields; shared materials in a "materials" table.
// Loading what it writes builds the same scene (tools and tests use it).
//
//   SceneInfo info = loadScene(world, file);
//   nlohmann::json saved = saveScene(world, &info);   // info: how resources were named
//
// Objects nest under their parents; a component whose type is not registered is left out.
#pragma once

#include <nlohmann/json.hpp>

namespace platform {

class World;
struct SceneInfo;

nlohmann::json saveScene(const World& world, const SceneInfo* info = nullptr);

} // namespace platform
