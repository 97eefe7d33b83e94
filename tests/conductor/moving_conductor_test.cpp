// The conductor's moves, poses, pictures, hand poses, idle loop and the tween-wide stop.
#include "audio/soundHandlerConductor.h"
#include "conductor_scene.h"
#include "platform/tween/tweens.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::Vec3;

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Whether two rotations agree (the Euler angles of one pose have more than one spelling).
bool sameRotation(const platform::Quat& a, const platform::Quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The product
    // is the cosine of half the angle between the two, so the limit allows about half a degree,
    // far less than the 7 degrees between kUp and kLean.
    return std::abs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z) > 1 - 1e-5f;
}
// Upright and leaning differ only in the x angle, 270 against 277.
const platform::Quat kUp = platform::fromEuler({270, 90, -90});
const platform::Quat kLean = platform::fromEuler({277, 90, -90});

TEST(MovingConductor, SetUpShowsTheFirstPicturesAndRestsBothHands) {
    ConductorScene s;
    // Lowered first, so the raised flag below must come from the set-up.
    s.director->animationIdling = false;
    s.begin();
    EXPECT_EQ(ConductorScene::showing(s.body), "body0");
    EXPECT_EQ(ConductorScene::showing(s.leftHand), "left0");
    // The right hand starts on the last of its four pictures, while the body and the left hand
    // start on their first.
    EXPECT_EQ(ConductorScene::showing(s.rightHand), "right3");
    EXPECT_TRUE(s.leftAnim->isPlaying("handleft_idle"));
    EXPECT_TRUE(s.rightAnim->isPlaying("handright_idle"));
    EXPECT_TRUE(s.director->animationIdling);
    // ConductorScene's constructor leaves these pointers alone; the set-up fills them in.
    EXPECT_EQ(s.conductor->m_conductorLeftHandPivot, s.leftPivot);
    EXPECT_EQ(s.conductor->m_conductorBody, s.body);
}

TEST(MovingConductor, WholeFigureMovesReachTheirPlacesInTheirTimes) {
    // A moveSeconds of 0 marks a move that only turns the figure; its `to` is then the place where
    // the test puts the figure, which must not change.
    struct Case {
        const char* name;
        void (MovingConductor::*move)();
        Vec3 to;
        float moveSeconds, turnSeconds;
        const platform::Quat* turn;
    } cases[] = {
        {"welcome", &MovingConductor::welcomeConductor, {0, -0.07f, 0.2f}, 1.5f, 1.0f, &kUp},
        {"show", &MovingConductor::showConductor, {0.1f, -0.068f, 0.2f}, 1.0f, 1.0f, &kUp},
        {"hide", &MovingConductor::hideConductor, {0.5f, -0.06f, 0.2f}, 1.5f, 2.0f, &kUp},
        {"lean", &MovingConductor::bodyRotateDiagR, {0.3f, 0.3f, 0.3f}, 0, 1.0f, &kLean},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConductorScene s;
        s.begin();
        s.figure->transform().setLocalPosition({0.3f, 0.3f, 0.3f});
        s.figure->transform().setLocalEulerAngles({0, 0, 30});
        // The post has to be set before the move, since showConductor goes to it; the values equal
        // the "show" row's target.
        s.conductor->initConductor({0.1f, -0.068f, 0.2f}, {0.8f, 0.8f, 0.8f});
        (s.conductor->*c.move)();
        // Both lambdas read the transform anew on each call, so the same check serves halfway and
        // at the end.
        auto placed = [&] { return platform::length(s.figure->transform().localPosition() - c.to) < 1e-5f; };
        auto turned = [&] { return sameRotation(s.figure->transform().localRotation(), *c.turn); };
        // Half of the shorter time, so that neither the move nor the turn can be over: 0.75 s for
        // hide. The 9 only keeps a missing move from being the shorter one, which gives lean 1.0 /
        // 2 = 0.5 s.
        const float half = std::min(c.moveSeconds > 0 ? c.moveSeconds : 9.0f, c.turnSeconds) / 2;
        s.run(half);
        // Lean starts at its target place, so being there halfway is no failure for it.
        EXPECT_FALSE(placed() && c.moveSeconds > 0);
        EXPECT_FALSE(turned());
        // The move and the turn each end at their own time: in hideConductor the turn outlasts
        // the move.
        s.run(std::max(c.moveSeconds, c.turnSeconds) - half + 0.05);
        EXPECT_TRUE(placed());
        EXPECT_TRUE(turned());
        // Only hide gets here, as 2.0 > 1.5 + 0.1. A second scene stops at 1.55 s, when the move
        // is done and the turn is not.
        if (c.moveSeconds > 0 && c.turnSeconds > c.moveSeconds + 0.1f) {
            ConductorScene again;
            again.begin();
            again.figure->transform().setLocalEulerAngles({0, 0, 30});
            (again.conductor->*c.move)();
            again.run(c.moveSeconds + 0.05);
            EXPECT_LT(platform::length(again.figure->transform().localPosition() - c.to), 1e-5f);
            EXPECT_FALSE(sameRotation(again.figure->transform().localRotation(), *c.turn));
        }
    }
}

