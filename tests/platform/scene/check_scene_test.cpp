// The scene check names each object, tag, clip and asset that a type's code looks up and the
// scene or the assets lack, and each asset path of the scene file that the assets lack.
#include "scene_test_types.h"

#include "platform/scene/check_scene.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <gtest/gtest.h>

namespace {

class Needy : public platform::Component {};
const platform::Registration<Needy> kNeedy{"scene_test.Needy",
                                           {},
                                           {.objects = {"present", "absent", "sleeping"},
                                            .tags = {"here", "gone"},
                                            .clips = {{"anim", "walk"}, {"anim", "run"}, {"nobody", "x"}},
                                            .assets = {"Textures/have", "audio/voice", "Textures/lack"}}};

TEST(CheckScene, ListsWhatTheSceneAndAssetsLack) {
    scene_test::SceneDir assets;
    assets.write("Textures/have.png", "png");
    assets.write("audio/voice.wav", "wav");
    platform::World world;
    world.assets().setRoot(assets.path());
    const auto info = platform::loadSceneText(world, R"({"objects": [
        {"name": "present", "tag": "here"},
        {"name": "sleeping", "active": false},
        {"name": "anim", "components": [{"type": "AnimationPlayer", "clips": [{"name": "walk", "length": 1}]}]},
        {"name": "quad", "components": [{"type": "MeshRenderer", "material": {"texture": "Textures/lack2"}}]}
    ]})",
                                              "s.json");
    const auto lines = platform::checkScene(world, info, {platform::Registry::find("scene_test.Needy")});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "missing object \"absent\" (scene_test.Needy)",
                         "missing tag \"gone\" (scene_test.Needy)",
                         "missing clip \"run\" on \"anim\" (scene_test.Needy)",
                         "missing object \"nobody\" (scene_test.Needy)",
                         "missing asset \"Textures/lack\" (scene_test.Needy)",
                         "s.json:5:90: missing asset \"Textures/lack2\"",
                     }));
}

TEST(CheckScene, NothingMissing) {
    platform::World world;
    const auto info = platform::loadSceneText(world, R"({"objects": [{"name": "x"}]})", "s.json");
    EXPECT_TRUE(platform::checkScene(world, info, {platform::Registry::find("scene_test.Peer")}).empty());
}

} // namespace
