// Where the packaged scene and demo script are: in the assets folder ("scene/"), or, for a
// build inside the source tree, in content/scene/ next to the build folder.
#pragma once

#include <filesystem>

namespace app {

// The packaged file `name` ("trainspin.json", "demo.input"); empty when none is found.
std::filesystem::path packagedSceneFile(const std::filesystem::path& executable,
                                        const std::filesystem::path& assetsRoot, const char* name);

} // namespace app
