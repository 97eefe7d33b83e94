/*
 * Checks which collider a ray reports, and at what distance, for boxes, spheres and cylinders. One
 * group puts three boxes in a row and changes one thing at a time, with hitName reducing each
 * raycast to the name of the object it met. The other group places single shapes and compares the
 * reported distance with one worked out by hand. No test steps the world, so a change to a
 * component, a parent or a transform has to show in the very next raycast.
 */
#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

// Runs along the z axis through the centres of all three boxes, so what it reports depends only on
// which of them count.
const Ray kForward{{0, 0, -10}, {0, 0, 1}};

// The collider keeps its default size, the unit cube that the distances in these tests rest on.
// The object belongs to the world, so the returned reference is good only while that world lives.
BoxCollider& boxAt(World& w, const char* name, Vec3 pos) {
    GameObject& o = w.createObject(name);
    o.transform().setPosition(pos);
    return o.addComponent<BoxCollider>();
}

class Raycast : public ::testing::Test {
  protected:
    // Three unit boxes on the z axis; the ray from z -10 meets their faces at 4.5, 9.5, 14.5.
    void SetUp() override {
        near_ = &boxAt(world, "near", {0, 0, -5});
        mid_ = &boxAt(world, "mid", {0, 0, 0});
        far_ = &boxAt(world, "far", {0, 0, 5});
        world.begin();
    }
    // A miss gives "none", so no object in these scenes may bear that name. Triggers are left out
    // unless the caller asks for them.
    const char* hitName(const Ray& r, float maxDistance = 100, TriggerHits t = TriggerHits::Ignore) {
        RaycastHit hit;
        if (!world.physics().raycast(r, maxDistance, hit, t)) return "none";
        return hit.gameObject->name().c_str();
    }
    World world;
    BoxCollider* near_ = nullptr;
    BoxCollider* mid_ = nullptr;
    BoxCollider* far_ = nullptr;
};

TEST_F(Raycast, ReportsTheNearestHitWithItsPointAndDistance) {
    RaycastHit hit;
    // With a direction of length 2 the distance must still be in world units: from z -10 to the
    // face at -5.5 is 4.5. Counted in steps of the direction it would be 2.25.
    ASSERT_TRUE(world.physics().raycast({{0, 0.2f, -10}, {0, 0, 2}}, 100, hit)); // direction need not be unit
    EXPECT_EQ(hit.collider, near_);
    EXPECT_EQ(hit.gameObject, &near_->gameObject());
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_NEAR(hit.point.z, -5.5f, 1e-5);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-5);
    // From the other side the far box is nearest.
    EXPECT_STREQ(hitName({{0, 0, 10}, {0, 0, -1}}), "far");
}

TEST_F(Raycast, MaximumDistanceIsInclusive) {
    // The near face is at exactly 4.5, so 4.4 stops short of it and 4.5 just reaches it. Infinity
    // is a valid limit, unlike the NaN and the negative one in BadRaysHitNothing.
    EXPECT_STREQ(hitName(kForward, 4.4f), "none");
    EXPECT_STREQ(hitName(kForward, 4.5f), "near");
    EXPECT_STREQ(hitName(kForward, std::numeric_limits<float>::infinity()), "near");
}

TEST_F(Raycast, DisabledInactiveAndTriggerCollidersAreSkipped) {
    // The near box stays disabled until the last check, which leaves the middle box as the first
    // candidate while its own state is varied.
    near_->setEnabled(false);
    EXPECT_STREQ(hitName(kForward), "mid");
    GameObject& parent = world.createObject("holder");
    mid_->gameObject().setParent(&parent);
    parent.setActive(false); // inactive through its parent
    EXPECT_STREQ(hitName(kForward), "far");
    parent.setActive(true);
    // The middle box is active again here, so only the trigger flag can make the ray go on to the
    // far one.
    mid_->isTrigger = true;
    EXPECT_STREQ(hitName(kForward), "far");
    EXPECT_STREQ(hitName(kForward, 100, TriggerHits::Include), "mid");
    near_->setEnabled(true);
    EXPECT_STREQ(hitName(kForward, 100, TriggerHits::Include), "near");
}