// Until initConductor is called the post is (0, 0, 0), so showConductor brings the figure there
// from wherever it stands.
TEST(MovingConductor, ThePostIsTheOriginUntilInitAndInitScalesAtOnce) {
    ConductorScene s;
    s.begin();
    s.figure->transform().setLocalPosition({0.5f, -0.06f, 0.2f});
    s.conductor->showConductor();
    s.run(1.05);
    expectNear(s.figure->transform().localPosition(), {0, 0, 0});

    s.conductor->initConductor({0.04f, -0.08f, 0.2f}, {0.5f, 0.5f, 0.5f});
    // Checked without running a frame: the scale is set directly, not tweened.
    expectNear(s.figure->transform().localScale(), {0.5f, 0.5f, 0.5f});
    // initConductor only stores the new post. The figure stays at the old one until the next
    // showConductor.
    s.run(0.5);
    expectNear(s.figure->transform().localPosition(), {0, 0, 0});
    s.conductor->showConductor();
    s.run(1.05);
    expectNear(s.figure->transform().localPosition(), {0.04f, -0.08f, 0.2f});
}

TEST(MovingConductor, BodyResetTurnsUprightHalfASecondAfterItStarts) {
    ConductorScene s;
    s.begin();
    s.figure->transform().setLocalRotation(kLean);
    // bodyReset is a routine and needs an owner to run it frame by frame; here that is the
    // director.
    s.director->startRoutine(s.conductor->bodyReset());
    // The pause before the turn is 0.5 s: at 0.45 s nothing has moved, at 0.65 s the turn is under
    // way, and by 1.55 s it is complete.
    s.run(0.45);
    EXPECT_TRUE(sameRotation(s.figure->transform().localRotation(), kLean));
    s.run(0.2);
    EXPECT_FALSE(sameRotation(s.figure->transform().localRotation(), kLean));
    s.run(0.9);
    EXPECT_TRUE(sameRotation(s.figure->transform().localRotation(), kUp));
}

TEST(MovingConductor, BodyPicturesAndAPictureOutsideItsList) {
    ConductorScene s;
    s.begin();
    s.conductor->changeBodyToThree();
    EXPECT_EQ(ConductorScene::showing(s.body), "body2");
    s.conductor->changeBodyToTwo();
    EXPECT_EQ(ConductorScene::showing(s.body), "body1");
    s.conductor->changeBodyToOne();
    EXPECT_EQ(ConductorScene::showing(s.body), "body0");

    s.conductor->changeBodyToThree();
    s.conductor->m_conductorBodyMat.resize(2); // a scene with too short a list
    // Cleared so that the count below covers only the two calls that follow.
    s.world.log().clear();
    s.conductor->changeBodyToThree();
    s.conductor->changeBodyToTwo();
    EXPECT_EQ(ConductorScene::showing(s.body), "body1") << "entry 2 is missing: the picture stays";
    // With two entries left, index 2 is out of range and logged, while index 1 is valid and adds
    // no line.
    ASSERT_EQ(s.logLines().size(), 1u);
    EXPECT_EQ(s.logLines()[0], "missing entry 2 of 2 (setMaterial on \"c_body\")");

    s.world.log().clear();
    // One index below the list, one just past its seven entries, and no object at all. Each case
    // logs a line and changes no picture. The name is passed separately, so even a null object can
    // be named in the log.
    MovingConductor::showMaterial(s.leftHand, "c_handleft", s.conductor->m_conductorLeftHandMat, -1);
    MovingConductor::showMaterial(s.leftHand, "c_handleft", s.conductor->m_conductorLeftHandMat, 7);
    MovingConductor::showMaterial(nullptr, "c_handleft", s.conductor->m_conductorLeftHandMat, 1);
    EXPECT_EQ(ConductorScene::showing(s.leftHand), "left0");
    EXPECT_EQ(s.logLines(), (std::vector<std::string>{"missing entry -1 of 7 (setMaterial on \"c_handleft\")",
                                                      "missing entry 7 of 7 (setMaterial on \"c_handleft\")",
                                                      "missing object \"c_handleft\" (setMaterial)"}));
}

