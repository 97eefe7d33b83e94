// The welcome, leave-train and screen-shape sequences against their step tables.
#include "../conductor/conductor_scene.h"
#include "audio/soundHandler.h"
#include "audio/soundHandlerConductor.h"
#include "flow/MovingSpinner.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Plays the director's screen-shape, welcome and leave-train routines frame by frame and compares
// positions, pictures, sounds and flags with fixed times. WelcomeScene completes the conductor's
// scene with a camera, the wheel's sliding parent, the start-screen objects and the sound handler,
// all created before a test calls begin(). Each sequence test notes the world's time as t0, starts
// one routine and steps to moments just before and after a change is due. fades() and voices()
// read the collected trace, whose times run on the same clock, so t0 is subtracted from them.
class WelcomeScene : public ConductorScene {
  public:
    WelcomeScene() {
        // Statics outlive a world, and DirectorWorld resets only those of spinnerHandler and
        // swipehandler, so state from an earlier test is cleared here before the scene is built.
        soundHandler::resetStatics();
        auto& cam = world.createObject("Main Camera");
        cam.transform().setPosition({0, 0, -8});
        cam.addComponent<platform::Camera>();
        // The wheel under the object that slides it, as in the packaged scene.
        spinner = &world.createObject("spinner");
        spinner->addComponent<MovingSpinner>();
        wheel->setParent(spinner);
        button = &world.createObject("button_start_outside");
        button->transform().setPosition({0, -1.8f, 0});
        title = &world.createObject("drumvalktext");
        title->transform().setPosition({0, 2.6f, 0});
        auto& sounds = world.createObject("soundHandler");
        // The sources are in place before the soundHandler joins the same object, and none plays
        // by itself. The tests below follow channels 1 and 4.
        for (int i = 0; i < 5; ++i)
            sounds.addComponent<platform::AudioSource>().playOnAwake = false;
        sounds.addComponent<soundHandler>();
    }
    // The fades of a train channel, as (time, target, seconds).
    std::vector<std::array<double, 3>> fades(int channel) const {
        std::vector<std::array<double, 3>> out;
        // The order of the conditions matters: channel is read only from fades, because operator[]
        // on a const nlohmann::json requires the key to exist.
        for (const auto& e : events("sound"))
            if (e["op"] == "fade" && e["channel"] == channel)
                out.push_back({e["t"].get<double>(), e["to"].get<double>(), e["seconds"].get<double>()});
        return out;
    }
    std::vector<std::pair<double, int>> voices() const {
        std::vector<std::pair<double, int>> out;
        for (const auto& e : events("voice"))
            out.emplace_back(e["t"].get<double>(), e["id"].get<int>());
        return out;
    }

    platform::GameObject* spinner = nullptr;
    platform::GameObject* button = nullptr;
    platform::GameObject* title = nullptr;
};

// Values on both sides of a bound pin it down: 1.7 still gets the 16:9 row and 1.69 already gets
// 5:3, so a row applies somewhat below its nominal ratio. A square screen, 1.0, misses 5:4 and
// falls to 3:4. Positive infinity gets the last row although it exceeds every bound, so non-finite
// values cannot go through the plain comparison.
TEST(ScreenShape, TheFirstRowTheAspectReachesApplies) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double aspect;
        const char* label;
        float x, y, s;
    } cases[] = {
        {2.0, "16:9", 0.14f, -0.06f, 1.0f},
        {16.0 / 9, "16:9", 0.14f, -0.06f, 1.0f},
        {1.7, "16:9", 0.14f, -0.06f, 1.0f},
        {1.69, "5:3", 0.13f, -0.062f, 0.95f},
        {1.6, "16:10", 0.12f, -0.064f, 0.9f},
        {1.5, "3:2", 0.11f, -0.066f, 0.85f},
        {4.0 / 3, "4:3", 0.10f, -0.068f, 0.8f},
        {1.25, "5:4", 0.09f, -0.07f, 0.75f},
        {1.0, "3:4", 0.08f, -0.072f, 0.7f},
        {0.75, "3:4", 0.08f, -0.072f, 0.7f},
        {0.66, "2:3", 0.07f, -0.074f, 0.65f},
        {0.625, "10:16", 0.06f, -0.076f, 0.6f},
        {0.6, "3:5", 0.05f, -0.078f, 0.55f},
        {0.5625, "9:16", 0.04f, -0.08f, 0.5f},
        {0.55, "9:16", 0.04f, -0.08f, 0.5f},
        {0.5, "smaller portrait than ever", 0.03f, -0.08f, 0.2f},
        {0.0, "smaller portrait than ever", 0.03f, -0.08f, 0.2f},
        // A camera without a screen size: the last row, as the narrowest screens.
        {std::nan(""), "smaller portrait than ever", 0.03f, -0.08f, 0.2f},
        {inf, "smaller portrait than ever", 0.03f, -0.08f, 0.2f},
        {-inf, "smaller portrait than ever", 0.03f, -0.08f, 0.2f},
    };
    for (const auto& c : cases) {
        const spinnerHandler::ScreenShape& row = spinnerHandler::screenShape(c.aspect);
        EXPECT_STREQ(row.label, c.label) << c.aspect;
        EXPECT_FLOAT_EQ(row.x, c.x) << c.aspect;
        EXPECT_FLOAT_EQ(row.y, c.y) << c.aspect;
        EXPECT_FLOAT_EQ(row.s, c.s) << c.aspect;
    }
}

