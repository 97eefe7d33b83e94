// The view fitted to the screen's shape, and scenery held at a point of the screen.
#include "camera/CameraFit.h"
#include "camera/ScreenAnchor.h"
#include "camera/ViewCover.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

// The width across follows from the upright angle through the tangent of half of it: 60 degrees at
// 16:9 gives tan(30°) × 1.778 = 1.026, so about 91.5 degrees across. Scaling the angle itself by
// the aspect would be wrong.
float across(float verticalFov, float aspect) {
    return glm::degrees(2 * std::atan(std::tan(glm::radians(verticalFov) / 2) * aspect));
}

TEST(CameraFitTest, WideScreensSeeNoMoreAcrossThanSixteenByNineAndPortraitSeesEnough) {
    CameraFit fit; // 60 upright, 91.5 to 50 across
    struct Case {
        const char* screen;
        float aspect;
        float vertical; // expected; 0: only the width across is checked
        float wide;
    };
    // At a steady 60 upright, 4:3 sees about 75 degrees across and the square 60, both inside 50
    // to 91.5, so 60 stands. 21:9 would see about 108 and must narrow, while 9:16 would see about
    // 36 and must widen.
    const Case cases[] = {
        {"16:9", 16 / 9.0f, 60, 0},
        {"4:3", 4 / 3.0f, 60, 0},
        {"square", 1, 60, 0},
        {"21:9", 2560 / 1080.0f, 0, 91.5f},
        {"9:16", 1080 / 1920.0f, 0, 50},
        {"9:19.5", 1080 / 2340.0f, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const float v = fit.fitFor(c.aspect);
        if (c.vertical > 0)
            EXPECT_FLOAT_EQ(v, c.vertical);
        else
            EXPECT_NEAR(across(v, c.aspect), c.wide, 1e-3);
    }
    // Neither zero nor NaN describes a screen, so the fit falls back to 60 and no NaN gets into
    // the camera's angle.
    EXPECT_FLOAT_EQ(fit.fitFor(0), 60);
    EXPECT_FLOAT_EQ(fit.fitFor(NAN), 60);
}

// The camera stands at z -8 and the sun at z 29, both on the same axis, so the sun's depth is 37
// until something moves it.
class ScreenFitWorld : public testing::Test {
  protected:
    ScreenFitWorld() {
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -8});
        camera = &cam.addComponent<platform::Camera>();
        cam.addComponent<CameraFit>();
        sun.transform().setPosition({0, 0, 29});
        anchor = &sun.addComponent<ScreenAnchor>();
        // Fractions of the screen from its lower left: on 1920x1080 this is pixel (384, 918).
        anchor->viewport = {0.2f, 0.85f};
    }
    platform::Vec3 onScreen() const { return camera->worldToScreenPoint(sun.transform().position()); }

    // Members are built in this order, so the world exists before the scope and the objects that
    // need it, and it is destroyed last. The constructor body runs after all of them and fills in
    // the two pointers.
    platform::World world;
    platform::World::Current scope{world};
    platform::GameObject& cam = world.createObject("Main Camera");
    platform::Camera* camera = nullptr;
    platform::GameObject& sun = world.createObject("sun");
    ScreenAnchor* anchor = nullptr;
};

