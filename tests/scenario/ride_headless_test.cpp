// The first whole turn of play in the packaged game, headless: the welcome against its step
// table, the conductor fitted to a few screen shapes, and a swipe into a numbered sector.
#include "audio/soundHandlerConductor.h"
#include "conductor/MovingConductor.h"
#include "flow/spinnerHandler.h"
#include "packaged_game.h"
#include "param_name.h"
#include "platform/animation/animation_player.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The time of the first event of a type whose fields include all of `fields`; -1 if none.
double firstTime(const PackagedGame& game, const std::string& type, const nlohmann::json& fields) {
    for (const auto& e : game.events(type)) {
        bool all = true;
        for (const auto& [k, v] : fields.items())
            all = all && e.contains(k) && e[k] == v;
        if (all) return e["t"].get<double>();
    }
    return -1;
}

platform::Vec3 conductorAt(PackagedGame& game) {
    return game.world.find("Conductor")->transform().localPosition();
}

// An upward swipe across the wheel's right half whose lift comes `frames` frames after its
// last move: a force of 60 / frames, so a turn of 3600 / frames degrees counter-clockwise.
// Times sit in the middle of frames, so that each event lands in the frame meant for it.
std::string swipeUp(int startFrame, int frames) {
    auto at = [](int frame) { return std::to_string((frame + 0.5) / 60.0); };
    return at(startFrame) + " touch-begin 0 @spinCylinder+120,-80\n" + at(startFrame + 2) +
           " touch-move 0 @spinCylinder+120,0\n" + at(startFrame + 4) +
           " touch-move 0 @spinCylinder+120,80\n" + at(startFrame + 4 + frames) +
           " touch-end 0 @spinCylinder+120,80\n";
}

// At 60 frames a second, and at rates whose frames fall elsewhere on the step table's times.
class RideAtFrameRate : public testing::TestWithParam<int> {};

TEST_P(RideAtFrameRate, TheWelcomeFollowsItsStepTable) {
    PackagedGame game("1.0 tap @button_start_inside\n", PackagedGame::Fps{GetParam()});
    game.runUntil(25);
    const double t0 = firstTime(game, "tap", {{"object", "button_start_inside"}});
    ASSERT_GT(t0, 0);
    // Each step in the first frame at or after its time: within one frame, never before.
    const double frame = 1.0 / GetParam();
    auto expectStep = [&](double at, double due, const char* what) {
        EXPECT_GE(at, due - 1e-6) << what;
        EXPECT_LT(at, due + frame - 1e-6) << what;
    };
    expectStep(firstTime(game, "routine", {{"name", "welcomeConductor"}}), t0, "at the start");
    // W2 at 2 s: the screen's shape is read and logged.
    expectStep(firstTime(game, "log", {{"text", "16:9"}}), t0 + 2, "the shape at 2");
    expectStep(firstTime(game, "log", {{"text", "camera aspect ratio:   1.777778"}}), t0 + 2,
               "the aspect at 2");
    // W3 at 3 s: the greeting and the rolling sound's fade.
    expectStep(firstTime(game, "voice", {{"id", soundHandlerConductor::EWelcome}}), t0 + 3,
               "the greeting at 3");
    expectStep(firstTime(game, "sound", {{"op", "fade"}, {"channel", 1}, {"to", 0.0}, {"seconds", 7.0}}),
               t0 + 3, "the fade at 3");
    // W7 at 15.5 s: the wheel is free; the first prompt comes 3 s later.
    expectStep(firstTime(game, "flag", {{"name", "spinning"}, {"value", false}}), t0 + 15.5, "free at 15.5");
    expectStep(firstTime(game, "voice", {{"id", soundHandlerConductor::ESpin}}), t0 + 18.5,
               "the prompt at 18.5");

    // The start screen is gone, the wheel in its place, the conductor at its post.
    EXPECT_NEAR(game.world.find("button_start_outside")->transform().localPosition().y, -15, 1e-4);
    EXPECT_NEAR(game.world.find("drumvalktext")->transform().localPosition().y, 15, 1e-4);
    EXPECT_NEAR(game.world.find("spinner")->transform().position().x, -1, 1e-4);
    const platform::Vec3 post = conductorAt(game);
    EXPECT_NEAR(post.x, 0.14f, 1e-5);
    EXPECT_NEAR(post.y, -0.06f, 1e-5);
    EXPECT_NEAR(post.z, 0.2f, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Rates, RideAtFrameRate, testing::Values(30, 60, 144),
                         [](const auto& info) { return testparam::name(info.param, "fps"); });

TEST(RideHeadless, TheConductorFitsTheScreensShape) {
    const struct {
        int width, height;
        const char* label;
        float x, y, s;
    } screens[] = {
        {1920, 1080, "16:9", 0.14f, -0.06f, 1.0f},
        {1280, 800, "16:10", 0.12f, -0.064f, 0.9f},
        {1024, 768, "4:3", 0.10f, -0.068f, 0.8f},
        {1080, 1920, "9:16", 0.04f, -0.08f, 0.5f},
        {1080, 2400, "smaller portrait than ever", 0.03f, -0.08f, 0.2f},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.label);
        PackagedGame game("1.0 tap @button_start_inside\n", s.width, s.height);
        game.runUntil(16);
        const auto lines = game.logLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], s.label);
        EXPECT_EQ(lines[1].rfind("camera aspect ratio:   ", 0), 0u) << lines[1];
        const platform::Vec3 post = conductorAt(game);
        EXPECT_NEAR(post.x, s.x, 1e-5);
        EXPECT_NEAR(post.y, s.y, 1e-5);
        EXPECT_NEAR(game.world.find("Conductor")->transform().localScale().x, s.s, 1e-6);
    }
}

