// The hand clips' event handlers, reached by name as animation events reach them.
#include "conductor_scene.h"

#include <gtest/gtest.h>

namespace {

// Each row gets a fresh scene twice, once with the flag raised and once lowered, because a handler
// that leaves the flag alone can only be told from one that sets it by trying both.
TEST(HandEvents, EachHandlerCrossFadesToTheClipItsNamePairsItWith) {
    struct Case {
        bool left;
        const char* handler;
        const char* clip;
        int idleAfter; // animationIdling after the call from false: 0, 1, or -1 unchanged
    } cases[] = {
        {true, "cf_returnIdle", "handleft_returnToIdle", -1},
        {true, "cf_startPointing", "handleft_startPointing", 0},
        {true, "cf_continuePointing", "handleft_continuePointing", -1},
        {true, "continueChooseTicket", "handleft_continueChooseTicket", -1},
        {false, "cf_returnIdle", "handright_returnToIdle", -1},
        {false, "cf_startWhistle", "handright_startWhistle", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        for (bool before : {true, false}) {
            ConductorScene s;
            s.begin();
            // Set after begin(), which raises the flag itself and would overwrite an earlier
            // value.
            s.director->animationIdling = before;
            platform::GameObject* pivot = c.left ? s.leftPivot : s.rightPivot;
            // The result is the number of handlers reached: 1 here, and 0 for a name that the
            // pivot's components lack.
            EXPECT_EQ(pivot->sendMessage(c.handler), 1);
            EXPECT_EQ(s.director->animationIdling, c.idleAfter < 0 ? before : c.idleAfter == 1);
            // Just longer than the 0.3 s fade, so the new clip must have its full weight.
            s.run(0.35);
            auto* anim = c.left ? s.leftAnim : s.rightAnim;
            EXPECT_NEAR(anim->weight(c.clip), 1.0f, 1e-4f);
        }
    }
}

// The left rest waits in the queue for the playing clip to end, unlike the right rest in the next
// test, which fades in over it.
TEST(HandEvents, TheLeftRestJumpsHomeRaisesTheFlagAndQueuesItsClip) {
    ConductorScene s;
    s.begin();
    s.conductor->startPointing(); // a one-second once clip
    // Moves the pivot off its rest place, so that the jump home can be seen.
    s.leftPivot->transform().setLocalPosition({-0.045f, -0.01f, -0.023f});
    s.run(0.4);
    s.leftPivot->sendMessage("cf_idle");
    EXPECT_EQ(s.leftPivot->transform().localPosition(), MovingConductor::kLeftHandRest);
    EXPECT_TRUE(s.director->animationIdling);
    // Now 0.8 s into the one-second pointing clip: it still plays, and the queued rest clip has no
    // weight yet.
    s.run(0.4);
    EXPECT_TRUE(s.leftAnim->isPlaying("handleft_startPointing"));
    EXPECT_EQ(s.leftAnim->weight("handleft_idle"), 0.0f) << "waits for the playing clip";
    // At 1.4 s the pointing clip is over and the rest clip has begun.
    s.run(0.6);
    EXPECT_GT(s.leftAnim->weight("handleft_idle"), 0.0f);
}

TEST(HandEvents, TheRightRestJumpsHomeAndFadesAtOnceLeavingTheFlag) {
    ConductorScene s;
    s.begin();
    s.conductor->startWhistle();
    s.run(0.2);
    // Lowered by hand so that a handler raising it, as the left one does, would fail the check
    // below.
    s.director->animationIdling = false;
    s.rightPivot->sendMessage("cf_idle");
    // startWhistle put the pivot elsewhere at once, so equality here proves the jump; no frame
    // runs between the message and the check.
    EXPECT_EQ(s.rightPivot->transform().localPosition(), MovingConductor::kRightHandRest);
    EXPECT_FALSE(s.director->animationIdling);
    s.run(0.35);
    EXPECT_NEAR(s.rightAnim->weight("handright_idle"), 1.0f, 1e-4f);
}

TEST(HandEvents, BodyEventsOnTheLeftHandLeanStraightenAndRepaintTheFigure) {
    ConductorScene s;
    s.begin();
    // Pictures count from zero in the list, so "Three" shows body2. The message goes to the hand's
    // pivot but changes the figure's body.
    s.leftPivot->sendMessage("changeBodyToThree");
    EXPECT_EQ(ConductorScene::showing(s.body), "body2");
    s.leftPivot->sendMessage("changeBodyToTwo");
    EXPECT_EQ(ConductorScene::showing(s.body), "body1");
    s.leftPivot->sendMessage("changeBodyToOne");
    EXPECT_EQ(ConductorScene::showing(s.body), "body0");

    s.leftPivot->sendMessage("bodyRotateDiagR");
    // The turn takes one second; the extra 0.05 s lets its last frame land.
    s.run(1.05);
    EXPECT_NEAR(s.figure->transform().localEulerAngles().x, 277, 1e-2);
    s.leftPivot->sendMessage("bodyRotateUp");
    s.run(1.05);
    EXPECT_NEAR(s.figure->transform().localEulerAngles().x, 270, 1e-2);

    EXPECT_EQ(s.rightPivot->sendMessage("changeBodyToThree"), 0) << "the right hand has none";
    EXPECT_EQ(ConductorScene::showing(s.body), "body0");
}

TEST(HandEvents, ClipEventsChainAPointingGestureBackToRest) {
    // What the packaged clips do: start pointing, go on pointing, return, rest.
    ConductorScene s;
    // Puts an event at time 1, the very end of the one-second clip, so each clip hands over to the
    // next as it finishes.
    auto add = [&](const char* clip, const char* next) {
        platform::AnimationClip c = ConductorScene::clip(clip);
        c.events.push_back({.time = 1, .function = next});
        s.leftAnim->addClip(std::move(c));
    };
    add("handleft_startPointing", "cf_continuePointing");
    add("handleft_continuePointing", "cf_returnIdle");
    add("handleft_returnToIdle", "cf_idle");
    s.begin();
    s.conductor->startPointing();
    s.run(1.05);
    EXPECT_TRUE(s.leftAnim->isPlaying("handleft_continuePointing"));
    EXPECT_FALSE(s.director->animationIdling);
    // About 2.05 s after the start: the second clip's event has fired too. The flag stays down
    // until the third clip's event calls cf_idle, near 3 s.
    s.run(1.0);
    EXPECT_TRUE(s.leftAnim->isPlaying("handleft_returnToIdle"));
    s.run(1.0);
    EXPECT_TRUE(s.director->animationIdling);
    // The rest clip starts only after the return clip and then needs its fade, so its full weight
    // is checked half a second later.
    s.run(0.5);
    EXPECT_NEAR(s.leftAnim->weight("handleft_idle"), 1.0f, 1e-4f);
}

} // namespace
