// A loaded scene, saved and loaded again, is the same scene: saving the second load gives the
// same file as saving the first.
#include "scene_test_types.h"

#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_saver.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using nlohmann::json;

// Equal, numbers within a rounding error (Euler angles go through a quaternion and back).
::testing::AssertionResult sameJson(const json& a, const json& b, const std::string& at = "") {
    // Numbers are compared before types because JSON keeps 2 and 2.0 as different types, and a
    // saved value may change from one to the other.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        // The margin is 0.0001 for values up to 1 and grows with larger ones: 370 may differ by
        // 0.037.
        if (std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(x))) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << at << ": " << x << " != " << y;
    }
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " != " << b.dump();
    if (a.is_object()) {
        // With equal sizes, finding each key of a in b is enough to show that both have the same
        // keys.
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": keys differ";
        for (auto it = a.begin(); it != a.end(); ++it) {
            // Tested before the indexing below, because b is const and reading an absent key from
            // a const object is not allowed.
            if (!b.contains(it.key())) return ::testing::AssertionFailure() << at << ": no " << it.key();
            // The path grows at each level, so a difference deep in the scene is reported as, for
            // example, "/objects/0/name: ...".
            if (auto r = sameJson(*it, b[it.key()], at + "/" + it.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = sameJson(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
        return ::testing::AssertionSuccess();
    }
    // Strings, booleans and nulls are left by now, and they must be exactly equal.
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " != " << b.dump();
    return ::testing::AssertionSuccess();
}

// Each call uses its own World, so nothing from the first load can carry over into the second. The
// returned JSON holds its own data and outlives that World.
json loadAndSave(const std::string& text) {
    platform::World world;
    const auto info = platform::loadSceneText(world, text, "s.json");
    return platform::saveScene(world, &info);
}

// Built to make saving hard: three objects are called "c", two under "b" and one at the root; one
// material is never used; a mesh is written out as positions and indices; and one angle is 370,
// beyond a full turn.
const char* kScene = R"({
  "materials": {"red": {"color": "#ff0000", "offset": [0.5, 0]}, "unused": {}},
  "objects": [
    {"name": "a", "tag": "t", "active": false,
     "transform": {"position": [1, 2, 3], "rotation": [10, 200, 370], "scale": [1, 2, 3]},
     "components": [{"type": "scene_test.AllFields", "enabled": false, "flag": true, "count": 3, "speed": 0.1,
                     "label": "x", "tint": "#11223344", "colour": 3, "target": "/c", "peer": "b",
                     "weights": [1, 2], "steps": [5], "names": ["n"], "material": "red",
                     "materials": ["red", {"color": [0, 0, 1, 0.5]}], "mesh": {"positions": [0, 0, 0, 1, 0, 0, 0, 1, 0],
                     "indices": [0, 1, 2]}, "peers": ["b", "b/c"], "size": 3}]},
    {"name": "b", "components": [{"type": "scene_test.Peer", "value": 4},
                                 {"type": "MeshRenderer", "mesh": "cylinder", "material": "red", "sortingOrder": 2}],
     "children": [{"name": "c", "components": [{"type": "scene_test.Peer"}]},
                  {"name": "c", "components": [{"type": "UIButton", "target": "b", "method": "go", "argument": 2.5}]}]},
    {"name": "c", "components": [{"type": "AnimationPlayer", "defaultClip": "idle", "clips": [
       {"name": "idle", "length": 1, "wrap": "loop", "curves": [{"path": "", "position": [[0, [0, 0, 0]], [1, [0, 1, 0]]],
        "rotation": [[0, [0, 0, 0]], [1, [0, 0, 90]]]}], "events": [{"time": 0.5, "function": "cf_idle", "argument": "x"}]}]}]}
  ]
})";

TEST(SceneRoundTrip, SavedSceneLoadsTheSame) {
    const json first = loadAndSave(kScene);
    const json second = loadAndSave(first.dump());
    // Two saves are compared, not the save and the original text. The saver may therefore write
    // things differently, such as 370 degrees as an equal angle, as long as it does so the same
    // way the second time.
    EXPECT_TRUE(sameJson(first, second));
    // What the save says, in a few places that matter.
    EXPECT_EQ(first["objects"].size(), 3u);
    // A shared material is saved by its name, which keeps it one material after the next load; its
    // values go into "materials".
    EXPECT_EQ(first["objects"][0]["components"][0]["material"], "red");
    EXPECT_EQ(first["materials"]["red"]["offset"], json::array({0.5, 0}));
    EXPECT_FALSE(first["materials"].contains("unused")); // only what the scene uses
    // "c" alone names b's child, which comes first; the root object "c" needs its path.
    EXPECT_EQ(first["objects"][0]["components"][0]["target"], "/c");
    // The scene wrote "b/c", and the save gives the shorter "c", which still finds the same
    // object.
    EXPECT_EQ(first["objects"][0]["components"][0]["peers"], json::array({"b", "c"}));
    // The argument stays a number; saved as text it would be another kind of argument on the next
    // load.
    EXPECT_EQ(first["objects"][1]["children"][1]["components"][0]["argument"], 2.5);
    EXPECT_EQ(first["objects"][2]["components"][0]["clips"][0]["events"][0]["function"], "cf_idle");
}

TEST(SceneRoundTrip, ThePackagedScene) {
    // The build must define this macro as a string literal, so the path does not depend on the
    // folder in which the test runs.
    const std::string file = std::string(TRAINSPIN_SOURCE_DIR) + "/content/scene/trainspin.json";
    platform::World world;
    const auto info = platform::loadScene(world, file);
    const json first = platform::saveScene(world, &info);
    EXPECT_TRUE(sameJson(first, loadAndSave(first.dump())));
    // every object is in the save, each under its parent
    std::function<size_t(const json&)> count = [&](const json& list) {
        // Starts with the objects at this level and adds those below. For kScene above this gives
        // 3 at the root plus 2 under "b", so 5.
        size_t n = list.size();
        for (const json& o : list)
            if (o.contains("children")) n += count(o["children"]);
        return n;
    };
    // The world's list is flat while the save is nested, so equal counts show that no object was
    // dropped or written twice.
    EXPECT_EQ(count(first["objects"]), world.objects().size());
}

} // namespace
