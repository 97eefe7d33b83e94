// Loading scenes: objects, transforms, components with every kind of field, references that
// point forward and across files, shared materials, and a fresh game at each load.
#include "scene_test_types.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::GameObject;
using scene_test::AllFields;
using scene_test::Peer;

// Shared by the tests of objects, fields and materials below. "holder" comes first on purpose: its
// references to "later" and "later/child" can be resolved only once those objects exist. The
// material "red" is used by components on two objects.
const char* kScene = R"({
  // the first object refers to objects defined after it
  "materials": {"red": {"color": "#ff0000", "offset": [0.5, 0], "blend": "transparent"}},
  "objects": [
    {"name": "holder", "tag": "things", "active": false,
     "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2]},
     "components": [{
       "type": "scene_test.AllFields", "enabled": false,
       "flag": true, "count": -7, "speed": 2.5, "label": "hello", "offset": [1, 2], "place": [3, 4, 5],
       "tint": [0.5, 0.25, 1], "colour": 2, "target": "later/child", "peer": "later",
       "weights": [0.5, 1], "steps": [2, 3, 4], "names": ["a", "b"],
       "material": "red", "materials": ["red", {"name": "inline", "color": [0, 1, 0, 0.5]}],
       "texture": null, "sprites": [], "mesh": "box", "peers": ["later", "later/child"], "size": 4
     }]},
    {"name": "later",
     "components": [{"type": "scene_test.Peer", "value": 1}, {"type": "MeshRenderer", "mesh": "quad", "material": "red"}],
     "children": [{"name": "child", "components": [{"type": "scene_test.Peer", "value": 2}]}]}
  ]
})";

TEST(SceneLoader, ObjectsAndTransforms) {
    platform::World world;
    platform::loadSceneText(world, kScene, "s.json");
    // The list is flat: "child" counts beside the two root objects although it is nested under
    // "later".
    ASSERT_EQ(world.objects().size(), 3u);
    // "holder" is inactive, and findAny still has to return it.
    GameObject* holder = world.findAny("holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tag(), "things");
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(holder->transform().localPosition(), platform::Vec3(1, 2, 3));
    // The angle is compared with a tolerance because a rotation is held as a quaternion and
    // converted back to degrees.
    EXPECT_NEAR(holder->transform().localEulerAngles().z, 90, 1e-4);
    EXPECT_EQ(holder->transform().localScale(), platform::Vec3(2, 2, 2));
    GameObject* child = world.findAny("child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parent(), world.findAny("later"));
    // An object whose scene entry gives no tag gets this one.
    EXPECT_EQ(world.findAny("later")->tag(), "Untagged");
}

TEST(SceneLoader, EveryKindOfField) {
    platform::World world;
    platform::loadSceneText(world, kScene, "s.json");
    auto* f = world.findAny("holder")->getComponent<AllFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->enabled());
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->count, -7);
    EXPECT_EQ(f->speed, 2.5f);
    EXPECT_EQ(f->label, "hello");
    EXPECT_EQ(f->offset, platform::Vec2(1, 2));
    EXPECT_EQ(f->place, platform::Vec3(3, 4, 5));
    // The scene gives three numbers, so the fourth, alpha, is filled in as 1.
    EXPECT_EQ(f->tint, platform::Vec4(0.5f, 0.25f, 1, 1));
    // The scene writes an enum field as its number, here 2.
    EXPECT_EQ(f->colour, scene_test::EColour::Blue);
    // "later/child" is a path from parent to child, not a plain name.
    EXPECT_EQ(f->target, world.findAny("child"));
    // The scene names an object, and the loader stores the component of the field's type found on
    // it.
    EXPECT_EQ(f->peer, world.findAny("later")->getComponent<Peer>());
    EXPECT_EQ(f->weights, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(f->steps, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(f->names, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(f->peers.size(), 2u);
    // The values 1 and 2 tell the two Peers apart, so this shows that the path led to the child's
    // component and not its parent's.
    EXPECT_EQ(f->peers[1]->value, 2);
    EXPECT_EQ(f->texture, nullptr);
    EXPECT_TRUE(f->sprites.empty());
    ASSERT_NE(f->mesh, nullptr);
    EXPECT_EQ(f->mesh->name, "box");
    // A property goes through its setter, once.
    EXPECT_EQ(f->size(), 4);
    EXPECT_EQ(f->sizeSets, 1);
}

TEST(SceneLoader, MaterialsAreSharedByName) {
    platform::World world;
    platform::loadSceneText(world, kScene, "s.json");
    auto* f = world.findAny("holder")->getComponent<AllFields>();
    ASSERT_NE(f->material, nullptr);
    EXPECT_EQ(f->material->name, "red");
    // Each pair of hexadecimal digits is divided by 255, so "#ff0000" gives 1, 0, 0, and the
    // missing alpha becomes 1.
    EXPECT_EQ(f->material->color, platform::Vec4(1, 0, 0, 1));
    EXPECT_EQ(f->material->mainTextureOffset, platform::Vec2(0.5f, 0));
    EXPECT_EQ(f->material->blend, platform::Material::Blend::Transparent);
    ASSERT_EQ(f->materials.size(), 2u);
    // These are pointers: the same name must give the very same material, so a change through one
    // user shows in the others. A copy with equal values would fail here.
    EXPECT_EQ(f->materials[0], f->material);
    // A material written out in place becomes an object of its own, and its fourth colour number
    // is the alpha.
    EXPECT_EQ(f->materials[1]->name, "inline");
    EXPECT_EQ(f->materials[1]->color.w, 0.5f);
    auto* r = world.findAny("later")->getComponent<platform::MeshRenderer>();
    // Sharing reaches across objects and component types: the renderer on "later" holds the
    // material that AllFields on "holder" has.
    EXPECT_EQ(r->sharedMaterial(), f->material);
}

TEST(SceneLoader, IncludesAddObjectsAndHangThemUnderOthers) {
    scene_test::SceneDir dir;
    // The parent "Main Camera" is defined in the other file, so parents can be looked up only
    // after the objects of both files are known.
    dir.write("parts/flow.json", R"({"objects": [{"name": "Conductor", "parent": "Main Camera",
        "transform": {"position": [0.14, -0.06, 0.2]}}],
        "materials": {"blue": {"color": [0, 0, 1]}}})");
    // The include path is relative to the folder of this scene file.
    const auto file = dir.write("scene.json", R"({"include": ["parts/flow.json"],
        "objects": [{"name": "Main Camera", "components": [{"type": "scene_test.AllFields", "material": "blue"}]}]})");
    platform::World world;
    const platform::SceneInfo info = platform::loadScene(world, file);
    // The including file and the included one are both listed.
    ASSERT_EQ(info.files.size(), 2u);
    GameObject* cam = world.findAny("Main Camera");
    GameObject* conductor = world.findAny("Conductor");
    ASSERT_NE(conductor, nullptr);
    EXPECT_EQ(conductor->parent(), cam);
    EXPECT_EQ(world.objects()[1].get(), conductor); // after the including file's own objects
    EXPECT_EQ(conductor->transform().localPosition(), platform::Vec3(0.14f, -0.06f, 0.2f));
    // a material defined in an included file, used by the including one
    EXPECT_EQ(cam->getComponent<AllFields>()->material->color, platform::Vec4(0, 0, 1, 1));
}

