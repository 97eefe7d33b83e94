// Loads a scene file into a world: objects, their transforms and components with the fields
// the file sets. The loader is the one place that checks: any fault stops the load with a
// SceneError naming the file, line and column of the offending value.
//
//   World world;
//   SceneInfo info = loadScene(world, "content/scene/trainspin.json");  // throws SceneError
//   world.begin();
//
// The file (JSON; // and /* */ comments allowed):
//
//   {
//     "include": ["flow.json", "audio.json"],           // relative to this file, no ".."
//     "materials": {                                    // shared by name; inline where used
//       "sky": {"color": [1, 1, 1, 1], "texture": "Textures/bg_sky", "offset": [0, 0],
//               "scale": [1, 1], "blend": "auto"}
//     },
//     "objects": [
//       {"name": "Main Camera", "tag": "MainCamera", "active": true,
//        "transform": {"position": [0, 0, -8], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//        "components": [{"type": "Camera", "enabled": true, "fieldOfView": 60}],
//        "children": [ ...objects... ]},
//       {"name": "Conductor", "parent": "Main Camera", ...}  // top level: hangs under an object
//     ]                                                     // of any file
//   }
//
// An included file has the same form; its objects follow the including file's own, in the
// order of the include list. References between objects (fields that name an object or a
// component, "parent") are resolved once every object exists, so they may point forward and
// across files. Before building, the loader runs every registered static reset, so each load
// starts a fresh game.
#pragma once

#include "platform/scene/scene_error.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class World;
class Component;

// What a load leaves behind for the scene check and the saver.
struct SceneInfo {
    struct AssetUse {
        std::string path; // asset path as the scene wrote it
        std::string file;
        Position position;
    };
    std::vector<std::string> files; // the scene file, then its includes in load order
    std::vector<AssetUse> assets;   // every asset path the scene names
    // Every method name the scene gives a component to call (buttons, animation events).
    struct CallUse {
        const Component* from; // the button or the animation player
        std::string method;
        std::string via; // "button", "animation event \"handleft_idle\""
        std::string file;
        Position position;
    };
    std::vector<CallUse> calls;
    // How the scene wrote each resource it made (by the resource's address; `alive` guards
    // against a freed resource whose address was reused).
    struct Origin {
        std::weak_ptr<const void> alive;
        bool guarded = false;
        nlohmann::json form;
    };
    std::unordered_map<const void*, Origin> origins;
};

SceneInfo loadScene(World& world, const std::filesystem::path& file);
// A scene from text; `fileName` names it in messages and anchors its includes.
SceneInfo loadSceneText(World& world, std::string text, const std::filesystem::path& fileName);

} // namespace platform
