/*
 * Checks the camera's mapping between screen points, world points and rays, its matrices, and how
 * the main camera is chosen. The fixture's world supplies the screen size through its input, and
 * the camera supplies the pose and the lens settings. No test begins or steps the world, so each
 * answer has to follow from the values as they are at the call.
 */
#include "platform/render/camera.h"

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

struct CameraTest : ::testing::Test {
    void SetUp() override {
        world.input().setScreenSize(1280, 720);
        GameObject& o = world.createObject("Main Camera");
        o.setTag("MainCamera");
        o.transform().setPosition({1, 2, -10});
        // Turned about all three axes, so that a swapped axis or a wrong rotation order is not
        // hidden by a zero angle.
        o.transform().setEulerAngles({10, 20, 5});
        cam = &o.addComponent<Camera>();
    }
    World world;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ScreenToRayToScreenRoundTrip) {
    // The centre, the corners and points between them, then one outside the screen: points are not
    // clamped to the screen's edges.
    const Vec2 points[] = {{640, 360}, {0, 0}, {1280, 720}, {100, 650}, {1200, 30}, {-200, 900}};
    for (const Vec2& p : points) {
        const Ray r = cam->screenPointToRay(p);
        EXPECT_NEAR(length(r.direction), 1, 1e-5);
        for (float d : {0.0f, 1.0f, 25.0f, 400.0f}) {
            const Vec3 s = cam->worldToScreenPoint(r.point(d));
            EXPECT_NEAR(s.x, p.x, 0.05f) << p.x << "," << p.y << " at " << d;
            EXPECT_NEAR(s.y, p.y, 0.05f) << p.x << "," << p.y << " at " << d;
        }
    }
}

TEST_F(CameraTest, CentreRayLooksForwardFromTheNearPlane) {
    const Ray r = cam->screenPointToRay({640, 360});
    const Vec3 fwd = cam->transform().forward();
    EXPECT_NEAR(length(r.direction - fwd), 0, 1e-5);
    // The ray begins on the near plane, not at the camera's position, so hit distances are counted
    // from there.
    EXPECT_NEAR(length(r.origin - (cam->transform().position() + fwd * cam->nearClipPlane)), 0, 1e-4);
}

TEST_F(CameraTest, WorldToScreenUsesFieldOfViewAspectAndDepth) {
    cam->transform().setPosition({0, 0, 0});
    // Undoes the tilted pose of the fixture: the camera now looks along world z, and depth is
    // simply z.
    cam->transform().setRotation(kIdentity);
    cam->fieldOfView = 90; // tan(45) = 1: at depth 10 the top edge is y 10
    Vec3 s = cam->worldToScreenPoint({0, 10, 10});
    EXPECT_NEAR(s.x, 640, 1e-3);
    // Screen y counts upwards, so the top edge is 720 and not 0. The z of the result is the depth
    // in world units.
    EXPECT_NEAR(s.y, 720, 1e-2);
    EXPECT_NEAR(s.z, 10, 1e-5);
    s = cam->worldToScreenPoint({10 * 1280.0f / 720, 0, 10}); // the right edge, by the aspect
    EXPECT_NEAR(s.x, 1280, 1e-2);
    // The field of view is vertical, so a square screen narrows the view sideways: x 10 at depth
    // 10 is now on the right edge.
    world.input().setScreenSize(1000, 1000);
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
    EXPECT_NEAR(cam->worldToScreenPoint({10, 0, 10}).x, 1000, 1e-2);
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -3}).z, 0); // behind the camera
    // At depth 0 the perspective division has no divisor, so the test asks only for finite
    // numbers, not for a certain place.
    s = cam->worldToScreenPoint({4, 4, 0});              // in the camera's own plane
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST_F(CameraTest, ProjectionGivesGlClipDepth) {
    cam->transform().setPosition({0, 0, 0});
    cam->transform().setRotation(kIdentity);
    const Mat4 pv = cam->projectionMatrix() * cam->viewMatrix();
    Vec4 n = pv * Vec4(0, 0, cam->nearClipPlane, 1);
    Vec4 f = pv * Vec4(0, 0, cam->farClipPlane, 1);
    // Depth is read after dividing by w and runs from -1 at the near plane to 1 at the far plane;
    // a range of 0 to 1 would fail here.
    EXPECT_NEAR(n.z / n.w, -1, 1e-4);
    EXPECT_NEAR(f.z / f.w, 1, 1e-4);
}

TEST_F(CameraTest, BadSettingsStillGiveFiniteMatrices) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An undefined angle, a near plane at the eye and a far plane behind it, all at once.
    cam->fieldOfView = nan;
    cam->nearClipPlane = 0;
    cam->farClipPlane = -4;
    const Mat4 p = cam->projectionMatrix();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(isFinite(Vec3(p[i])) && std::isfinite(p[i][3]));
    // A point that is not finite gives a ray with a zero direction, which the raycast treats as a
    // miss, so callers need no check of their own.
    const Ray r = cam->screenPointToRay({nan, 3});
    EXPECT_EQ(r.direction, Vec3(0, 0, 0));
    world.createObject("box").addComponent<BoxCollider>();
    RaycastHit hit;
    EXPECT_FALSE(world.physics().raycast(r, 100, hit));
}

TEST_F(CameraTest, PointerRayHitsWhatIsDrawnUnderIt) {
    GameObject& ticket = world.createObject("lappuRed");
    ticket.transform().setPosition({3, 1, 5});
    ticket.addComponent<BoxCollider>().size = {1, 1, 0.1f};
    // Projects the box's centre and sends a ray back through that pixel, so drawing and picking
    // have to agree. The depth in s.z is not needed for the ray.
    const Vec3 s = cam->worldToScreenPoint({3, 1, 5});
    RaycastHit hit;
    ASSERT_TRUE(world.physics().raycast(cam->screenPointToRay({s.x, s.y}), 100, hit));
    EXPECT_EQ(hit.gameObject, &ticket);
}

TEST(CameraMain, PrefersTheTaggedEnabledCameraOnAnActiveObject) {
    World world;
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera& plain = world.createObject("plain").addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), &plain);
    GameObject& tagged = world.createObject("Main Camera");
    tagged.setTag("MainCamera");
    // The tagged camera is created second, so it wins by its tag and not by scene order.
    Camera& main = tagged.addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), &main);
    main.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &plain);
    main.setEnabled(true);
    tagged.setActive(false);
    EXPECT_EQ(Camera::main(world), &plain);
    plain.setEnabled(false);
    // The tagged camera is enabled here but its object is inactive, and the plain one is disabled,
    // so none is left.
    EXPECT_EQ(Camera::main(world), nullptr);
    // The answer is remembered: a tag, an activation and a removal must each show at once.
    plain.setEnabled(true);
    tagged.setActive(true);
    EXPECT_EQ(Camera::main(world), &main);
    tagged.setTag("Untagged");
    EXPECT_EQ(Camera::main(world), &plain);
    tagged.setTag("MainCamera");
    EXPECT_EQ(Camera::main(world), &main);
    // A remembered pointer to the removed camera must be dropped here; the reference main is not
    // used after this line.
    tagged.removeComponent(main);
    EXPECT_EQ(Camera::main(world), &plain);
}

} // namespace