TEST_F(Raycast, ARayStartingInsideAColliderPassesThroughIt) {
    // The ray starts at the centre of the near box. Its way out through the face at z -4.5 is not
    // a hit, so the next box is reported.
    EXPECT_STREQ(hitName({{0, 0, -5}, {0, 0, 1}}), "mid");
}

TEST_F(Raycast, EqualDistancesGoToTheFirstInSceneOrder) {
    // Both boxes have their face at 4.5. The twin is created later, so a search that let an equal
    // distance replace the best hit would name it instead.
    boxAt(world, "twin", {0, 0, -5});
    EXPECT_STREQ(hitName(kForward), "near");
}

TEST_F(Raycast, BadRaysHitNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In turn: no direction at all, a NaN in the direction and a NaN in the origin.
    const Ray bad[] = {{{0, 0, -10}, {0, 0, 0}}, {{0, 0, -10}, {nan, 0, 1}}, {{nan, 0, -10}, {0, 0, 1}}};
    for (const Ray& r : bad)
        EXPECT_STREQ(hitName(r), "none");
    EXPECT_STREQ(hitName(kForward, -1), "none");
    // Every ordered comparison with NaN is false, so a test that only rejects distances greater
    // than the limit would let all hits through.
    EXPECT_STREQ(hitName(kForward, nan), "none");
    near_->transform().setLocalScale({0, 0, 0}); // a collapsed object is not hit, and nothing breaks
    EXPECT_STREQ(hitName(kForward), "mid");
}

