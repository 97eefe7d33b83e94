// The camera director: its four moves, the two follow modes with their markers, the shuffle of
// the drift targets, the close-up's effects on the conductor and the director, and the cases in
// which something it needs is missing.
#include "camera/MovingCamera.h"
#include "conductor/MovingConductor.h"
#include "flow/spinnerHandler.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Read-only access to the camera's modes, drift targets and look-at object, so that tests can see
// a mode change before it shows in the camera's movement. It stands outside the unnamed namespace,
// where it is the one type of this name that other files can refer to.
struct MovingCameraProbe {
    static bool overview(const MovingCamera& c) { return c.overview; }
    static bool menuview(const MovingCamera& c) { return c.menuview; }
    static platform::Vec3 overviewTarget(const MovingCamera& c) { return c.camOverviewTarget; }
    static platform::Vec3 menuTarget(const MovingCamera& c) { return c.camMenuTarget; }
    static platform::GameObject* lookAt(const MovingCamera& c) { return c.camTargetObj; }
};

namespace {

using platform::Vec3;

// Compares axis by axis; an `eps` of 0 asks for exact equality.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The angle in degrees between the camera's forward and the direction to a point.
float offAxis(const platform::Transform& cam, const Vec3& point) {
    const Vec3 to = point - cam.position();
    // The forward vector has length 1, so dividing by the length of `to` gives the cosine.
    // Rounding can push it just past 1, where `acos` would return NaN, hence the clamp below.
    const float c = platform::dot(cam.forward(), to) / platform::length(to);
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

// Builds a small scene by hand: camera, wheel with six areas, conductor with body, train and the
// two markers. The world has not begun when a test's body starts, so a test can first rename or
// remove objects to see how the camera copes without them.
class CameraDirector : public testing::Test {
  protected:
    CameraDirector() {
        spinnerHandler::resetStatics();
        world.log().setEcho(nullptr);
        world.log().capture(true);
        camObj.transform().setPosition({0, 0, -8});
        conductor = &conductorObj.addComponent<MovingConductor>();
        // The materials are told apart by name. The close-up shows entry 1, "two", and the body
        // starts on entry 0, "one".
        for (const char* tex : {"one", "two", "three"}) {
            auto m = std::make_shared<platform::Material>();
            m->name = tex;
            conductor->m_conductorBodyMat.push_back(m);
        }
        auto& bodyRenderer = body.addComponent<platform::MeshRenderer>();
        bodyRenderer.setMaterial(conductor->m_conductorBodyMat[0]);
        wheel.transform().setPosition({-1, 0, -1.5f});
        train.transform().setPosition({4, 1, 30});
        overviewCube.transform().setPosition({1.5f, 0.6f, -8});
        menuCube.transform().setPosition({0, 0, -8});
        for (int i = 1; i <= 6; ++i) {
            auto& area = world.createObject("Area" + std::to_string(i), &wheel);
            // Each area has its own offset from the wheel, so a move to the wrong one ends at a
            // different point. Area2 sits at (0.2, -0.4, 0) from the wheel, which is (-0.8, -0.4,
            // -1.5) in the world.
            area.transform().setLocalPosition({0.1f * float(i), -0.2f * float(i), 0});
        }
    }
    ~CameraDirector() override { spinnerHandler::resetStatics(); }

    void begin() {
        world.begin();
        frame();
    }
    void frame() { world.step(1 / 60.0f); }
    void run(double seconds) {
        const double until = world.time().time + seconds;
        // The small slack keeps rounding in the summed time from adding a frame when the clock is
        // a hair short of the end.
        while (world.time().time + 1e-6 < until)
            frame();
    }
    std::string bodyMaterial() const {
        return body.getComponent<platform::MeshRenderer>()->sharedMaterial()->name;
    }
    platform::Transform& cam() { return camObj.transform(); }

    platform::World world;
    // The order of these members matters: the world must exist and be current before objects are
    // created in it, and a parent must be declared before its children.
    platform::World::Current scope{world};
    platform::GameObject& camObj = world.createObject("Main Camera");
    MovingCamera& camera = camObj.addComponent<MovingCamera>();
    platform::GameObject& wheel = world.createObject("spinCylinder");
    spinnerHandler& director = wheel.addComponent<spinnerHandler>();
    platform::GameObject& conductorObj = world.createObject("Conductor", &camObj);
    platform::GameObject& body = world.createObject("c_body", &conductorObj);
    MovingConductor* conductor = nullptr;
    platform::GameObject& train = world.createObject("Pelmaroi");
    platform::GameObject& overviewCube = world.createObject("camOverviewCube");
    platform::GameObject& menuCube = world.createObject("camMenuviewCube");
};

TEST_F(CameraDirector, CloseUpOnTheSecondSectorRaisesDoSpecialAndShowsTheSecondBody) {
    begin();
    const Vec3 area2 = world.find("Area2")->transform().position();
    camera.moveCameraIn("collArea2");
    // Checked before any frame runs, so the material and `doSpecial` must be set by the call
    // itself and not at the end of the move.
    EXPECT_EQ(bodyMaterial(), "two");
    EXPECT_TRUE(director.doSpecial);
    run(2.0);
    // x and y come from the area but z does not: the camera stops at -5, three units ahead of its
    // start. The 2 s are longer than the 1.5 s move.
    expectNear(cam().localPosition(), {area2.x, area2.y, -5});
    expectNear(cam().localEulerAngles(), {0, 0, 0});
}

TEST_F(CameraDirector, EveryOtherSectorShowsTheSecondBodyWithoutDoSpecial) {
    begin();
    for (const char* name : {"collArea1", "collArea3", "collArea4", "collArea5", "collArea6"}) {
        SCOPED_TRACE(name);
        // Back to the first body, so that each sector has to make the change itself.
        body.getComponent<platform::MeshRenderer>()->setMaterial(conductor->m_conductorBodyMat[0]);
        camera.moveCameraIn(name);
        EXPECT_EQ(bodyMaterial(), "two");
        EXPECT_FALSE(director.doSpecial);
        run(2.0);
        const Vec3 area = world.find(std::string(MovingCamera::areaOf(name)))->transform().position();
        // The camera is not sent home between sectors, so this also shows that the goal is a fixed
        // point and not an offset from where the camera stands.
        expectNear(cam().localPosition(), {area.x, area.y, -5});
    }
}

TEST_F(CameraDirector, CloseUpHalfWayFollowsTheCubicEaseOut) {
    begin();
    const Vec3 area = world.find("Area4")->transform().position();
    camera.moveCameraIn("collArea4");
    run(0.75);
    // f is 0.875, so z should be -8 + 3 * 0.875 = -5.375. The camera still moves about 0.025 a
    // frame in z here, so the tolerance of 0.002 would catch a move that runs a frame early or
    // late.
    const float f = 1 - 0.5f * 0.5f * 0.5f; // cubic ease-out at half the 1.5 s
    expectNear(cam().localPosition(), Vec3{0, 0, -8} + (Vec3{area.x, area.y, -5} - Vec3{0, 0, -8}) * f,
               2e-3f);
}

// Nothing that needs an object the scene lacks may start, nor crash.
TEST_F(CameraDirector, AnUnknownSectorOrAMissingAreaChangesNothing) {
    begin();
    // An inactive area counts as missing, so a valid sector name can be tested without its area.
    world.find("Area3")->setActive(false);
    const size_t linesBefore = world.log().lines().size();
    // A number out of range, an empty name, the area's own name, the wrong case, and last a proper
    // sector whose area is gone.
    for (const char* name : {"collArea7", "", "Area2", "collarea2", "collArea3"}) {
        SCOPED_TRACE(name);
        camera.moveCameraIn(name);
        // Looked at right after the call: a move that started and was then cancelled would still
        // count as a failure.
        EXPECT_EQ(world.tweens().running(), 0u);
        EXPECT_EQ(bodyMaterial(), "one");
        EXPECT_FALSE(director.doSpecial);
        run(0.5);
        expectNear(cam().position(), {0, 0, -8});
    }
    // Only the missing area is worth a line; names that are no sector are none of its business.
    const std::vector<std::string> lines(world.log().lines().begin() + linesBefore,
                                         world.log().lines().end());
    EXPECT_EQ(lines, std::vector<std::string>{"missing object \"Area3\" (moveCameraIn)"});
}

TEST_F(CameraDirector, ACloseUpWithoutTheConductorsBodyStillMoves) {
    // Renamed before the world begins, so the body can't be found under its name from the start.
    body.setName("c_body_gone");
    conductor->m_conductorBodyMat.resize(1); // and too few pictures, for good measure
    begin();
    camera.moveCameraIn("collArea2");
    EXPECT_EQ(bodyMaterial(), "one");
    // The missing body costs only the change of material; `doSpecial` and the move do not depend
    // on it.
    EXPECT_TRUE(director.doSpecial);
    EXPECT_EQ(world.log().lines().back(), "missing child \"c_body\" of \"Conductor\" (setMaterial)");
    run(2.0);
    EXPECT_NEAR(cam().position().z, -5, 1e-4);
    // The name is looked up again at each close-up, so the body is found now and the next obstacle
    // shows: entry 1 of a list that holds one.
    body.setName("c_body");
    camera.moveCameraIn("collArea1");
    EXPECT_EQ(world.log().lines().back(), "missing entry 1 of 1 (setMaterial on \"c_body\")");
}

TEST_F(CameraDirector, MoveOutEndsInTheIdleModeTurningTowardTheWheel) {
    begin();
    // Gives the overview marker a goal near the camera; without a shuffle it would creep toward
    // the origin.
    camObj.sendMessage("ShuffleCamTarget");
    camera.moveCameraOut();
    // Together with the next run this brackets the switch: the idle mode must be off at 1.4 s and
    // on by 1.6 s.
    run(1.4);
    EXPECT_FALSE(MovingCameraProbe::overview(camera));
    run(0.2);
    EXPECT_TRUE(MovingCameraProbe::overview(camera));
    EXPECT_EQ(MovingCameraProbe::lookAt(camera), &wheel);
    // Measured once the mode is on, so the drop of more than a degree comes from the mode's own
    // turning and not from the move out.
    const float before = offAxis(cam(), wheel.transform().position());
    run(5.0);
    EXPECT_LT(offAxis(cam(), wheel.transform().position()), before - 1);
}

TEST_F(CameraDirector, MoveMenuReturnsToTheStartPoseThenTheMenuModeLooksAtTheTrain) {
    begin();
    // Starts from a close-up, so that the return has a real distance to cover.
    camera.moveCameraIn("collArea1");
    run(2.0);
    camera.moveCameraMenu();
    run(2.4);
    EXPECT_FALSE(MovingCameraProbe::menuview(camera));
    run(0.1); // the frame in which the position tween ends; the mode moves from the next one
    // Has to be read in this very frame, because from the next one the menu mode starts to drift
    // and the position would no longer be exact.
    expectNear(cam().position(), {0, 0, -8});
    EXPECT_NEAR(std::abs(platform::dot(cam().forward(), {0, 0, 1})), 1, 1e-6);
    EXPECT_TRUE(MovingCameraProbe::menuview(camera));
    EXPECT_EQ(MovingCameraProbe::lookAt(camera), &train);
}

TEST_F(CameraDirector, StarCloseUpGoesToTheGivenPointAndIgnoresItsRotation) {
    begin();
    // A rotation far from the expected result, so that any use of it would show. The camera ends
    // with its own roll of one degree instead.
    camera.moveCameraStar({1, 2, -6}, {45, 45, 45});
    run(2.5);
    expectNear(cam().localPosition(), {1, 2, -6});
    expectNear(cam().localEulerAngles(), {0, 0, 1});
}

TEST_F(CameraDirector, WithoutAShuffleTheOverviewMarkerCreepsToTheOrigin) {
    begin();
    camera.startIdleRotation();
    frame();
    // The overview target is still zero, and the marker covers a hundredth of its way each frame:
    // x goes from 1.5 to 1.485 and then to 1.47015.
    expectNear(overviewCube.transform().position(), Vec3{1.5f, 0.6f, -8} * 0.99f);
    frame();
    expectNear(overviewCube.transform().position(), Vec3{1.5f, 0.6f, -8} * 0.99f * 0.99f);
    // The camera covers half a percent of its way to the marker each frame.
    EXPECT_LT(platform::length(cam().position() - Vec3{0, 0, -8}), 0.02f);
}

TEST_F(CameraDirector, TheShuffleKeepsBothTargetsNearTheirCentres) {
    begin();
    // The offsets are random, so many draws are needed to give a value outside the range a chance
    // to appear.
    for (int i = 0; i < 200; ++i) {
        camObj.sendMessage("ShuffleCamTarget");
        const Vec3 ov = MovingCameraProbe::overviewTarget(camera);
        const Vec3 menu = MovingCameraProbe::menuTarget(camera);
        // The centre is x = 0.5, while the marker itself starts at 1.5, so the target is not taken
        // from the marker's position.
        ASSERT_LE(std::abs(ov.x - 0.5f), 0.3f + 1e-6f);
        ASSERT_LE(std::abs(ov.y - 0.6f), 0.3f + 1e-6f);
        ASSERT_EQ(ov.z, -8);
        ASSERT_LE(std::abs(menu.x), 0.3f + 1e-6f) << "the menu centre is the camera's start";
        ASSERT_LE(std::abs(menu.y), 0.3f + 1e-6f);
        ASSERT_EQ(menu.z, -8);
        // With each centre taken away, what is left is the random offset, which must be equal for
        // both targets.
        ASSERT_NEAR(ov.x - 0.5f, menu.x, 1e-6f) << "both take the same offsets";
        ASSERT_NEAR(ov.y - 0.6f, menu.y, 1e-6f);
    }
}

TEST_F(CameraDirector, BothModesOnTurnTowardTheLastLookAtTarget) {
    begin();
    camObj.sendMessage("ShuffleCamTarget");
    camObj.sendMessage("startIdleRotation");
    // Started last, so its look-at object, the train, replaces the wheel for both modes.
    camObj.sendMessage("startMenuRotation");
    const float trainBefore = offAxis(cam(), train.transform().position());
    run(10.0);
    EXPECT_LT(offAxis(cam(), train.transform().position()), trainBefore - 1);
    camObj.sendMessage("stopIdleRotation");
    camObj.sendMessage("stopMenuRotation");
    const Vec3 at = cam().position();
    run(1.0);
    // The tolerance is 0: with both modes off the camera must not move at all, not even by a rest
    // of the drift.
    expectNear(cam().position(), at, 0);
}

TEST_F(CameraDirector, AMissingMarkerOrLookAtTargetSkipsOnlyWhatNeedsIt) {
    // Renamed before the world begins, so that the lookups by name find nothing.
    overviewCube.setName("gone");
    train.setName("gone too");
    begin();
    // Lines logged while the scene began are left out, so that exactly one line per start is
    // expected below.
    const size_t linesBefore = world.log().lines().size();
    camera.startIdleRotation();
    camera.startMenuRotation(); // looks at a train that is not there
    EXPECT_EQ(std::vector<std::string>(world.log().lines().begin() + linesBefore, world.log().lines().end()),
              (std::vector<std::string>{"missing object \"camOverviewCube\" (startIdleRotation)",
                                        "missing object \"Pelmaroi\" (startMenuRotation)"}));
    run(1.0);
    // The idle mode has no marker: nothing moves. The menu mode drifts but cannot turn.
    EXPECT_EQ(MovingCameraProbe::lookAt(camera), nullptr);
    // With no look-at object the rotation has to stay exactly as it was, and must not turn toward
    // some default point.
    expectNear(cam().eulerAngles(), {0, 0, 0});
    EXPECT_GT(cam().position().z, -7.9f) << "the menu marker, never shuffled, draws it toward the origin";
}

// The look rotation keeps the camera's rotation where a look has no direction or runs along
// the up axis, where any answer would be a jump.
TEST(MovingCameraLook, DegenerateLooksKeepTheCurrentRotation) {
    // Tilted on all three axes, so that a kept rotation can't be confused with a reset to none.
    const platform::Quat current = platform::fromEuler({10, 20, 30});
    struct Case {
        const char* what;
        Vec3 from, target;
        bool keeps;
    };
    // The last case leans only about 1.1 degrees off the vertical (0.1 to 5) and must still turn,
    // which keeps the band around the up axis narrow.
    const Case cases[] = {
        {"on its target", {1, 2, 3}, {1, 2, 3}, true},
        {"straight up", {0, 0, 0}, {0, 5, 0}, true},
        {"straight down", {0, 0, 0}, {0, -5, 0}, true},
        {"not finite", {0, 0, 0}, {NAN, 0, 1}, true},
        {"ahead", {0, 0, -8}, {0, 0, 0}, false},
        {"steeply up but not quite", {0, 0, 0}, {0.1f, 5, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::Quat q = MovingCamera::lookToward(current, c.from, c.target);
        if (c.keeps) {
            // Exact equality: the rotation must come back untouched, not recomputed to something
            // close.
            EXPECT_EQ(q, current);
        } else {
            // Turning the forward axis by the result must give the direction to the target; a dot
            // product of 1 between unit vectors means they agree. The roll around that direction
            // is not checked.
            EXPECT_NEAR(platform::dot(platform::rotate(q, {0, 0, 1}), glm::normalize(c.target - c.from)), 1,
                        1e-4);
        }
    }
}

// These names are called through strings, so a method that is renamed or dropped from the table
// would not fail to compile; this test catches it.
TEST_F(CameraDirector, TheModesStartedByNameSitInTheCallablesTable) {
    begin();
    for (const char* name : {"startIdleRotation", "stopIdleRotation", "startMenuRotation", "stopMenuRotation",
                             "ShuffleCamTarget", "moveCameraOut", "moveCameraMenu"})
        EXPECT_TRUE(camera.call(name)) << name;
    EXPECT_TRUE(camera.call("moveCameraIn", std::string("collArea5")));
    // The change of body shows that the string argument reached `moveCameraIn`, since an unknown
    // sector name would leave "one" in place.
    EXPECT_EQ(bodyMaterial(), "two");
}

} // namespace
