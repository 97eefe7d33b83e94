// What the renderer may leave out: meshes wholly off screen, and the depth test where the
// draw order alone gives the picture.
#include "platform/backend/gles/mesh_visibility.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using namespace platform;

// A camera at the origin looking along +z, 60 degrees, near 0.3, far 1000, on 1280 x 720.
View testView() {
    return perspectiveView(Vec3(0, 0, 0), kIdentity, 60, 0.3f, 1000, {1280, 720});
}

const Material kMaterial{};

MeshDraw quadAt(const Vec3& position, float size = 1) {
    static const auto quad = Mesh::quad();
    MeshDraw d;
    d.mesh = quad.get();
    d.material = &kMaterial;
    d.model = glm::scale(glm::translate(Mat4(1.0f), position), Vec3(size));
    return d;
}

TEST(MeshVisibility, OnlyAMeshWhollyBeyondOneSideOfTheViewIsLeftOut) {
    const View v = testView();
    const Mat4 vp = v.projection * v.view;
    struct Case {
        const char* what;
        Vec3 at;
        bool shows;
    } cases[] = {
        {"in the middle", {0, 0, 10}, true},
        {"across the left edge", {-10.0f, 0, 10}, true},
        {"far left", {-40, 0, 10}, false},
        {"far above", {0, 40, 10}, false},
        {"behind the eye", {0, 0, -5}, false},
        {"beyond the far plane", {0, 0, 2000}, false},
        {"across the near plane", {0, 0, 0.3f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gles::meshMayShow(quadAt(c.at), vp), c.shows) << c.what;
}

TEST(MeshVisibility, TheDepthTestGoesOnlyWhereEverythingLiesInFrontOfTheOpaqueBeforeIt) {
    DrawList list;
    list.view = testView();
    EXPECT_TRUE(gles::drawOrderSuffices(list)) << "nothing drawn";

    list.opaque = {quadAt({0, 0, 100}, 50)}; // a far backdrop
    list.transparentMeshes = {quadAt({0, 0, 50}), quadAt({0, 0, 20})};
    list.transparent = {{0, nullptr, 50, 0}, {1, nullptr, 20, 0}};
    EXPECT_TRUE(gles::drawOrderSuffices(list)) << "layers in front of the backdrop";

    list.transparentMeshes[0] = quadAt({0, 0, 150});
    EXPECT_FALSE(gles::drawOrderSuffices(list)) << "a layer behind the backdrop is hidden by the test";

    list.transparentMeshes[0] = quadAt({0, 0, 100});
    EXPECT_FALSE(gles::drawOrderSuffices(list)) << "a layer at the backdrop's depth";

    list.transparentMeshes[0] = quadAt({0, 0, 50});
    list.opaque.push_back(quadAt({0, 0, 200}, 50)); // opaque drawn after a nearer opaque one
    EXPECT_FALSE(gles::drawOrderSuffices(list));
}

} // namespace