TEST(ScreenShape, TheCheckLogsTheRowAndTheAspectAndSetsThePostAndSize) {
    const struct {
        int width, height;
        const char* label;
        const char* aspectLine;
        float x, s;
    } cases[] = {
        {1920, 1080, "16:9", "camera aspect ratio:   1.777778", 0.14f, 1.0f},
        {1024, 768, "4:3", "camera aspect ratio:   1.333333", 0.10f, 0.8f},
        {1080, 1920, "9:16", "camera aspect ratio:   0.5625", 0.04f, 0.5f},
        {1000, 2000, "smaller portrait than ever", "camera aspect ratio:   0.5", 0.03f, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WelcomeScene s;
        s.world.input().setScreenSize(c.width, c.height);
        s.begin();
        // Drops what set-up logged, since the comparison below expects exactly two lines, the
        // label first.
        s.world.log().clear();
        // No frame is stepped before the log and the scale are checked, so the routine must do
        // both within startRoutine.
        s.director->startRoutine(s.director->aspectRatioCheck());
        EXPECT_EQ(s.logLines(), (std::vector<std::string>{c.label, c.aspectLine}));
        EXPECT_FLOAT_EQ(s.figure->transform().localScale().x, c.s);
        // Starts him away from every post in the table, so reaching c.x shows that showConductor
        // uses the row just chosen.
        s.figure->transform().setLocalPosition({0.5f, 0, 0});
        s.conductor->showConductor();
        s.run(1.05);
        EXPECT_NEAR(s.figure->transform().localPosition().x, c.x, 1e-5);
        EXPECT_NEAR(s.figure->transform().localPosition().z, 0.2f, 1e-5);
    }
}

TEST(Welcome, FollowsItsStepTable) {
    WelcomeScene s;
    s.begin();
    // Any place other than x -10 will do: the wheel must stay here until W6, where the jump then
    // shows.
    s.spinner->transform().setPosition({3, 0, -1.5f});
    const double t0 = s.world.time().time;
    s.director->startRoutine(s.director->welcomeConductor());
    // Runs to t seconds after t0, not for t seconds: at(1.99) after at(1.0) steps only 0.99 s.
    // Frame rounding therefore does not add up over the sequence, and the times must ascend, since
    // a moment already past steps nothing.
    auto at = [&](double t) { s.run(t0 + t - s.world.time().time); };

    // W1: the start screen leaves in 2 s.
    at(1.0);
    EXPECT_GT(s.button->transform().localPosition().y, -15);
    at(1.99);
    EXPECT_NEAR(s.button->transform().localPosition().y, -15, 0.1);
    at(2.02);
    EXPECT_NEAR(s.button->transform().localPosition().y, -15, 1e-4);
    EXPECT_NEAR(s.title->transform().localPosition().y, 15, 1e-4);
    // W2 at 2 s: the screen's shape, then the walk to the centre.
    EXPECT_NEAR(s.figure->transform().localScale().x, 1.0f, 1e-6);
    // W2's walk runs from 2 s to 3.5 s and so overlaps W3, which begins at 3 s. W3's voice and
    // fade are checked afterwards by their trace times.
    at(3.5);
    EXPECT_NEAR(s.figure->transform().localPosition().y, -0.07f, 1e-5) << "at the centre after 1.5 s";
    // W3 at 3 s: the greeting, talking, the rolling sound fades out over 7 s.
    ASSERT_EQ(s.voices().size(), 1u);
    // The tolerance of 0.02 s is a little more than one frame of 1/60 s, as a step can only fall
    // on a frame.
    EXPECT_NEAR(s.voices()[0].first - t0, 3.0, 0.02);
    EXPECT_EQ(s.voices()[0].second, soundHandlerConductor::EWelcome);
    ASSERT_FALSE(s.fades(1).empty());
    EXPECT_NEAR(s.fades(1).back()[0] - t0, 3.0, 0.02);
    EXPECT_EQ(s.fades(1).back()[1], 0.0);
    EXPECT_EQ(s.fades(1).back()[2], 7.0);
    EXPECT_EQ(ConductorScene::showing(s.body), "body2");
    // W4 at 5 s, W5 at 6 s, W6 at 12.5 s.
    at(5.05);
    EXPECT_EQ(ConductorScene::showing(s.body), "body0");
    at(6.05);
    EXPECT_EQ(ConductorScene::showing(s.body), "body2");
    // This moment and 12.55 bracket W6, due at 12.5 s: the body and the wheel must both be
    // unchanged here and both changed there.
    at(12.45);
    EXPECT_EQ(ConductorScene::showing(s.body), "body2");
    EXPECT_NEAR(s.spinner->transform().position().x, 3, 1e-4) << "still where it stood";
    at(12.55);
    EXPECT_EQ(ConductorScene::showing(s.body), "body0");
    // The bound is loose because the slide from -10 towards -1 has already begun by this frame.
    EXPECT_LT(s.spinner->transform().position().x, -9) << "jumped to x -10, sliding in";
    at(13.55);
    EXPECT_NEAR(s.figure->transform().localPosition().x, 0.14f, 1e-5) << "at its post";
    // W7 at 15.5 s: the wheel is free and the idle loop runs.
    at(15.45);
    // The flag stays true through the whole greeting; false is what frees the wheel.
    EXPECT_TRUE(spinnerHandler::spinning);
    at(15.52);
    EXPECT_FALSE(spinnerHandler::spinning);
    at(18.45);
    // The prompt is due at 15.5 + 3 = 18.5 s, so the greeting must still be the only voice here.
    EXPECT_EQ(s.voices().size(), 1u);
    at(18.55);
    ASSERT_EQ(s.voices().size(), 2u);
    EXPECT_EQ(s.voices()[1].second, soundHandlerConductor::ESpin) << "the first prompt 3 s after";
    at(16.55 + 4);
    EXPECT_NEAR(s.spinner->transform().position().x, -1, 1e-4) << "slid in over 4 s";
}

TEST(LeaveTrain, FollowsItsStepTableWithAndWithoutTheStation) {
    for (bool sleeping : {false, true}) {
        SCOPED_TRACE(sleeping ? "driver sleeping" : "after a station");
        WelcomeScene s;
        s.begin();
        s.spinner->transform().setPosition({11.5f, 0, -1.5f});
        s.figure->transform().setLocalPosition({0.14f, -0.06f, 0.2f});
        // Body and left hand begin on pictures other than their first, so that the return to body0
        // and left0 at L3 can be seen; at 2.95 s they must still be unchanged.
        s.conductor->changeBodyToTwo();
        MovingConductor::showMaterial(s.leftHand, "c_handleft", s.conductor->m_conductorLeftHandMat, 6);
        const double t0 = s.world.time().time;
        // The wheel's position is checked before any frame is stepped, so the jump from 11.5 to
        // -10 has to happen inside this call.
        s.director->startRoutine(s.director->leaveTrain(sleeping));
        auto at = [&](double t) { s.run(t0 + t - s.world.time().time); };

        // L1: the wheel comes back unless the driver slept; the conductor leaves.
        EXPECT_NEAR(s.spinner->transform().position().x, sleeping ? 11.5f : -10.0f, 1e-4);
        at(0.45);
        EXPECT_TRUE(s.fades(4).empty());
        // L2 at 0.5 s: the ambience rises.
        at(0.55);
        ASSERT_EQ(s.fades(4).size(), 1u);
        EXPECT_EQ(s.fades(4)[0][1], 0.5);
        at(1.6);
        EXPECT_NEAR(s.figure->transform().localPosition().x, 0.5f, 1e-5) << "off-screen";
        // L3 at 3 s: the left hand's first picture, the body's, and back to the post.
        at(2.95);
        EXPECT_EQ(ConductorScene::showing(s.leftHand), "left6");
        EXPECT_EQ(ConductorScene::showing(s.body), "body1");
        at(3.05);
        EXPECT_EQ(ConductorScene::showing(s.leftHand), "left0");
        EXPECT_EQ(ConductorScene::showing(s.body), "body0");
        EXPECT_TRUE(s.director->animationIdling);
        // Back at the wheel he says nothing: the idle loop's prompt is the next line.
        EXPECT_TRUE(s.voices().empty());
        // L4 at 3.5 s: the wheel is free and the idle loop runs.
        at(3.45);
        EXPECT_TRUE(spinnerHandler::spinning);
        at(3.55);
        EXPECT_FALSE(spinnerHandler::spinning);
        // The idle loop starts at 3.5 s and speaks 3 s later, at 6.5 s, the same delay as after
        // the welcome.
        at(6.45);
        EXPECT_TRUE(s.voices().empty());
        at(6.55);
        ASSERT_EQ(s.voices().size(), 1u);
        EXPECT_EQ(s.voices()[0].second, soundHandlerConductor::ESpin);
    }
}

} // namespace
