/*
 * Makes the scene tests' component types known to the scene code by name and supplies folders to
 * write scene texts in. The registrations and the reset hook are namespace-scope objects, so they
 * are built during static initialisation and no test has to call anything first. The hook raises a
 * counter which tests read through resetCount().
 */
#include "scene_test_types.h"

#include "platform/scene/registry.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace scene_test {

namespace {

using platform::field;

const platform::Registration<Peer> kPeer{"scene_test.Peer", {field("value", &Peer::value)}};

// The last entry pairs a getter with a setter, so a write through it runs setSize() and also
// raises sizeSets, which a plain member pointer could not do.
const platform::Registration<AllFields> kAll{
    "scene_test.AllFields",
    {
        field("flag", &AllFields::flag),
        field("count", &AllFields::count),
        field("speed", &AllFields::speed),
        field("label", &AllFields::label),
        field("offset", &AllFields::offset),
        field("place", &AllFields::place),
        field("tint", &AllFields::tint),
        field("colour", &AllFields::colour),
        field("target", &AllFields::target),
        field("peer", &AllFields::peer),
        field("weights", &AllFields::weights),
        field("steps", &AllFields::steps),
        field("names", &AllFields::names),
        field("material", &AllFields::material),
        field("materials", &AllFields::materials),
        field("texture", &AllFields::texture),
        field("sprites", &AllFields::sprites),
        field("mesh", &AllFields::mesh),
        field("peers", &AllFields::peers),
        platform::property("size", &AllFields::size, &AllFields::setSize),
    }};

int resets = 0;
const platform::StaticReset kReset{[] { ++resets; }};

std::atomic<int> dirs{0};

} // namespace

int resetCount() {
    return resets;
}

// The process id separates test programs running side by side, and the atomic counter separates
// folders within one program.
SceneDir::SceneDir()
    : dir_(std::filesystem::temp_directory_path() /
           ("trainspin-scene-" + std::to_string(::getpid()) + "-" + std::to_string(dirs++))) {
    std::filesystem::create_directories(dir_);
}

// The error_code overload reports a failed removal without throwing, as a destructor must not
// throw.
SceneDir::~SceneDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// The name may hold subfolders, which are created first. Binary mode keeps CR and LF bytes exactly
// as given.
std::filesystem::path SceneDir::write(const std::string& name, const std::string& text) const {
    const auto p = dir_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

} // namespace scene_test
