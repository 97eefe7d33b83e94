// Where the game's files are: the assets folder and, in it ("scene/"), the packaged scene and
// demo script. Everything is found from the program's own place, so a build tree plays as it
// is, and an installed tree plays wherever it was installed or moved to:
//
//   build/trainspin           build/assets/
//   PREFIX/bin/trainspin      PREFIX/share/trainspin/     (the data folder, see CMakeLists.txt)
//
// A program copied out of its tree on its own still finds the data folder of the prefix it
// was configured for.
#pragma once

#include <filesystem>
#include <vector>

namespace app {

// The folders the assets may be in, in the order they are tried: $TRAINSPIN_ASSETS alone when
// it is set; else "assets" beside the program, the data folder relative to the program, and
// the data folder of the configured install prefix.
std::vector<std::filesystem::path> assetFolderCandidates(const std::filesystem::path& executable);

// The first of the candidates that is a folder; empty when none is.
std::filesystem::path findAssetFolder(const std::vector<std::filesystem::path>& candidates);

// The packaged file `name` ("trainspin.json", "demo.input"); empty when none is found.
std::filesystem::path packagedSceneFile(const std::filesystem::path& executable,
                                        const std::filesystem::path& assetsRoot, const char* name);

} // namespace app