TEST(RideHeadless, ASwipeIntoANumberedSectorEndsWithTheWheelFreeOnIt) {
    // After the welcome (free at 16.55 s), a swipe of force 20 turns the wheel by 1200 degrees,
    // from 0 to rest at 120: three steps. Another swipe during the sequence is ignored; one
    // after it turns the wheel on from its settled angle, 140, by 400 to 180: four steps.
    PackagedGame game("1.0 tap @button_start_inside\n" + swipeUp(18 * 60, 3) + swipeUp(21 * 60, 9) +
                      swipeUp(24 * 60, 9));
    game.runUntil(23.6);
    const auto rests = game.events("rest");
    ASSERT_EQ(rests.size(), 1u);
    EXPECT_NEAR(rests[0]["angle"].get<double>(), 120, 1e-3);
    EXPECT_EQ(rests[0]["outcome"], "3");
    const double tRest = rests[0]["t"].get<double>();
    EXPECT_NEAR(firstTime(game, "log", {{"text", "3"}}), tRest, 1e-6);
    EXPECT_NEAR(firstTime(game, "voice", {{"id", soundHandlerConductor::ESteps3}}), tRest, 1e-6);
    EXPECT_NEAR(platform::wrapDegrees(game.world.find("spinCylinder")->transform().localEulerAngles().z), 140,
                1e-3);
    EXPECT_EQ(game.events("spin").size(), 1u) << "the swipe during the sequence spins nothing";
    double freed = -1;
    for (const auto& e : game.events("flag"))
        if (e["name"] == "spinning" && e["value"] == false) freed = e["t"].get<double>();
    EXPECT_NEAR(freed, tRest + 2, 1 / 60.0 + 1e-6);

    // The conductor pointed and its hands have come back to rest by themselves.
    auto* director = game.world.find("spinCylinder")->getComponent<spinnerHandler>();
    EXPECT_TRUE(director->animationIdling);
    EXPECT_TRUE(game.world.find("handleft_pivot")
                    ->getComponent<platform::AnimationPlayer>()
                    ->isPlaying("handleft_idle"));

    game.runUntil(28);
    ASSERT_EQ(game.events("rest").size(), 2u);
    EXPECT_NEAR(game.events("rest")[1]["angle"].get<double>(), 180, 1e-3);
    EXPECT_EQ(game.events("rest")[1]["outcome"], "4");
}

} // namespace
