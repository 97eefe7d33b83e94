/*
 * Checks who sees a change to a material, and when a material counts as transparent. A renderer
 * draws with what sharedMaterial() returns; the first material() call replaces that with a private
 * copy, and setMaterial() drops the copy again. The tests therefore depend on call order: a change
 * made before the copy is inherited, one made after it is not. The remaining tests cover the
 * default material, the blend choice and texture properties looked up by name.
 */
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Both renderers start on the same material object. The tests make the copy through a, while b
// stays on the shared one and shows what the copy left alone.
struct TwoRenderers : ::testing::Test {
    World world;
    std::shared_ptr<Material> shared = std::make_shared<Material>();
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
    void SetUp() override {
        shared->name = "ticket";
        shared->mainTexture =
            Texture::fromPixels("lappu_red", 1, 1, std::vector<std::uint8_t>{255, 0, 0, 255});
        a = &world.createObject("a").addComponent<MeshRenderer>();
        b = &world.createObject("b").addComponent<MeshRenderer>();
        a->setSharedMaterial(shared);
        b->setSharedMaterial(shared);
    }
};

TEST_F(TwoRenderers, MaterialIsThisRenderersOwnCopyMadeOnFirstUse) {
    // This first call makes the copy, so sharedMaterial() below already returns it and not the
    // fixture's material.
    auto mine = a->material();
    EXPECT_NE(mine, shared);
    EXPECT_EQ(a->material(), mine) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), mine) << "the renderer now draws with its copy";
    EXPECT_EQ(mine->name, "ticket (Instance)");
    EXPECT_EQ(mine->mainTexture, shared->mainTexture) << "the copy shares the texture";
    EXPECT_EQ(mine->mainTexture->name, "lappu_red");

    // Alpha and offset are changed on the copy, then read from the original, which must still hold
    // its defaults of 1 and (0, 0).
    mine->color.w = 0.25f;
    mine->mainTextureOffset = {0.5f, 0};
    EXPECT_EQ(shared->color.w, 1.0f);
    EXPECT_EQ(shared->mainTextureOffset, Vec2(0, 0));
    EXPECT_EQ(b->sharedMaterial(), shared) << "the other renderer keeps the shared material";
}

TEST_F(TwoRenderers, ChangingTheSharedMaterialReachesEveryUser) {
    b->sharedMaterial()->setTextureOffset("_MainTex", {0.75f, 0.5f});
    EXPECT_EQ(a->sharedMaterial()->textureOffset("_MainTex"), Vec2(0.75f, 0.5f));
    // An instance made afterwards starts from the shared values, then goes its own way.
    EXPECT_EQ(a->material()->mainTextureOffset, Vec2(0.75f, 0.5f));
    // The copy was made by the material() call just above, with (0.75, 0.5) in it. Resetting the
    // shared offset now must not reach it.
    b->sharedMaterial()->mainTextureOffset = {0, 0};
    EXPECT_EQ(a->material()->mainTextureOffset, Vec2(0.75f, 0.5f));
}

TEST_F(TwoRenderers, AssigningAMaterialMakesItSharedAndTheNextUseCopiesIt) {
    auto green = std::make_shared<Material>();
    green->name = "station_green";
    // Leaves a mark on the old instance: if setMaterial() kept it, the alpha read at the end would
    // be 0.5 and not 1.
    a->material()->color.w = 0.5f;
    a->setMaterial(green);
    EXPECT_FALSE(a->hasInstance());
    EXPECT_EQ(a->sharedMaterial(), green);
    auto mine = a->material();
    EXPECT_NE(mine, green);
    EXPECT_EQ(mine->name, "station_green (Instance)");
    EXPECT_EQ(mine->color.w, 1.0f) << "the old instance's changes are gone";
}

TEST(Material, RendererWithoutMaterialGetsADefaultInstance) {
    World world;
    auto& r = world.createObject("r").addComponent<MeshRenderer>();
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    // With nothing to copy, material() still returns a usable object: white and without a texture.
    auto m = r.material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color, Vec4(1, 1, 1, 1));
    EXPECT_EQ(m->mainTexture, nullptr);
}

// Under Auto, a colour alpha below 1 or a texture with alpha is enough on its own. Opaque wins
// over an alpha of 0.5, and Transparent wins over an alpha of 1.
TEST(Material, TransparencyFollowsAlphaUnlessForced) {
    auto opaqueTex = Texture::fromPixels("o", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 255});
    auto alphaTex = Texture::fromPixels("a", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 128});
    struct Case {
        float alpha;
        std::shared_ptr<Texture> tex;
        Material::Blend blend;
        bool transparent;
    } cases[] = {
        {1.0f, nullptr, Material::Blend::Auto, false},   {0.99f, nullptr, Material::Blend::Auto, true},
        {1.0f, opaqueTex, Material::Blend::Auto, false}, {1.0f, alphaTex, Material::Blend::Auto, true},
        {0.5f, nullptr, Material::Blend::Opaque, false}, {1.0f, nullptr, Material::Blend::Transparent, true},
    };
    for (const auto& c : cases) {
        Material m;
        m.color.w = c.alpha;
        m.mainTexture = c.tex;
        m.blend = c.blend;
        EXPECT_EQ(m.transparent(), c.transparent) << c.alpha << " " << (c.tex ? c.tex->name : "-");
    }
}

TEST(Material, OnlyTheMainTexturePropertyExists) {
    Material m;
    m.setTextureOffset("_BumpMap", {3, 3});
    m.setTextureScale("_BumpMap", {3, 3});
    EXPECT_EQ(m.mainTextureOffset, Vec2(0, 0));
    // Reads the default scale of 1 although 3 was set: an unknown property is neither stored nor
    // redirected to the main texture.
    EXPECT_EQ(m.textureScale("_BumpMap"), Vec2(1, 1));
    m.setTextureScale("_MainTex", {2, 1});
    EXPECT_EQ(m.mainTextureScale, Vec2(2, 1));
}

} // namespace
