// Texels per pixel: what decides whether a mesh's texture needs its mipmaps where it is drawn.
#include "platform/backend/gles/drawn_scale.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform;

TEST(DrawnScale, TexelsPerPixelOfAQuadFacingTheEyeAndNoneWhereItCannotBeTold) {
    // 60 degrees up and down on 720 pixels: at 10 units, 1.1547 units per 100 pixels.
    const View v = perspectiveView(Vec3(0, 0, 0), kIdentity, 60, 0.3f, 1000, {1280, 720});
    const Mat4 vp = v.projection * v.view;
    const auto quad = Mesh::quad();
    const float perUnit = 720 / (2 * 10 * std::tan(glm::radians(30.0f))); // pixels per unit at 10
    struct Case {
        const char* what;
        Vec3 at;
        float size, turn; // degrees about the vertical
        Vec2 uvScale, texture;
        float expected; // texels per pixel; infinity: cannot be told
    } cases[] = {
        {"its own size", {0, 0, 10}, 256 / perUnit, 0, {1, 1}, {256, 256}, 1},
        {"twice as large on screen", {3, -2, 10}, 512 / perUnit, 0, {1, 1}, {256, 256}, 0.5f},
        {"twice as far", {0, 0, 20}, 256 / perUnit, 0, {1, 1}, {256, 256}, 2},
        {"texture repeated twice across", {0, 0, 10}, 256 / perUnit, 0, {2, 1}, {256, 256}, 2},
        {"a wide texture on a square", {0, 0, 10}, 256 / perUnit, 0, {1, 1}, {1024, 256}, 4},
        {"seen at a slant", {0, 0, 10}, 256 / perUnit, 30, {1, 1}, {256, 256}, INFINITY},
        {"behind the eye", {0, 0, -10}, 256 / perUnit, 0, {1, 1}, {256, 256}, INFINITY},
    };
    for (const Case& c : cases) {
        Material m;
        m.mainTextureScale = c.uvScale;
        MeshDraw d;
        d.mesh = quad.get();
        d.material = &m;
        d.model = glm::scale(
            glm::rotate(glm::translate(Mat4(1.0f), c.at), glm::radians(c.turn), Vec3(0, 1, 0)), Vec3(c.size));
        const float got = gles::texelsPerPixel(d, vp, v.screenSize, c.texture);
        if (std::isinf(c.expected))
            EXPECT_TRUE(std::isinf(got)) << c.what << ": " << got;
        else
            EXPECT_NEAR(got, c.expected, c.expected * 1e-3f) << c.what;
    }
}

} // namespace
