#include "app/paths.h"

namespace app {

namespace fs = std::filesystem;

fs::path packagedSceneFile(const fs::path& executable, const fs::path& assetsRoot, const char* name) {
    std::error_code ec;
    const fs::path exeDir = fs::weakly_canonical(executable, ec).parent_path();
    const fs::path candidates[] = {
        assetsRoot / "scene" / name,
        exeDir / "scene" / name,
        exeDir.parent_path() / "content" / "scene" / name,
    };
    for (const fs::path& c : candidates)
        if (fs::is_regular_file(c, ec)) return c;
    return {};
}

} // namespace app
