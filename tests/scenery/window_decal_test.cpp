// The train window's slide and shake, and the decals' drift and turn.
#include "scenery_world.h"

#include "scenery/MovingDecal.h"
#include "scenery/MovingWindow.h"

#include <gtest/gtest.h>

#include <cmath>

struct movingWindowProbe {
    static platform::Vec3 target(const MovingWindow& w) { return w.target; }
};
struct movingDecalProbe {
    static platform::Vec3 target(const MovingDecal& d) { return d.target; }
    static void setTarget(MovingDecal& d, platform::Vec3 t) { d.target = t; }
};

namespace {

TEST(Window, ShakesWithinItsReachAndSettlesExactlyWhereItIsShown) {
    SceneryWorld w;
    auto& obj = w.object("junaikkuna", {0, 0, 0});
    // The window hangs on the camera, so the checks read its local position: z = 0.5 is shown, z =
    // 0 is hidden.
    obj.setParent(w.camera);
    obj.transform().setLocalPosition({0, 0, 0.5f});
    auto& window = obj.addComponent<MovingWindow>();
    w.begin();
    w.run(0.2);
    window.shake = true;
    for (int i = 0; i < 300; ++i) {
        w.frame();
        const platform::Vec3 p = obj.transform().localPosition();
        EXPECT_LE(std::abs(p.x), 0.015f);
        EXPECT_LE(std::abs(p.y), 0.015f);
        EXPECT_EQ(p.z, 0.5f);
    }
    // Guards the loop above, which a window that never moved would pass as well.
    EXPECT_NE(obj.transform().localPosition(), (platform::Vec3{0, 0, 0.5f})) << "it moved";
    window.stopWindowShake();
    EXPECT_FALSE(window.shake);
    // The shake leaves x and y off centre; this gives the window time to come back, and the
    // compare is exact, so it must land on the shown place and not merely near it.
    w.run(1.5);
    EXPECT_EQ(obj.transform().localPosition(), (platform::Vec3{0, 0, 0.5f}));
    window.hideWindow();
    w.run(1.5);
    EXPECT_EQ(obj.transform().localPosition(), (platform::Vec3{0, 0, 0}));
}

TEST(Window, AShakeWhileHiddenPullsItTwoPercentAFrame) {
    SceneryWorld w;
    auto& obj = w.object("junaikkuna", {0, 0, 0});
    auto& window = obj.addComponent<MovingWindow>();
    w.begin();
    w.run(0.2);
    window.startWindowShake();
    w.frame();
    EXPECT_NEAR(obj.transform().localPosition().z, 0.01f, 1e-6);
    w.frame();
    EXPECT_NEAR(obj.transform().localPosition().z, 0.01f + 0.02f * 0.49f, 1e-6);
}

TEST(Decal, DriftsWithinItsReachOfTheStartAndFacesItsWay) {
    SceneryWorld w;
    auto& obj = w.object("decal", {2, 1, 3});
    auto& decal = obj.addComponent<MovingDecal>();
    w.begin();
    w.frame();
    EXPECT_EQ(movingDecalProbe::target(decal), (platform::Vec3{0, 0, 0})) << "none drawn yet";
    // The target must be drawn by the first pass: the zero vector is 2 away from the start in x,
    // far past the reach of 0.3. Targets stay within 1.7 to 2.3 in x and 0.7 to 1.3 in y, with z
    // kept at 3.
    for (int i = 0; i < 60 * 20; ++i) {
        w.frame();
        const platform::Vec3 t = movingDecalProbe::target(decal);
        // ASSERT ends the test at the first bad target instead of reporting up to 1200 frames.
        ASSERT_LE(std::abs(t.x - 2), 0.3f);
        ASSERT_LE(std::abs(t.y - 1), 0.3f);
        ASSERT_EQ(t.z, 3);
    }
    // Forward along the remaining way, up towards the camera side.
    const platform::Vec3 d = movingDecalProbe::target(decal) - w.at(obj);
    const platform::Vec3 forward = obj.transform().forward();
    EXPECT_NEAR(platform::dot(forward, d / platform::length(d)), 1, 1e-4);
    EXPECT_NEAR(obj.transform().up().z, -1, 1e-4);
}

TEST(Decal, KeepsItsRotationWhereTheWayGivesNoDirection) {
    // At its target; and heading straight along the up axis (the first target, the zero vector,
    // lies straight ahead of a decal at x = y = 0).
    SceneryWorld w;
    auto& atTarget = w.object("decal", {0.5f, 0, 0});
    auto& ahead = w.object("decal 1", {0, 0, 4});
    const platform::Quat turned = platform::fromEuler({0, 0, 40});
    atTarget.transform().setRotation(turned);
    ahead.transform().setRotation(turned);
    auto& d1 = atTarget.addComponent<MovingDecal>();
    ahead.addComponent<MovingDecal>();
    w.begin();
    // The target is the decal's own position, so the way left has no length to divide by. The
    // other decal keeps the zero target, and its way (0, 0, -4) is parallel to the up axis, which
    // leaves its roll undefined.
    movingDecalProbe::setTarget(d1, {0.5f, 0, 0});
    w.frame(0.001f); // before the first target is drawn
    for (auto* o : {&atTarget, &ahead}) {
        const platform::Quat q = o->transform().rotation();
        // A quaternion and its negative are the same rotation, so a dot product of -1 counts as
        // unchanged too.
        EXPECT_NEAR(std::abs(glm::dot(q, turned)), 1, 1e-6) << o->name();
    }
}

} // namespace
