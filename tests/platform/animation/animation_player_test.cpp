/*
 * Checks how the animation player starts, blends, queues and stops clips, by the pose that ends up
 * on the object. Each test adds clips to the fixture's player, starts them by name and steps the
 * world, 0.05 s a frame unless told otherwise. Most clips move local x linearly or hold it still,
 * so x reads directly as clip time or as blend weight. The default cross-fade lasts 0.3 s, which
 * is six such frames, and many of the frame counts follow from that.
 */
#include "animation_fixture.h"

#include "platform/animation/animation_system.h"
#include "platform/tween/tweens.h"

using namespace platform;
using animtest::AnimWorld;
using animtest::pose;
using animtest::slide;

namespace {

using Player = AnimWorld;

TEST_F(Player, PlayShowsTheClipFromItsFirstFrameAndAOnceClipStopsOnItsLastPose) {
    player->addClip(slide("startbutton_down", 0.5f, 0, 1));
    EXPECT_TRUE(player->play("startbutton_down"));
    EXPECT_TRUE(player->isPlaying("startbutton_down"));
    // 0.4 s of a 0.5 s slide from 0 to 1 gives 0.8. The fifth frame lands on the end, where a Once
    // clip keeps its last pose but no longer counts as playing.
    frames(4, 0.1f);
    EXPECT_NEAR(x(), 0.8f, 1e-5f);
    frames(1, 0.1f);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_FALSE(player->isPlaying("startbutton_down"));
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(Player, ClampHoldsItsLastPoseAndKeepsPlayingLoopStartsOver) {
    // Unlike a Once clip, a Clamp clip goes on playing after its end, here 1 s into a 0.4 s clip,
    // until something else stops it.
    player->addClip(slide("hold", 0.4f, 0, 2, WrapMode::Clamp));
    player->play("hold");
    frames(10, 0.1f);
    EXPECT_FLOAT_EQ(x(), 2.0f);
    EXPECT_TRUE(player->isPlaying("hold"));

    player->addClip(slide("spin", 0.4f, 0, 2, WrapMode::Loop));
    player->play("spin");
    frames(5, 0.1f); // 0.5 s: a tenth into its second pass... a quarter of 0.4
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    EXPECT_FALSE(player->isPlaying("hold")) << "play stops the other clips of its layer";
}

TEST_F(Player, CrossFadeBlendsByWeightOverThreeTenthsOfASecond) {
    player->addClip(pose("handleft_idle", 0));
    player->addClip(pose("handleft_startPointing", 1));
    player->play("handleft_idle");
    frames(1);
    EXPECT_TRUE(player->crossFade("handleft_startPointing"));
    struct Step {
        int frames;
        float weightIn;
    };
    // The frame counts add up to 1, 3 and 5 of the six fade frames, so the incoming weights are
    // 1/6, 3/6 and 5/6 and the outgoing clip has the rest. With poses at 0 and 1, x equals the
    // incoming weight.
    for (const Step s : {Step{1, 1.0f / 6}, Step{2, 0.5f}, Step{2, 5.0f / 6}}) {
        frames(s.frames);
        EXPECT_NEAR(player->weight("handleft_startPointing"), s.weightIn, 1e-4f);
        EXPECT_NEAR(player->weight("handleft_idle"), 1 - s.weightIn, 1e-4f);
        EXPECT_NEAR(x(), s.weightIn, 1e-4f) << "the mean of the two poses by weight";
    }
    frames(1);
    EXPECT_FLOAT_EQ(player->weight("handleft_startPointing"), 1.0f);
    EXPECT_FALSE(player->isPlaying("handleft_idle"));
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

// With no clip to fade from, the blend starts at the object's own position, -1. Halfway through
// only a value between the two ends is required; the full pose is due after 0.3 s.
TEST_F(Player, CrossFadeFromRestMovesFromWhereTheObjectStands) {
    player->addClip(pose("up", 1));
    obj.transform().setLocalPosition({-1, 0, 0});
    player->crossFade("up");
    frames(3); // half way
    EXPECT_GT(x(), -1.0f);
    EXPECT_LT(x(), 1.0f);
    frames(3);
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

TEST_F(Player, AFadingOutClipStillCountsAsPlaying) {
    player->addClip(slide("startbutton_down", 1, 0, 1));
    player->addClip(slide("startbutton_up", 1, 1, 0));
    player->play("startbutton_down");
    frames(2);
    player->crossFade("startbutton_up");
    EXPECT_TRUE(player->isPlaying("startbutton_down"));
    // 0.35 s is just longer than the fade. Until it ends both clips count as playing, so callers
    // cannot take isPlaying to mean "the newest clip".
    frames(7);
    EXPECT_FALSE(player->isPlaying("startbutton_down"));
    EXPECT_TRUE(player->isPlaying("startbutton_up"));
}

TEST_F(Player, QueuedCrossFadeWaitsForThePlayingClipToComplete) {
    player->addClip(slide("handleft_returnToIdle", 1, 0, 1));
    player->addClip(pose("handleft_idle", 5));
    player->play("handleft_returnToIdle");
    frames(4); // 0.2 s
    EXPECT_TRUE(player->crossFadeQueued("handleft_idle"));
    EXPECT_FALSE(player->isPlaying("handleft_idle"));
    // x equals the clip's time here, so 0.95 also shows that the waiting clip does not yet mix
    // into the pose.
    frames(15); // 0.95 s
    EXPECT_FALSE(player->isPlaying("handleft_idle"));
    EXPECT_NEAR(x(), 0.95f, 1e-4f);
    frames(1); // 1.0 s: the clip completes on its last pose, the queued one starts
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_TRUE(player->isPlaying("handleft_idle"));
    EXPECT_FALSE(player->isPlaying("handleft_returnToIdle"));
    frames(6); // and fades in over 0.3 s
    EXPECT_FLOAT_EQ(x(), 5.0f);
    EXPECT_FLOAT_EQ(player->weight("handleft_idle"), 1.0f);
}

// A loop never completes by itself, so the queued clip waits for the end of the current pass: 8 +
// 11 frames reach 0.95 s, and one more reaches 1.0 s.
TEST_F(Player, QueuedCrossFadeBehindALoopWaitsForTheEndOfItsPass) {
    player->addClip(slide("wave", 1, 0, 1, WrapMode::Loop));
    player->addClip(pose("rest", 3));
    player->play("wave");
    frames(8); // 0.4 s
    player->crossFadeQueued("rest");
    frames(11);
    EXPECT_FALSE(player->isPlaying("rest"));
    frames(1); // 1.0 s: the pass ends
    EXPECT_TRUE(player->isPlaying("rest"));
}

// No frame is stepped in between: the clip must count as playing as soon as the call returns.
TEST_F(Player, QueuedCrossFadeWithNothingPlayingStartsAtOnce) {
    player->addClip(pose("rest", 3));
    player->crossFadeQueued("rest");
    EXPECT_TRUE(player->isPlaying("rest"));
}

// A failed lookup must not stop or reweight the clip that is running. It stands at 0.2 after four
// frames and goes on to 0.25 with the next.
TEST_F(Player, AnUnknownClipChangesNothing) {
    player->addClip(slide("handleft_idle", 1, 0, 1, WrapMode::Loop));
    player->play("handleft_idle");
    frames(4);
    const float before = x();
    EXPECT_FALSE(player->play("no_such_clip"));
    EXPECT_FALSE(player->crossFade("no_such_clip"));
    EXPECT_FALSE(player->crossFadeQueued("no_such_clip"));
    EXPECT_FALSE(player->isPlaying("no_such_clip"));
    player->stop("no_such_clip");
    EXPECT_TRUE(player->isPlaying("handleft_idle"));
    EXPECT_FLOAT_EQ(player->weight("handleft_idle"), 1.0f);
    EXPECT_FLOAT_EQ(x(), before);
    frames(1);
    EXPECT_NEAR(x(), 0.25f, 1e-5f);
}

TEST_F(Player, AStoppedPlayerLeavesTheTransformToTweens) {
    player->addClip(pose("handleft_idle", 0));
    player->play("handleft_idle");
    frames(2);
    // A playing clip sets the position every frame and would fight the tween. Once stopped, the
    // player must leave the transform alone, and the tween ends exactly on its target after 10
    // frames, or 0.5 s.
    player->stop();
    world.tweens().moveTo(obj, {-0.045f, -0.01f, -0.023f}, {.time = 0.5f, .ease = Ease::CubicOut});
    frames(10);
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{-0.045f, -0.01f, -0.023f}));
}

TEST_F(Player, CurvesMoveNamedChildrenAndTurnThroughEulerKeys) {
    GameObject& hand = world.createObject("c_handleft", &obj);
    GameObject& finger = world.createObject("finger", &hand);
    AnimationClip c;
    c.name = "point";
    c.length = 1;
    // Euler keys are interpolated as angles, so whole turns count: 720 * 0.625 = 450, which reads
    // as 90. Quaternion keys would see the same rotation at both ends and not turn at all.
    c.curves.push_back({.path = "c_handleft", .eulerRotation = {{0, {0, 0, 0}}, {1, {0, 0, 720}}}});
    c.curves.push_back({.path = "c_handleft/finger", .scale = {{0, {1, 1, 1}}, {1, {3, 3, 3}}}});
    c.curves.push_back({.path = "nobody", .position = {{0, {9, 9, 9}}}});
    player->addClip(std::move(c));
    player->play("point");
    frames(5, 0.125f); // 0.625 s: 450 degrees, so 90
    EXPECT_NEAR(hand.transform().localEulerAngles().z, 90.0f, 1e-3f);
    // 1 + 2 * 0.625 = 2.25. The path is followed from the player's object through each named
    // child.
    EXPECT_NEAR(finger.transform().localScale().x, 2.25f, 1e-5f);
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{0, 0, 0}))
        << "a curve for a missing object does nothing";
}

