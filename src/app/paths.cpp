/*
 * Builds lists of likely places around the program's real folder and takes the first that exists.
 * Lookups use error codes, so a missing or unreadable place counts as not found and does not
 * throw.
 */
#include "app/paths.h"

#include <cstdlib>

#ifndef TRAINSPIN_DATA_FROM_BIN
#define TRAINSPIN_DATA_FROM_BIN "../share/trainspin"
#endif
#ifndef TRAINSPIN_DATA_DIR
#define TRAINSPIN_DATA_DIR "/usr/local/share/trainspin"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

fs::path programFolder(const fs::path& executable) {
    std::error_code ec;
    // Symbolic links are resolved first, so a program started through a link finds the files
    // beside its real place.
    return fs::weakly_canonical(executable, ec).parent_path();
}

} // namespace

std::vector<fs::path> assetFolderCandidates(const fs::path& executable) {
    if (const char* env = std::getenv("TRAINSPIN_ASSETS"); env && *env) return {fs::path(env)};
    const fs::path dir = programFolder(executable);
    std::vector<fs::path> out = {dir / "assets", (dir / TRAINSPIN_DATA_FROM_BIN).lexically_normal()};
    // Skips a repeat: from /usr/local/bin with the default macros, the relative folder already
    // comes out as /usr/local/share/trainspin.
    if (fs::path(TRAINSPIN_DATA_DIR) != out.back()) out.emplace_back(TRAINSPIN_DATA_DIR);
    return out;
}

fs::path findAssetFolder(const std::vector<fs::path>& candidates) {
    std::error_code ec;
    for (const fs::path& c : candidates)
        if (fs::is_directory(c, ec)) return c;
    return {};
}

fs::path packagedSceneFile(const fs::path& executable, const fs::path& assetsRoot, const char* name) {
    std::error_code ec;
    const fs::path exeDir = programFolder(executable);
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
