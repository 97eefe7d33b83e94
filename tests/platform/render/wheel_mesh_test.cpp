// The built-in cylinder as the wheel uses it: seen from in front and off to one side, as the
// game's camera sees the wheel, its own face is what shows, and its side shows the picture's
// rim colour, not a stretched copy of its face.
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using platform::Mesh;
using platform::Vec2;

TEST(WheelMesh, TheSideShowsTheRimColourAndTheFrontCapIsDrawnLast) {
    const auto m = Mesh::cylinder(24);
    ASSERT_EQ(m->indices.size() % 3, 0u);
    const size_t triangles = m->indices.size() / 3;
    // Without the depth test a transparent mesh is drawn in index order: the last 24
    // triangles must be the cap facing the camera (-z), so nothing of the back cap or the side
    // is painted over its face.
    std::set<float> lastZ;
    for (size_t t = triangles - 24; t < triangles; ++t)
        for (int k = 0; k < 3; ++k)
            lastZ.insert(m->vertices[m->indices[3 * t + k]].position.z);
    EXPECT_EQ(lastZ, std::set<float>{-0.5f});
    // Every triangle joining the two caps (the side) samples the picture on the rim's circle.
    int side = 0;
    for (size_t t = 0; t < triangles; ++t) {
        std::set<float> zs;
        for (int k = 0; k < 3; ++k)
            zs.insert(m->vertices[m->indices[3 * t + k]].position.z);
        if (zs.size() < 2) continue;
        ++side;
        for (int k = 0; k < 3; ++k) {
            const Vec2 uv = m->vertices[m->indices[3 * t + k]].uv - Vec2{0.5f, 0.5f};
            EXPECT_NEAR(std::hypot(uv.x, uv.y), 0.5f * Mesh::kSideRadius, 1e-5);
        }
    }
    EXPECT_EQ(side, 48);
}

} // namespace
