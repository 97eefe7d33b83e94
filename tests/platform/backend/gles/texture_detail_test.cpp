#include "platform/backend/gles/texture_detail.h"

#include "platform/backend/gles/drawn_scale.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace platform;
using platform::gles::finestLevelShown;
using platform::gles::rectTexelsPerPixel;

namespace {

TEST(TextureDetail, FinestLevelIsNeverCoarserThanTheOneGlReads) {
    // GL reads level floor(log2(texels per pixel) + 0.5), level 0 up to 0.5: the answer is
    // that level or a finer one, and the full-size level wherever a pixel spans a texel or more.
    struct Case {
        float texelsPerPixel;
        int level;
    } cases[] = {
        {0.25f, 0},
        {1.0f, 0},
        {1.5f, 0},
        {1.9f, 1},
        {3.0f, 1},
        {4.0f, 2},
        {8.5f, 3},
        {0.0f, 0},
        {-2.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(finestLevelShown(c.texelsPerPixel), c.level) << c.texelsPerPixel;
        if (c.texelsPerPixel > 0 && std::isfinite(c.texelsPerPixel)) {
            const int glLevel = std::max(0, int(std::floor(std::log2(c.texelsPerPixel) + 0.5f)));
            EXPECT_LE(finestLevelShown(c.texelsPerPixel), glLevel) << c.texelsPerPixel;
        }
    }
}

TEST(TextureDetail, AnUprightPictureKeepsOnlyTheLevelGlReads) {
    // Drawn upright, GL's level of detail is the texel step itself: the level it reads is the
    // finest kept, but within a sixteenth of a level of the rounding (2^(k + 1/2 + 1/16)).
    struct Case {
        float texelsPerPixel;
        int level;
    } cases[] = {
        {1.0f, 0}, {1.45f, 0}, {1.5f, 1}, {1.664f, 1}, // a 2048-texel layer 1230 pixels wide
        {2.9f, 1}, {3.0f, 2},  {5.5f, 2}, {6.0f, 3},   {0.0f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(finestLevelShown(c.texelsPerPixel, true), c.level) << c.texelsPerPixel;
        if (c.texelsPerPixel > 0) {
            const int glLevel = std::max(0, int(std::floor(std::log2(c.texelsPerPixel) + 0.5f)));
            EXPECT_LE(finestLevelShown(c.texelsPerPixel, true), glLevel) << c.texelsPerPixel;
        }
    }
    // An interface image is always upright.
    auto picture = Texture::fromPixels("p", 2048, 512, std::vector<std::uint8_t>(2048 * 512 * 4, 255));
    const gles::TextureLimits limits{.npot = true, .maxSize = 4096};
    EXPECT_EQ(gles::finestLevelOfRect(*picture, {1230, 308}, limits), 1);
    EXPECT_EQ(gles::finestLevelOfRect(*picture, {1440, 360}, limits), 0);
}

// A quad and a disk seen by a 60-degree camera on a 1280 x 720 screen, drawn one at a time.
struct MeshOnScreen : ::testing::Test {
    const View v = perspectiveView(Vec3(0, 0, 0), kIdentity, 60, 0.3f, 1000, {1280, 720});
    const Mat4 vp = v.projection * v.view;
    const std::shared_ptr<Mesh> quad = Mesh::quad();
    const std::shared_ptr<Mesh> disk = Mesh::cylinder();
    Material material;
    MeshDraw d;
    void SetUp() override { d.material = &material; }
};

TEST_F(MeshOnScreen, UprightOnlyWhereTheTexturesAxesFollowTheScreens) {
    struct Case {
        const char* what;
        const Mesh* mesh;
        float turn; // degrees about the line of sight
        float tilt; // degrees about the screen's vertical
        bool upright;
    } cases[] = {
        {"a quad facing the eye", quad.get(), 0, 0, true},
        {"turned a quarter", quad.get(), 90, 0, true},
        {"turned", quad.get(), 37, 0, false},
        {"at a slant", quad.get(), 0, 30, false},
        {"a disk", disk.get(), 0, 0, false},
    };
    for (const Case& c : cases) {
        d.mesh = c.mesh;
        Mat4 m = glm::translate(Mat4(1.0f), Vec3(0, 0, 10));
        m = glm::rotate(m, glm::radians(c.turn), Vec3(0, 0, 1));
        m = glm::rotate(m, glm::radians(c.tilt), Vec3(0, 1, 0));
        d.model = glm::scale(m, Vec3(3, 2, 1));
        EXPECT_EQ(gles::drawnUpright(d, vp, v.screenSize, {512, 256}), c.upright) << c.what;
    }
    d.mesh = quad.get();
    d.model = glm::translate(Mat4(1.0f), Vec3(0, 0, -10));
    EXPECT_FALSE(gles::drawnUpright(d, vp, v.screenSize, {512, 512})) << "behind the eye";
}

TEST_F(MeshOnScreen, FewestTexelsOfAMeshFromItsTrianglesFacingTheEye) {
    // 60 degrees up and down on 720 pixels; a picture 512 texels across drawn 256 pixels wide
    // spans 2 texels a pixel, turned about the line of sight or not. A disk's caps lie at two
    // distances from the eye and its rim is seen edge-on: the nearer cap answers, where the
    // measure for mipmapping as a whole cannot be told.
    const float perUnit = 720 / (2 * 10 * std::tan(glm::radians(30.0f))); // pixels per unit at 10
    struct Case {
        const char* what;
        const Mesh* mesh;
        float turn; // degrees about the line of sight
        float depth;
        float expected;
    } cases[] = {
        {"a quad", quad.get(), 0, 1, 2},
        {"a quad turned", quad.get(), 37, 1, 2},
        {"a thin disk", disk.get(), 0, 0.01f, 2 * (10 - 0.005f * 256 / perUnit) / 10},
        {"a thick disk", disk.get(), 0, 2, 2 * (10 - 256 / perUnit) / 10}, // its near cap, nearer and larger
    };
    for (const Case& c : cases) {
        d.mesh = c.mesh;
        const float size = 256 / perUnit;
        d.model = glm::scale(
            glm::rotate(glm::translate(Mat4(1.0f), Vec3(0, 0, 10)), glm::radians(c.turn), Vec3(0, 0, 1)),
            Vec3(size, size, size * c.depth));
        EXPECT_NEAR(gles::fewestTexelsPerPixel(d, vp, v.screenSize, {512, 512}), c.expected,
                    c.expected * 2e-3f)
            << c.what;
    }
    d.mesh = quad.get();
    d.model = glm::translate(Mat4(1.0f), Vec3(0, 0, -10));
    EXPECT_EQ(gles::fewestTexelsPerPixel(d, vp, v.screenSize, {512, 512}), 0.0f) << "behind the eye";
}

TEST(TextureDetail, MipmapsAreNeededWhereTheUploadedLevelIsDrawnSmallerThanItsSize) {
    // A picture 512 texels across drawn 256 pixels wide: its full-size level spans two texels a
    // pixel and needs its mipmaps; from level 1 up, one texel a pixel needs none.
    const View v = perspectiveView(Vec3(0, 0, 0), kIdentity, 60, 0.3f, 1000, {1280, 720});
    const Mat4 vp = v.projection * v.view;
    const float size = 256 / (720 / (2 * 10 * std::tan(glm::radians(30.0f))));
    const auto quad = Mesh::quad();
    auto picture = Texture::fromPixels("p", 512, 512, std::vector<std::uint8_t>(512 * 512 * 4, 255));
    Material material;
    material.mainTexture = picture;
    MeshDraw d;
    d.material = &material;
    d.mesh = quad.get();
    d.model = glm::scale(glm::translate(Mat4(1.0f), Vec3(0, 0, 10)), Vec3(size, size, 1));
    const gles::TextureLimits limits{.npot = true, .maxSize = 4096};
    EXPECT_TRUE(gles::meshNeedsMipmaps(d, vp, v.screenSize, limits, 0));
    EXPECT_FALSE(gles::meshNeedsMipmaps(d, vp, v.screenSize, limits, 1));
    material.mainTexture = nullptr;
    EXPECT_FALSE(gles::meshNeedsMipmaps(d, vp, v.screenSize, limits, 0)) << "no texture";
}

TEST(TextureDetail, RectSpanIsTheLargerOfItsTwoDirections) {
    EXPECT_FLOAT_EQ(rectTexelsPerPixel({256, 128}, 512, 512), 4.0f);
    EXPECT_FLOAT_EQ(rectTexelsPerPixel({1024, 256}, 512, 512), 2.0f);
    EXPECT_EQ(rectTexelsPerPixel({0, 100}, 512, 512), 0.0f);
}

} // namespace