TEST(MovingConductor, HandPosesCrossFadeTheirClipsAndKeepTheRestFlag) {
    struct Case {
        void (MovingConductor::*pose)();
        const char* clip;
        bool left;
        bool idleAfter; // animationIdling after the pose, from false (-1 keeps it: see `keeps`)
        bool keeps;
    } cases[] = {
        {&MovingConductor::returnIdleLeft, "handleft_returnToIdle", true, false, true},
        {&MovingConductor::returnIdleRight, "handright_returnToIdle", false, false, true},
        {&MovingConductor::startPointing, "handleft_startPointing", true, false, false},
        {&MovingConductor::startChooseTicket, "handleft_startChooseTicket", true, false, false},
        {&MovingConductor::moveLeftHandFront, "handleft_startStarTicket", true, false, true},
        {&MovingConductor::startWhistle, "handright_startWhistle", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // For a row that keeps the flag both starting values must survive; for the others the flag
        // must end lowered from either one.
        for (bool before : {true, false}) {
            ConductorScene s;
            s.begin();
            s.director->animationIdling = before;
            (s.conductor->*c.pose)();
            EXPECT_EQ(s.director->animationIdling, c.keeps ? before : c.idleAfter);
            auto* anim = c.left ? s.leftAnim : s.rightAnim;
            s.run(0.35);
            EXPECT_TRUE(anim->isPlaying(c.clip));
            EXPECT_NEAR(anim->weight(c.clip), 1.0f, 1e-4f) << "faded in over 0.3 s";
        }
    }
}

TEST(MovingConductor, IdleRestsBothHandsAndRaisesTheFlagAtOnce) {
    ConductorScene s;
    s.begin();
    s.conductor->startPointing();
    // Long enough for the one-second pointing clip to run out, so the rest starts from a hand that
    // has finished its gesture.
    s.run(1.5);
    ASSERT_FALSE(s.director->animationIdling);
    s.conductor->idleConductor();
    EXPECT_TRUE(s.director->animationIdling) << "before the rest clips have faded in";
    // No frame has run since idleConductor, so the fade cannot be complete although the flag is
    // already up.
    EXPECT_LT(s.leftAnim->weight("handleft_idle"), 1.0f);
    s.run(0.35);
    EXPECT_NEAR(s.leftAnim->weight("handleft_idle"), 1.0f, 1e-4f);
    EXPECT_NEAR(s.rightAnim->weight("handright_idle"), 1.0f, 1e-4f);
}

TEST(MovingConductor, HandMovesAndTheWhistleSnap) {
    ConductorScene s;
    s.begin();
    s.conductor->moveLeftHandOut();
    // The hand slides out and in by tweens that are over within 0.55 s, whereas the whistle below
    // is checked with no frame in between.
    s.run(0.55);
    expectNear(s.leftPivot->transform().localPosition(), {-0.045f, -0.01f, -0.023f});
    s.conductor->moveLeftHandIn();
    s.run(0.55);
    expectNear(s.leftPivot->transform().localPosition(), {-0.035f, -0.01f, -0.023f});

    s.conductor->startWhistle();
    expectNear(s.rightPivot->transform().localPosition(), {0.05f, 0.018f, -0.04f});
    s.run(3); // only the right hand's rest event brings it back
    expectNear(s.rightPivot->transform().localPosition(), {0.05f, 0.018f, -0.04f});
}

TEST(MovingConductor, TheIdleLoopPromptsEveryTwentySecondsAndRestartsFromZero) {
    ConductorScene s;
    s.begin();
    // The scene's clock need not be at zero after begin(), so the prompts are timed from here.
    const double t0 = s.world.time().time;
    s.conductor->startConductorIdleLoop();
    s.run(47.5);
    std::vector<double> prompts;
    // The voice events are filtered by id, so any other line spoken would not count as a prompt.
    for (const auto& e : s.events("voice"))
        if (e["id"] == soundHandlerConductor::ESpin) prompts.push_back(e["t"].get<double>() - t0);
    ASSERT_EQ(prompts.size(), 3u);
    // Each pass lasts 20 s and prompts 3 s in: 0 + 3, 20 + 3 and 40 + 3. The run of 47.5 s crosses
    // the restarts at 20 s and 40 s, hence two reset lines in the log.
    EXPECT_NEAR(prompts[0], 3, 0.02);
    EXPECT_NEAR(prompts[1], 23, 0.02);
    EXPECT_NEAR(prompts[2], 43, 0.02);
    EXPECT_EQ(std::count(s.logLines().begin(), s.logLines().end(), "IDLE RESET TO 0!"), 2);

    // A stop at 5 s into a pass silences the voice and restarts the pattern from 0.
    s.conductor->stopConductorIdleLoop();
    EXPECT_EQ(s.events("voice-stop").size(), 1u);
    s.run(30);
    EXPECT_EQ(s.events("voice").size(), 3u) << "stopped";
    // A new origin, because the loop must count from its restart. Had it gone on from 7.5 s into
    // the third pass, the next prompt would come 15.5 s later instead of 3.
    const double t1 = s.world.time().time;
    s.conductor->startConductorIdleLoop();
    // The check just before 3 s and the one just after it hold the prompt inside a window of 0.2
    // s.
    s.run(2.9);
    EXPECT_EQ(s.events("voice").size(), 3u);
    s.run(0.2);
    ASSERT_EQ(s.events("voice").size(), 4u);
    EXPECT_NEAR(s.events("voice")[3]["t"].get<double>() - t1, 3, 0.02);
}

// The scene's clips carry no events here, so the return and the rest come from the loop itself and
// not from a chain of clips.
TEST(MovingConductor, ThePromptPointsAndTheLoopRestsTheHandsFourSecondsLater) {
    ConductorScene s;
    s.begin();
    s.conductor->startConductorIdleLoop();
    s.run(3.05);
    EXPECT_FALSE(s.director->animationIdling);
    EXPECT_TRUE(s.leftAnim->isPlaying("handleft_startPointing"));
    s.run(3.0);
    EXPECT_TRUE(s.leftAnim->isPlaying("handleft_returnToIdle"));
    // Now at 7.05 s: the prompt came at 3 s and the rest follows 4 s after it.
    s.run(1.0);
    EXPECT_TRUE(s.director->animationIdling);
}

// Runs once with the hands at rest and once busy, since the animationIdling flag alone decides
// whether the stop sends both hands back.
TEST(MovingConductor, TheTweenWideStopLeavesEverythingWhereItIsAndReturnsBusyHands) {
    for (bool idle : {true, false}) {
        SCOPED_TRACE(idle ? "hands at rest" : "hands busy");
        ConductorScene s;
        s.begin();
        s.figure->transform().setLocalPosition({0.5f, -0.06f, 0.2f});
        s.conductor->showConductor();
        s.run(0.3);
        // Set by hand between the move and the stop, so the two passes differ in nothing but the
        // flag.
        s.director->animationIdling = idle;
        const Vec3 at = s.figure->transform().localPosition();
        s.conductor->stopAllSpeechCoroutine();
        // Counts the tweens of the whole world, not just the figure's, and expects none at once.
        EXPECT_EQ(s.world.tweens().running(), 0u);
        s.run(0.1);
        EXPECT_EQ(s.leftAnim->isPlaying("handleft_returnToIdle"), !idle);
        EXPECT_EQ(s.rightAnim->isPlaying("handright_returnToIdle"), !idle);
        s.run(1.0);
        // A full second later the figure has not moved, although the stopped move would have been
        // over by then.
        expectNear(s.figure->transform().localPosition(), at);
        // No post was set, so the move leads from x = 0.5 to 0. A value above 0.01 proves that it
        // was cut short and had not simply arrived.
        EXPECT_GT(at.x, 0.01f) << "short of its post";
    }
}

TEST(MovingConductor, ASpinWithBusyHandsReturnsThemAndStraightensTheBody) {
    ConductorScene s;
    s.begin();
    // The flag is static and outlives each scene, so a value left by an earlier test is cleared
    // here.
    spinnerHandler::spinning = false;
    // Makes the hands busy: startPointing lowers animationIdling. The picture and the lean give
    // the spin something to undo.
    s.conductor->startPointing();
    s.conductor->changeBodyToThree();
    s.figure->transform().setLocalRotation(kLean);
    s.director->spin(-600);
    // The picture is back before any frame runs; the hands need their fade and the body its
    // delayed turn.
    EXPECT_EQ(ConductorScene::showing(s.body), "body0");
    s.run(0.35);
    EXPECT_TRUE(s.leftAnim->isPlaying("handleft_returnToIdle"));
    EXPECT_TRUE(s.rightAnim->isPlaying("handright_returnToIdle"));
    // 1.65 s after the spin, which covers bodyReset's pause of half a second and its turn of one
    // second.
    s.run(1.3);
    EXPECT_TRUE(sameRotation(s.figure->transform().localRotation(), kUp)) << "bodyReset";
}

} // namespace