// Curves on the same target are averaged, not added or overwritten: (0 + 2) / 2 = 1.
TEST_F(Player, TwoCurvesOfOneClipOnOneObjectMeetHalfWay) {
    AnimationClip c;
    c.name = "both";
    c.length = 1;
    c.curves.push_back({.path = "", .position = {{0, {0, 0, 0}}}});
    c.curves.push_back({.path = "", .position = {{0, {2, 0, 0}}}});
    player->addClip(std::move(c));
    player->play("both");
    frames(1);
    EXPECT_FLOAT_EQ(x(), 1.0f) << "each curve weighs half, as two clips of one layer would";
}

// A cross-fade takes weight only from clips on its own layer. Halfway through, the upper clip
// covers the lower one by half, 0 * 0.5 + 4 * 0.5 = 2, and at full weight it hides it.
TEST_F(Player, AHigherLayerOverridesByItsWeight) {
    AnimationClip base = pose("walk", 0);
    AnimationClip top = pose("wave", 4);
    top.layer = 1;
    player->addClip(std::move(base));
    player->addClip(std::move(top));
    player->play("walk");
    player->crossFade("wave"); // fades in on its own layer; walk keeps its weight
    frames(3);
    EXPECT_FLOAT_EQ(player->weight("walk"), 1.0f);
    EXPECT_NEAR(x(), 4 * 0.5f, 1e-4f);
    frames(3);
    EXPECT_FLOAT_EQ(x(), 4.0f);
}

// The 20 frames spent inactive add no clip time: 0.5 s before and 0.5 s after make 1.0 s, and x
// equals the time. The inactive player is also gone from the animation system's count.
TEST_F(Player, PausesWhileItsObjectIsInactive) {
    player->addClip(slide("slow", 2, 0, 2));
    player->play("slow");
    frames(10); // 0.5 s
    obj.setActive(false);
    EXPECT_EQ(world.animation().playerCount(), 0u);
    frames(20);
    obj.setActive(true);
    frames(10);
    EXPECT_NEAR(x(), 1.0f, 1e-4f);
    EXPECT_NEAR(player->time("slow"), 1.0, 1e-6);
}

// This object is added after the world has begun. Setting defaultClip after addComponent is still
// in time, since it takes effect by the next frame without a call to play.
TEST_F(Player, DefaultClipPlaysOnStart) {
    GameObject& other = world.createObject("star");
    auto& p = other.addComponent<AnimationPlayer>();
    p.addClip(pose("shine", 7));
    p.defaultClip = "shine";
    frames(1);
    EXPECT_TRUE(p.isPlaying("shine"));
    EXPECT_FLOAT_EQ(other.transform().localPosition().x, 7.0f);
}

} // namespace
