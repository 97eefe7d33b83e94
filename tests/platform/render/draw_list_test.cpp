/*
 * Checks how a world and a view become lists of things to draw: opaque meshes, a sorted mix of
 * transparent meshes and particles, and interface items. Each test builds its objects, calls
 * buildDrawList once and reads the result. Entries in the transparent list either point to a
 * particle system or hold an index into a separate array of meshes, which transparentNames
 * resolves into names.
 */
#include "platform/render/draw_list.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/rect_transform.h"
#include "platform/render/ui_image.h"
#include "platform/render/ui_text.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Scene : ::testing::Test {
    World world;
    std::shared_ptr<Mesh> quad = Mesh::quad();
    // The eye is at z -10 and looks along z, so the depth of an object is its z plus 10.
    View view = perspectiveView({0, 0, -10}, kIdentity, 60, 0.3f, 100, {1280, 720});

    MeshRenderer& add(const std::string& name, Vec3 pos, float alpha, int order = 0) {
        auto& obj = world.createObject(name);
        obj.transform().setPosition(pos);
        auto& r = obj.addComponent<MeshRenderer>();
        r.mesh = quad;
        // Each object gets its own material bearing its name, since the tests recognise draws by
        // the material. An alpha of 1 makes it opaque, and one between 0 and 1 transparent.
        auto m = std::make_shared<Material>();
        m->name = name;
        m->color.w = alpha;
        r.setSharedMaterial(m);
        r.sortingOrder = order;
        return r;
    }
    std::vector<std::string> transparentNames(const DrawList& l) {
        std::vector<std::string> out;
        // The mesh index is read only when the entry has no particle system.
        for (const auto& t : l.transparent)
            out.push_back(t.particles ? "particles:" + t.particles->gameObject().name()
                                      : l.transparentMeshes[size_t(t.mesh)].material->name);
        return out;
    }
};

TEST_F(Scene, OpaqueInSceneOrderTransparentBackToFront) {
    add("wall", {0, 0, 5}, 1);
    add("near", {0, 0, 0}, 0.5f);
    add("far", {0, 0, 8}, 0.5f);
    add("ground", {0, 0, 1}, 1);
    // Three meshes at depth 13, added in the order 1, 2, -1, so neither scene order nor its
    // reverse gives the expected result.
    add("tieLow", {0, 0, 3}, 0.5f, 1);
    add("tieHigh", {0, 0, 3}, 0.5f, 2);
    add("tieLowest", {0, 0, 3}, 0.5f, -1);
    auto& ps = world.createObject("sparkles").addComponent<ParticleSystem>();
    ps.transform().setPosition({0, 0, 4});
    world.begin();
    // A system with no living particles is left out of the list, so some must be emitted first.
    ps.emit(3);

    DrawList l = buildDrawList(world, view);
    ASSERT_EQ(l.opaque.size(), 2u);
    EXPECT_EQ(l.opaque[0].material->name, "wall");
    EXPECT_EQ(l.opaque[1].material->name, "ground");
    EXPECT_FLOAT_EQ(l.opaque[0].depth, 15.0f);
    EXPECT_FLOAT_EQ(l.opaque[0].model[3].z, 5.0f);
    // Depths run 18, 14, 13, 13, 13, 10. Depth comes before sortingOrder: "near" has order 0 and
    // is still drawn after "tieHigh" with 2.
    EXPECT_EQ(transparentNames(l), (std::vector<std::string>{"far", "particles:sparkles", "tieLowest",
                                                             "tieLow", "tieHigh", "near"}));
}

TEST_F(Scene, OnlyVisibleThingsAreListed) {
    add("shown", {0, 0, 0}, 1);
    add("disabled", {0, 0, 0}, 1).setEnabled(false);
    add("inactive", {0, 0, 0}, 1).gameObject().setActive(false);
    add("noMesh", {0, 0, 0}, 1).mesh = nullptr;
    // An alpha of 0 keeps it out of the transparent list too, not just out of the opaque one.
    add("invisible", {0, 0, 0}, 0); // faded out completely
    auto& parent = world.createObject("parent");
    auto& child = add("child", {0, 0, 0}, 1);
    child.gameObject().setParent(&parent);
    parent.setActive(false);
    world.createObject("plain").addComponent<MeshRenderer>().mesh = quad; // no material: white
    world.createObject("idle").addComponent<ParticleSystem>();            // nothing alive yet
    world.begin();

    DrawList l = buildDrawList(world, view);
    ASSERT_EQ(l.opaque.size(), 2u);
    EXPECT_EQ(l.opaque[0].material->name, "shown");
    EXPECT_EQ(l.opaque[1].material->color, Vec4(1, 1, 1, 1));
    EXPECT_TRUE(l.transparent.empty());
}

TEST_F(Scene, TheRendererDrawsWithItsInstanceOnceMade) {
    auto& r = add("ticket", {0, 0, 0}, 1);
    // Asking for material() gives the renderer an instance of its own, which sharedMaterial()
    // returns from then on. The list has to follow that instance, or the fade would not show.
    r.material()->color.w = 0.4f; // a fade makes it transparent
    DrawList l = buildDrawList(world, view);
    EXPECT_TRUE(l.opaque.empty());
    ASSERT_EQ(l.transparent.size(), 1u);
    EXPECT_EQ(l.transparentMeshes[0].material, r.sharedMaterial().get());
}

TEST_F(Scene, InterfaceComesInSceneOrderWithScreenRectangles) {
    auto& flag = world.createObject("flag");
    auto& rt = flag.addComponent<RectTransform>();
    // Anchor and pivot are both the top left corner, with y counting upwards. At scale 2 the 100
    // by 50 flag covers 200 by 100 pixels, so its y runs from 1440 - 100 = 1340 to 1440.
    rt.anchor = {0, 1};
    rt.pivot = {0, 1};
    rt.size = {100, 50};
    flag.addComponent<UIImage>();
    auto& label = world.createObject("label", &flag);
    label.addComponent<RectTransform>();
    label.addComponent<UIText>().text = "hei";
    auto& empty = world.createObject("emptyLabel");
    empty.addComponent<RectTransform>();
    empty.addComponent<UIText>();                           // no text: nothing to draw
    world.createObject("unplaced").addComponent<UIImage>(); // no RectTransform: not drawn

    view.screenSize = {1280, 1440}; // twice the reference height: everything twice as big
    DrawList l = buildDrawList(world, view);
    // The parent's image comes before the child's text, so the label is drawn over the flag.
    ASSERT_EQ(l.ui.size(), 2u);
    EXPECT_EQ(l.ui[0].kind, UIDraw::Kind::Image);
    EXPECT_EQ(l.ui[0].rect.min, Vec2(0, 1340));
    EXPECT_EQ(l.ui[0].rect.max, Vec2(200, 1440));
    EXPECT_EQ(l.ui[1].kind, UIDraw::Kind::Text);
    EXPECT_EQ(l.ui[1].rect.centre(), Vec2(100, 1390)) << "centred in its parent";
    EXPECT_FLOAT_EQ(l.ui[1].scale, 2.0f);
}

} // namespace
