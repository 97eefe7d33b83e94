// Where the game looks for its assets: beside the program (a build tree), in the data folder
// relative to it (an installed tree, wherever it is), or where $TRAINSPIN_ASSETS says.
#include "app/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The tests build a small install tree in a temporary folder and check which asset folders are
// proposed and which one is chosen. The fixture clears TRAINSPIN_ASSETS first, since a value from
// the developer's shell would replace the normal candidates, and afterwards restores it and
// deletes the tree. The process id in the folder's name keeps test programs running at the same
// time apart.
class AssetFolders : public testing::Test {
  protected:
    AssetFolders() : dir(fs::temp_directory_path() / ("trainspin-paths-" + std::to_string(::getpid()))) {
        if (const char* v = std::getenv("TRAINSPIN_ASSETS")) saved = v;
        ::unsetenv("TRAINSPIN_ASSETS");
        fs::create_directories(dir / "prefix/bin");
    }
    ~AssetFolders() override {
        if (saved)
            ::setenv("TRAINSPIN_ASSETS", saved->c_str(), 1);
        else
            ::unsetenv("TRAINSPIN_ASSETS");
        fs::remove_all(dir);
    }
    fs::path dir;
    // Empty when the variable was not set at all, which the destructor must tell apart from a
    // variable set to an empty text.
    std::optional<std::string> saved;
};

TEST_F(AssetFolders, BesideTheProgramThenItsDataFolder) {
    const fs::path program = dir / "prefix/bin/trainspin";
    const auto candidates = app::assetFolderCandidates(program);
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], dir / "prefix/bin/assets");
    EXPECT_EQ(candidates[1], dir / "prefix/share/trainspin");
    // With no existing candidate the result is an empty path.
    EXPECT_EQ(app::findAssetFolder(candidates), fs::path()) << "none there yet";

    fs::create_directories(dir / "prefix/share/trainspin");
    EXPECT_EQ(app::findAssetFolder(candidates), dir / "prefix/share/trainspin") << "an installed tree";
    fs::create_directories(dir / "prefix/bin/assets");
    EXPECT_EQ(app::findAssetFolder(candidates), dir / "prefix/bin/assets") << "a build tree first";
}

TEST_F(AssetFolders, TheEnvironmentAlone) {
    ::setenv("TRAINSPIN_ASSETS", (dir / "elsewhere").c_str(), 1);
    // The variable's folder is the sole candidate, and it is listed even though it was never
    // created.
    EXPECT_EQ(app::assetFolderCandidates(dir / "prefix/bin/trainspin"),
              (std::vector<fs::path>{dir / "elsewhere"}));
}

} // namespace