// Each shape in a rotated and scaled object; the expected distance of -1 means a miss.
TEST(RaycastShapes, FollowTheirObjectsTransform) {
    enum class Shape { Box, Sphere, Cylinder };
    struct Case {
        const char* what;
        Shape shape;
        Vec3 euler;
        Vec3 scale;
        Ray ray;
        float distance;
    };
    // The wheel: a disk of radius 0.5 and height 0.1 scaled by 6 across, so radius 3 in the world.
    const float edge = 10 - std::sqrt(9 - 2.9f * 2.9f);
    // Face on, the wheel's half thickness of 0.05 gives 10 - 0.05 = 9.95. The point (2.2, 2.2)
    // lies 3.11 from the axis, outside the rim but inside the square around it. The ray from (14,
    // -10) follows x + y = 4 and passes the centre at 2.83; its closest point (2, 2) is 12 *
    // sqrt(2) along, and the half chord sqrt(9 - 8) = 1 comes off that. The turned box has its
    // edge at 0.707, so 0.72 misses.
    const Case cases[] = {
        {"wheel face on", Shape::Cylinder, {0, 0, 0}, {6, 6, 1}, {{1, 2, -10}, {0, 0, 1}}, 9.95f},
        {"wheel face on, beyond the rim",
         Shape::Cylinder,
         {0, 0, 0},
         {6, 6, 1},
         {{2.2f, 2.2f, -10}, {0, 0, 1}},
         -1},
        {"wheel turned about z keeps its face",
         Shape::Cylinder,
         {0, 0, 37},
         {6, 6, 1},
         {{1, 2, -10}, {0, 0, 1}},
         9.95f},
        {"wheel edge on, inside the rim",
         Shape::Cylinder,
         {0, 90, 0},
         {6, 6, 1},
         {{0, 2.9f, -10}, {0, 0, 1}},
         edge},
        {"wheel edge on, past the rim",
         Shape::Cylinder,
         {0, 90, 0},
         {6, 6, 1},
         {{0, 3.1f, -10}, {0, 0, 1}},
         -1},
        {"wheel edge on, within its thickness",
         Shape::Cylinder,
         {0, 90, 0},
         {6, 6, 1},
         {{0.04f, 0, -10}, {0, 0, 1}},
         7},
        {"wheel edge on, beside its thickness",
         Shape::Cylinder,
         {0, 90, 0},
         {6, 6, 1},
         {{0.06f, 0, -10}, {0, 0, 1}},
         -1},
        // In the disk's own plane, past the corner of its square bounds: the rim decides.
        {"wheel across its plane, cutting the rim",
         Shape::Cylinder,
         {0, 0, 0},
         {6, 6, 1},
         {{14, -10, 0}, {-1, 1, 0}},
         12 * std::sqrt(2.0f) - 1},
        {"wheel across its plane, past the rim",
         Shape::Cylinder,
         {0, 0, 0},
         {6, 6, 1},
         {{14.4f, -10, 0}, {-1, 1, 0}},
         -1},
        {"wheel along its axis", Shape::Cylinder, {0, 0, 0}, {6, 6, 1}, {{0, 0, 10}, {0, 0, -1}}, 9.95f},
        {"stretched sphere",
         Shape::Sphere,
         {0, 0, 0},
         {1, 4, 1},
         {{0, 1.9f, -10}, {0, 0, 1}},
         10 - 0.5f * std::sqrt(1 - (1.9f / 2) * (1.9f / 2))},
        {"stretched sphere, above", Shape::Sphere, {0, 0, 0}, {1, 4, 1}, {{0, 2.1f, -10}, {0, 0, 1}}, -1},
        {"box turned 45 about y",
         Shape::Box,
         {0, 45, 0},
         {1, 1, 1},
         {{0, 0, -10}, {0, 0, 1}},
         10 - std::sqrt(0.5f)},
        {"box turned 45 about y, past its corner",
         Shape::Box,
         {0, 45, 0},
         {1, 1, 1},
         {{0.72f, 0, -10}, {0, 0, 1}},
         -1},
        {"box scaled by its parent", Shape::Box, {0, 0, 0}, {1, 1, 4}, {{0, 0, -10}, {0, 0, 1}}, 8},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps earlier shapes out of the ray's way.
        World world;
        GameObject& o = world.createObject("shape");
        o.transform().setEulerAngles(c.euler);
        o.transform().setLocalScale(c.scale);
        // The colliders keep their default sizes, and the expected distances depend on them:
        // changing a default means working the table out again.
        switch (c.shape) {
        case Shape::Box:
            o.addComponent<BoxCollider>();
            break;
        case Shape::Sphere:
            o.addComponent<SphereCollider>();
            break;
        case Shape::Cylinder:
            o.addComponent<CylinderCollider>();
            break;
        }
        RaycastHit hit;
        const bool got = world.physics().raycast(c.ray, 100, hit);
        if (c.distance < 0) {
            EXPECT_FALSE(got) << c.what;
        } else {
            // A failure here leaves the whole test, so the cases after it do not run.
            ASSERT_TRUE(got) << c.what;
            EXPECT_NEAR(hit.distance, c.distance, 1e-4) << c.what;
        }
    }
}

TEST(RaycastShapes, CentersAreLocalAndScaled) {
    World world;
    GameObject& o = world.createObject("ticket");
    o.transform().setPosition({10, 0, 0});
    o.transform().setLocalScale({2, 2, 2});
    auto& s = o.addComponent<SphereCollider>();
    s.center = {0, 1, 0}; // world (10, 2, 0), radius 1
    s.radius = 0.5f;
    RaycastHit hit;
    // The scaled radius of 1 puts the front of the sphere at z -1, 9 from the origin of the ray.
    ASSERT_TRUE(world.physics().raycast({{10, 2, -10}, {0, 0, 1}}, 100, hit));
    EXPECT_NEAR(hit.distance, 9, 1e-5);
    // At y 0.5 the ray passes 1.5 below the centre. Had the centre not been scaled, it would be at
    // y 1 and the ray would hit.
    EXPECT_FALSE(world.physics().raycast({{10, 0.5f, -10}, {0, 0, 1}}, 100, hit));
}

} // namespace