TEST(SceneLoader, EachLoadStartsAFreshGame) {
    platform::World world;
    // The count covers the whole test program and other tests raise it as well, so the difference
    // is tested and not the total.
    const int before = scene_test::resetCount();
    // Even a scene with no objects is a valid load and must reset the game once.
    platform::loadSceneText(world, "{}", "s.json");
    EXPECT_EQ(scene_test::resetCount(), before + 1);
}

TEST(SceneLoader, NotesTheAssetPathsItNames) {
    platform::World world;
    // No asset root is set and none of the three paths exists, yet the load succeeds; absent
    // assets are noted, not treated as errors.
    const auto info = platform::loadSceneText(world, R"({"objects": [{"name": "a", "components": [
        {"type": "scene_test.AllFields", "texture": "Textures/none", "sprites": ["Textures/x", "Textures/y"]}]}]})",
                                              "s.json");
    // The paths are listed in the order of the file, one for the texture and one for each sprite.
    ASSERT_EQ(info.assets.size(), 3u);
    EXPECT_EQ(info.assets[0].path, "Textures/none");
    EXPECT_EQ(info.assets[0].position.line, 2);
    EXPECT_EQ(info.assets[2].path, "Textures/y");
    // absent assets leave the fields empty, as at run time
    auto* f = world.findAny("a")->getComponent<AllFields>();
    EXPECT_EQ(f->texture, nullptr);
    // The list keeps one entry for each path in the scene, so the positions of other entries do
    // not shift when an asset is absent.
    EXPECT_EQ(f->sprites.size(), 2u);
}

// ---- the registry -----------------------------------------------------------------------------

class Replaceable : public platform::Component {};
class Claimer : public platform::Component {
  public:
    // The default registration below lists no fields, so finding "x" proves which of the two
    // registrations won.
    int x = 0;
};
// This type has no other registration, so its default must remain in use.
const platform::DefaultRegistration<Replaceable> kDefault{"scene_test.Replaceable"};
// Constants in one file are initialised in order, so the default for this name is registered
// before the full registration on the next line and must give way to it.
const platform::DefaultRegistration<Claimer> kDefaultClaimed{"scene_test.Claimed"};
const platform::Registration<Claimer> kClaim{"scene_test.Claimed", {platform::field("x", &Claimer::x)}};

TEST(Registry, FindsTypesByNameAndByComponent) {
    const platform::TypeInfo* t = platform::Registry::find("scene_test.AllFields");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->field("speed"), nullptr);
    EXPECT_EQ(t->field("nope"), nullptr);
    // The new component is owned by c and belongs to no object or world.
    auto c = t->create();
    EXPECT_NE(dynamic_cast<AllFields*>(c.get()), nullptr);
    // Looking up by a component gives the same TypeInfo pointer as looking up by name, so callers
    // may compare pointers to compare types.
    EXPECT_EQ(platform::Registry::find(*c), t);
    EXPECT_EQ(platform::Registry::find("no such type"), nullptr);
}

TEST(Registry, ARegistrationNextToTheClassWinsOverADefault) {
    EXPECT_NE(platform::Registry::find("scene_test.Replaceable"), nullptr);
    const platform::TypeInfo* claimed = platform::Registry::find("scene_test.Claimed");
    ASSERT_NE(claimed, nullptr);
    EXPECT_NE(claimed->field("x"), nullptr);
}

TEST(Registry, EveryEngineTypeIsRegistered) {
    // These are the names that scene files write as "type". EXPECT does not stop the loop, so one
    // run reports each name that is not registered.
    for (const char* name : {"Camera", "MeshRenderer", "BoxCollider", "SphereCollider", "CylinderCollider",
                             "RigidBody", "AnimationPlayer", "AudioSource", "ParticleSystem", "RectTransform",
                             "UIImage", "UIButton", "UIText"})
        EXPECT_NE(platform::Registry::find(name), nullptr) << name;
}

} // namespace
