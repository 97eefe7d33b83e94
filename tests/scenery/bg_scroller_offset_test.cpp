// The texture offset scroller: the offset follows the clock on the shared material.
#include "scenery_world.h"

#include "platform/render/mesh_renderer.h"
#include "scenery/bgScrollerOffset.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads the offset straight from the material that the test shares with the renderer. Its x is the
// clock times scrollSpeed, wrapped into 0 to 1, whatever x was at the start; y keeps its value.
TEST(OffsetScroller, TheOffsetFollowsTheClockAndComesBackWhenDisabled) {
    SceneryWorld w;
    auto material = std::make_shared<platform::Material>();
    material->mainTextureOffset = {0.7f, 0.3f};
    auto& a = w.object("sky", {0, 0, 0});
    a.addComponent<platform::MeshRenderer>().setSharedMaterial(material);
    auto& scroller = a.addComponent<bgScrollerOffset>();
    scroller.scrollSpeed = 0.5f;
    w.begin();
    w.run(0.5, 0.25f);
    EXPECT_FLOAT_EQ(material->mainTextureOffset.x, 0.25f);
    EXPECT_FLOAT_EQ(material->mainTextureOffset.y, 0.3f);
    // The clock reaches 2.0, and 2.0 * 0.5 = 1 wraps to 0.
    w.run(1.5, 0.25f);
    EXPECT_FLOAT_EQ(material->mainTextureOffset.x, 0);

    scroller.scrollSpeed = -0.5f;
    w.run(0.5, 0.25f); // clock 2.5: -1.25 -> 0.75
    EXPECT_FLOAT_EQ(material->mainTextureOffset.x, 0.75f);

    // Disabling puts back the starting offset, so the shared material does not keep the scrolled
    // one.
    scroller.setEnabled(false);
    EXPECT_EQ(material->mainTextureOffset, (platform::Vec2{0.7f, 0.3f}));
}

// Passes if the frames run without a crash.
TEST(OffsetScroller, AnObjectWithoutARendererDoesNothing) {
    SceneryWorld w;
    w.object("sky", {0, 0, 0}).addComponent<bgScrollerOffset>().scrollSpeed = 1;
    w.begin();
    w.run(1);
    SUCCEED();
}

} // namespace
