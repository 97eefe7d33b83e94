#include "platform/backend/gles/texture_detail.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;
using platform::gles::finestLevelShown;
using platform::gles::meshTexelsPerPixel;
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

TEST(TextureDetail, MeshSpanFromItsSizeOnScreen) {
    // A 1280 x 720 screen in pixels from the centre; a quad 200 x 100 pixels showing a
    // 400 x 200 picture spans 2 texels a pixel, turned or not, and twice that when the
    // material repeats the picture twice.
    const Mat4 viewProj = glm::ortho(-640.0f, 640.0f, -360.0f, 360.0f, -10.0f, 10.0f);
    const auto quad = Mesh::quad();
    Material material;
    MeshDraw d;
    d.mesh = quad.get();
    d.material = &material;
    struct Case {
        float degrees;
        Vec2 textureScale;
        float expected;
    } cases[] = {
        {0, {1, 1}, 2.0f}, {45, {1, 1}, 2.0f}, {90, {1, 1}, 2.0f}, {0, {2, 1}, 4.0f}, {0, {1, -3}, 6.0f}};
    for (const auto& c : cases) {
        material.mainTextureScale = c.textureScale;
        d.model = glm::rotate(glm::translate(Mat4(1.0f), Vec3(100, -50, 0)), glm::radians(c.degrees),
                              Vec3(0, 0, 1)) *
                  glm::scale(Mat4(1.0f), Vec3(200, 100, 1));
        EXPECT_NEAR(meshTexelsPerPixel(d, viewProj, 1280, 720, 400, 200), c.expected, 1e-3f) << c.degrees;
    }
    // Behind the eye of a perspective view: unknown, so the full-size level.
    const Mat4 perspective = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f);
    d.model = glm::translate(Mat4(1.0f), Vec3(0, 0, 5));
    EXPECT_EQ(meshTexelsPerPixel(d, perspective, 1280, 720, 400, 200), 0.0f);
}

TEST(TextureDetail, RectSpanIsTheLargerOfItsTwoDirections) {
    EXPECT_FLOAT_EQ(rectTexelsPerPixel({256, 128}, 512, 512), 4.0f);
    EXPECT_FLOAT_EQ(rectTexelsPerPixel({1024, 256}, 512, 512), 2.0f);
    EXPECT_EQ(rectTexelsPerPixel({0, 100}, 512, 512), 0.0f);
}

} // namespace