TEST_F(ScreenFitWorld, TheAnchoredObjectFollowsTheScreenShapeAndKeepsItsDepth) {
    // One world goes through all the shapes, so each pass starts from the fit and the place left
    // by the one before, and a single step has to correct both.
    for (auto [w, h] : {std::pair{1920, 1080}, {2560, 1080}, {1080, 2340}, {2048, 1536}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        world.input().setScreenSize(w, h);
        world.step(1 / 60.0f);
        const platform::Vec3 p = onScreen();
        EXPECT_NEAR(p.x, 0.2f * float(w), 0.5f);
        EXPECT_NEAR(p.y, 0.85f * float(h), 0.5f);
        // 29 - (-8) = 37: the sun may slide sideways and up, but not nearer or farther.
        EXPECT_NEAR(p.z, 37, 1e-3);
    }
}

// What hangs on the camera under the mount shows where it would with the design's 60 degrees,
// and the window's frame grows evenly until it covers the view.
TEST_F(ScreenFitWorld, TheMountKeepsCameraPiecesInPlaceAndTheWindowCoversTheView) {
    auto& mount = world.createObject("cameraMount", &cam);
    cam.getComponent<CameraFit>()->mount = &mount;
    auto& piece = world.createObject("Conductor", &mount);
    // The offset lies close to the camera, at depth 0.2, where even a small change of the angle
    // would shift the piece by many pixels.
    piece.transform().setLocalPosition({0.1f, -0.05f, 0.2f});
    auto& window = world.createObject("junaikkuna", &cam);
    window.transform().setLocalScale({1.03f, 0.77f, 1});
    window.transform().setLocalPosition({0, 0, 0.5f});
    // The same distance as the window's local z, so the view is measured in the plane where the
    // window stands.
    window.addComponent<ViewCover>().depth = 0.5f;

    for (auto [w, h] : {std::pair{1920, 1080}, {2560, 1080}, {1080, 1920}, {1080, 2340}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        world.input().setScreenSize(w, h);
        world.step(1 / 60.0f);
        // Where the piece shows with 60 degrees upright, in pixels.
        const float aspect = float(w) / float(h), t = std::tan(glm::radians(30.0f));
        const platform::Vec3 p = camera->worldToScreenPoint(piece.transform().position());
        // At depth 0.2 half the view is 0.2 × tan(30°) = 0.115 high and, at 16:9, 0.205 wide. An
        // offset of 0.1 is then 0.487 of the half width, which puts the piece at about x = 1428 of
        // 1920.
        EXPECT_NEAR(p.x, (0.5f + 0.5f * 0.1f / (0.2f * t * aspect)) * float(w), 0.5f);
        EXPECT_NEAR(p.y, (0.5f - 0.5f * 0.05f / (0.2f * t)) * float(h), 0.5f);
        // The window's corners lie on or beyond the screen's, and it keeps its shape.
        const platform::Vec3 s = window.transform().localScale();
        EXPECT_NEAR(s.x / s.y, 1.03f / 0.77f, 1e-4);
        // The window is centred on the camera's axis, so its upper right corner stands for the
        // other three.
        const platform::Vec3 corner =
            camera->worldToScreenPoint(window.transform().position() + cam.transform().right() * (s.x / 2) +
                                       cam.transform().up() * (s.y / 2));
        EXPECT_GE(corner.x, float(w) - 0.5f);
        EXPECT_GE(corner.y, float(h) - 0.5f);
    }
}

TEST_F(ScreenFitWorld, APortraitCameraStandsAsideByItsOffsetAndBackOnALandscapeScreen) {
    auto* fit = cam.getComponent<CameraFit>();
    fit->portraitOffset = {-0.05f, 0, 0};
    // Two portrait screens in a row show that the offset is not added twice (x would be -0.1), and
    // the last landscape screen shows that it is taken off again.
    for (auto [w, h, x] :
         {std::tuple{1920, 1080, 0.0f}, {1080, 1920, -0.05f}, {1080, 2340, -0.05f}, {2560, 1080, 0.0f}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        world.input().setScreenSize(w, h);
        world.step(1 / 60.0f);
        EXPECT_NEAR(cam.transform().localPosition().x, x, 1e-6);
        EXPECT_EQ(cam.transform().localPosition().z, -8);
    }
}

TEST(ViewCoverFactor, GrowsEvenlyAndNeverShrinks) {
    EXPECT_FLOAT_EQ(ViewCover::coverFactor({1, 1}, {2, 1}), 2);
    // The larger of the two ratios wins: 0.5 / 1 and 3 / 1 give 3. With 1 / 4 and 1 / 3 in the
    // next check both are below 1, and the factor stays 1.
    EXPECT_FLOAT_EQ(ViewCover::coverFactor({1, 1}, {0.5f, 3}), 3);
    EXPECT_FLOAT_EQ(ViewCover::coverFactor({4, 3}, {1, 1}), 1);
    // A size with a zero side has no ratio to grow by, so the factor is 1 although the height
    // alone would ask for 2.
    EXPECT_FLOAT_EQ(ViewCover::coverFactor({0, 1}, {2, 2}), 1);
}

// The fit keeps the camera it found; a camera that comes later must still be found.
TEST(CameraFitLater, ACameraAddedAfterTheFirstFramesIsFitted) {
    platform::World world;
    platform::World::Current scope{world};
    platform::GameObject& cam = world.createObject("Main Camera");
    cam.addComponent<CameraFit>();
    world.input().setScreenSize(2560, 1080);
    world.step(1 / 60.0f);
    // Two frames pass without a camera, so a fit that searched only on its first frame would miss
    // the one added below.
    world.step(1 / 60.0f);

    auto& camera = cam.addComponent<platform::Camera>();
    camera.fieldOfView = 60;
    world.step(1 / 60.0f);
    EXPECT_NEAR(across(camera.fieldOfView, 2560 / 1080.0f), 91.5f, 1e-3);
}

} // namespace
