/*
 * Starts move, rotation and value tweens on fresh objects, moves time on with fixed steps of the
 * world, then compares transforms, ids and recorded calls with values worked out by hand or from
 * the easing function. gtest builds a new fixture for each test, so a test begins with an empty
 * world and no running tweens. Calls made by a tween reach a Recorder component by method name,
 * and its onDone hook lets a test stop or start tweens from inside a completion call. Exact
 * comparisons are used where a tween must land on its target itself, and tolerances where a value
 * is interpolated or derived.
 */
#include "tween_fixture.h"

#include "platform/tween/tween_rotation.h"

#include <algorithm>
#include <cmath>

using namespace platform;
using tweentest::Recorder;
using tweentest::TweenWorld;

namespace {

// Signed smallest difference b - a of two angles, in (-180, 180].
double angleStep(double a, double b) {
    // fmod keeps the sign of the difference, so d lies strictly between -360 and 360 and one
    // correction is enough. From 350 to 10 the difference is -340, which becomes 20. The second
    // test includes -180 so that a half turn comes out as +180 whichever way it was measured.
    double d = std::fmod(b - a, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

using Tweening = TweenWorld;

TEST_F(Tweening, MoveEndsExactlyOnItsTargetInTheFrameItsTimeIsUp) {
    GameObject& obj = make("window");
    auto& rec = obj.addComponent<Recorder>();
    obj.transform().setLocalPosition({1, 2, 3});
    const TweenId id =
        tweens().moveTo(obj, {0, 0, 0.5f}, {.time = 1.0f, .ease = Ease::CubicOut, .onComplete = "done"});
    EXPECT_TRUE(tweens().isRunning(id));

    frames(3, 0.1f); // 0.3 s: cubic out of 0.3 is 0.657
    const float f = static_cast<float>(evaluate(Ease::CubicOut, 0.3));
    const Vec3 expected = Vec3{1, 2, 3} + (Vec3{0, 0, 0.5f} - Vec3{1, 2, 3}) * f;
    EXPECT_NEAR(obj.transform().localPosition().x, expected.x, 1e-5f);
    EXPECT_NEAR(obj.transform().localPosition().z, expected.z, 1e-5f);

    // Cubic out has covered 0.999 of the way at 0.9 s, so x is still about 0.001 short of its
    // target and the inequality below holds.
    frames(6, 0.1f); // 0.9 s
    EXPECT_EQ(rec.completed, 0);
    EXPECT_NE(obj.transform().localPosition(), (Vec3{0, 0, 0.5f}));
    frames(1, 0.1f); // 1.0 s
    // Exact equality on purpose: the last frame has to write the target itself, not an
    // interpolated value that is off by a rounding.
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{0, 0, 0.5f}));
    ASSERT_EQ(rec.completed, 1);
    // The Recorder notes the frame count inside the completion call, so equality here shows that
    // the call came in the very frame just stepped, not one later.
    EXPECT_EQ(rec.completedInFrame[0], world.time().frameCount);
    EXPECT_FALSE(tweens().isRunning(id));

    // Half a second more, in which a tween that had not been retired would call again.
    frames(30);
    EXPECT_EQ(rec.completed, 1) << "a completion call runs once";
    EXPECT_EQ(tweens().running(), 0u);
}

// The parent is shifted and turned a quarter about z, so local and world coordinates of the child
// differ. The local move takes x from 1 to 1 + 7 = 8, although in the world the layer travels
// along y.
TEST_F(Tweening, MoveByAddsToTheStartInTheChosenSpace) {
    GameObject& parent = make("layers");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalRotation(fromEuler({0, 0, 90}));
    GameObject& layer = world.createObject("hills", &parent);
    layer.transform().setLocalPosition({1, 0, 0});

    tweens().moveBy(layer, {7, 0, 0}, {.time = 5.5f, .ease = Ease::CubicOut, .space = Space::Local});
    frames(55, 0.1f);
    EXPECT_EQ(layer.transform().localPosition(), (Vec3{8, 0, 0}));

    // Read after the first tween has ended, since the second one adds its offset to wherever the
    // layer stands when it starts.
    const Vec3 worldStart = layer.transform().position();
    tweens().moveBy(layer, {0, 0, 2}, {.time = 1, .space = Space::World});
    frames(10, 0.1f);
    const Vec3 worldEnd = layer.transform().position();
    EXPECT_NEAR(worldEnd.x, worldStart.x, 1e-5f);
    EXPECT_NEAR(worldEnd.y, worldStart.y, 1e-5f);
    EXPECT_NEAR(worldEnd.z, worldStart.z + 2, 1e-5f);
}

TEST_F(Tweening, RotateByTurnsAboutTheObjectsOwnAxesInLocalAndTheScenesInWorld) {
    // Tilted 90 degrees about x first, so its own z axis is not the scene's: a quarter turn
    // about z then swings its x axis out of the xy plane in local space and keeps it there in world.
    struct Case {
        Space space;
        Vec3 xAxisEnd; // where the object's x axis points after the turn
    };
    // After the tilt the object's own z axis lies along the world's y axis, so the local turn
    // carries x onto the z axis, while the world turn carries it onto y. Magnitudes are compared,
    // so the expectation holds whichever way a positive angle turns.
    for (const Case& c : {Case{Space::Local, {0, 0, 1}}, Case{Space::World, {0, 1, 0}}}) {
        GameObject& obj = make("spinCylinder");
        obj.transform().setLocalRotation(fromEuler({90, 0, 0}));
        tweens().rotateBy(obj, {0, 0, 90}, {.time = 0.5f, .space = c.space});
        frames(5, 0.1f);
        const Vec3 x = rotate(obj.transform().rotation(), {1, 0, 0});
        EXPECT_NEAR(std::abs(x.x), std::abs(c.xAxisEnd.x), 1e-5f) << int(c.space);
        EXPECT_NEAR(std::abs(x.y), std::abs(c.xAxisEnd.y), 1e-5f) << int(c.space);
        EXPECT_NEAR(std::abs(x.z), std::abs(c.xAxisEnd.z), 1e-5f) << int(c.space);
        // Its tilt about x stays what it was in world space: its y axis still lies along world z.
        if (c.space == Space::World) {
            // A turn about world z leaves an axis that lies along world z where it is.
            EXPECT_NEAR(std::abs(rotate(obj.transform().rotation(), {0, 1, 0}).z), 1, 1e-5f);
        }
    }
}

// The amount of turn has to be eased as an angle. Interpolating between the first and last
// orientation would lose the whole turns: 3620 degrees ends where 20 degrees does, ten turns
// short.
TEST_F(Tweening, SpinByHugeAnglesTurnsTheWholeWayAndRestsExactly) {
    struct Case {
        float start, power;
    };
    // The rests are 20, 20 + 147 = 167, 212.5 - 25000.5 = -24788, which is 52 after adding 69
    // turns, and 42000, which is 240 after taking off 116 turns.
    for (const Case c : {Case{0, 3620}, Case{20, 36000 + 147}, Case{212.5f, -25000.5f}, Case{0, 60 * 700}}) {
        GameObject& wheel = make("spinCylinder");
        auto& rec = wheel.addComponent<Recorder>();
        wheel.transform().setLocalEulerAngles({0, 0, c.start});
        const Quat start = wheel.transform().localRotation();
        tweens().rotateBy(
            wheel, {0, 0, c.power},
            {.time = 2.5f, .ease = Ease::CubicOut, .space = Space::Local, .onComplete = "done"});

        // Every frame the wheel stands where the eased fraction of the whole turn puts it.
        int frame = 0;
        // The frame limit ends the loop if the completion call never comes; the frame count check
        // after it then fails instead of the test hanging.
        while (rec.completed == 0 && frame < 1000) {
            frames(1);
            ++frame;
            // f is a double, which makes the product and the sum below doubles too. Floats near
            // 42000 lie about 0.004 degrees apart, coarser than the tolerance of 0.002.
            const double f = evaluate(Ease::CubicOut, std::min(1.0, frame / 150.0));
            const double expected = wrapDegrees(c.start + c.power * f);
            // Compared through angleStep, because angles just below 360 and just above 0 are
            // neighbours although their numbers are far apart.
            ASSERT_NEAR(angleStep(expected, wheel.transform().localEulerAngles().z), 0.0, 2e-3)
                << "start " << c.start << " power " << c.power << " frame " << frame;
        }
        EXPECT_EQ(frame, 150) << "2.5 s at 60 frames a second";
        const Quat rest = turnBy(start, {0, 0, c.power}, 1.0, Space::Local);
        const Quat q = wheel.transform().localRotation();
        // No absolute value here: q and -q are the same rotation, yet the wheel must rest on the
        // quaternion with the same sign as the one turnBy gives for the full fraction.
        EXPECT_NEAR(glm::dot(q, rest), 1.0f, 1e-6f);
        const double restAngle = wrapDegrees(static_cast<double>(c.start) + c.power);
        EXPECT_NEAR(angleStep(restAngle, wheel.transform().localEulerAngles().z), 0.0, 1e-4)
            << c.start << " + " << c.power;
    }
}

TEST_F(Tweening, SpinBy3620FromRestLandsOnTwenty) {
    GameObject& wheel = make("spinCylinder");
    tweens().rotateBy(wheel, {0, 0, 3620}, {.time = 2.5f, .ease = Ease::CubicOut});
    frames(150);
    // 3620 is ten turns and 20 degrees. The exact comparison leaves no room for rounding left over
    // from the ten turns.
    EXPECT_EQ(wheel.transform().localRotation(), fromEuler({0, 0, 20}));
    EXPECT_NEAR(wheel.transform().localEulerAngles().z, 20.0f, 1e-4f);
}

TEST_F(Tweening, RotateToTakesTheShorterWayAndEndsOnTheTarget) {
    GameObject& wheel = make("spinCylinder");
    wheel.transform().setLocalEulerAngles({0, 0, 350});
    // From 350 the shorter way to 10 is 20 degrees forward through 0, so half the time puts the
    // wheel at 0. The long way back would have it at 180 by then.
    tweens().rotateTo(wheel, {0, 0, 10}, {.time = 1, .ease = Ease::Linear});
    frames(5, 0.1f);
    EXPECT_NEAR(angleStep(0, wheel.transform().localEulerAngles().z), 0.0, 1e-3);
    frames(5, 0.1f);
    EXPECT_EQ(wheel.transform().localRotation(), fromEuler({0, 0, 10}));
}

TEST_F(Tweening, RotateToInWorldSpaceUndoesTheParentsTurn) {
    GameObject& parent = make("rig");
    parent.transform().setLocalEulerAngles({0, 90, 0});
    GameObject& cam = world.createObject("camera", &parent);
    tweens().rotateTo(cam, {0, 0, 0}, {.time = 2, .ease = Ease::CubicOut, .space = Space::World});
    frames(20, 0.1f);
    // To face along the world's axes the camera needs a local turn that cancels the parent's 90
    // degrees. The absolute value of the dot product accepts q and -q, which are the same
    // orientation.
    const Quat q = cam.transform().rotation();
    EXPECT_NEAR(std::abs(glm::dot(q, kIdentity)), 1.0f, 1e-5f);
}

TEST_F(Tweening, StopAllLeavesEveryPropertyWhereItWasAndCallsNothing) {
    GameObject& obj = make("conductor");
    auto& rec = obj.addComponent<Recorder>();
    tweens().moveTo(obj, {10, 0, 0}, {.time = 1, .onComplete = "done"});
    tweens().rotateBy(obj, {0, 0, 90}, {.time = 1, .onComplete = "done"});
    tweens().value(obj, 0, 1, {.time = 1, .onComplete = "done", .onUpdate = "take"});
    frames(5, 0.1f);
    // Counted before the stop, so that a value handed over by the stop itself or by a later frame
    // would show.
    const size_t valuesAtStop = rec.values.size();
    tweens().stopAll();
    EXPECT_EQ(tweens().running(), 0u);
    // Two seconds, well past the tweens' one second, so a tween that had survived the stop would
    // have finished and called. Stopped half way, the properties must stay at 5 of 10 and 45 of 90
    // degrees.
    frames(20, 0.1f);
    EXPECT_NEAR(obj.transform().localPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(obj.transform().localEulerAngles().z, 45.0f, 1e-4f);
    EXPECT_EQ(rec.values.size(), valuesAtStop);
    EXPECT_EQ(rec.completed, 0);

    // A tween started after the stop runs normally.
    tweens().moveTo(obj, {0, 0, 0}, {.time = 0.5f, .onComplete = "done"});
    frames(5, 0.1f);
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(rec.completed, 1);
}

TEST_F(Tweening, StopAllOfOneObjectStopsWhatActsOnItOrCallsIt) {
    GameObject& window = make("junaikkuna");
    GameObject& station = make("RedStation");
    GameObject& director = make("spinCylinder");
    tweens().moveTo(window, {0, 0, 0.5f}, {.time = 1});
    // This tween moves the station but calls the director when it completes, so stopping the
    // director's tweens takes it along. The next one on the station has no tie to the director and
    // stays.
    tweens().moveTo(station, {1, 0, 0}, {.time = 1, .onComplete = "done", .onCompleteTarget = &director});
    const TweenId keeps = tweens().moveTo(station, {0, 5, 0}, {.time = 1});
    tweens().stopAll(director);
    // No frame is stepped in this test: the counts must drop from 3 to 2 to 1 as soon as each stop
    // returns.
    EXPECT_EQ(tweens().running(), 2u);
    tweens().stopAll(window);
    EXPECT_EQ(tweens().running(), 1u);
    EXPECT_TRUE(tweens().isRunning(keeps));
}

TEST_F(Tweening, StopAllFromACompletionCallStopsTheRestButNotLaterStarts) {
    GameObject& obj = make("wheel");
    auto& rec = obj.addComponent<Recorder>();
    GameObject& other = make("conductor");
    tweens().moveTo(obj, {1, 0, 0}, {.time = 0.2f, .onComplete = "done"});
    tweens().moveTo(other, {10, 0, 0}, {.time = 1});
    // Runs in the second frame. The turn it starts has no completion call, so this function is not
    // entered again and cannot stop its own tween.
    rec.onDone = [&] {
        tweens().stopAll();
        tweens().rotateBy(obj, {0, 0, 30}, {.time = 0.1f});
    };
    frames(2, 0.1f);
    EXPECT_EQ(rec.completed, 1);
    // Stopped before its second step, which comes after the wheel's in start order.
    EXPECT_NEAR(other.transform().localPosition().x, 1.0f, 1e-5f);
    frames(10, 0.1f);
    EXPECT_NEAR(other.transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(obj.transform().localEulerAngles().z, 30.0f, 1e-4f);
}

TEST_F(Tweening, ValueTweenHandsEveryStepToItsMethod) {
    GameObject& obj = make("soundHandler");
    auto& rec = obj.addComponent<Recorder>();
    GameObject& other = make("speed");
    auto& elsewhere = other.addComponent<Recorder>();
    tweens().value(obj, 0.25f, 0.15f, {.time = 0.5f, .onUpdate = "take"});
    tweens().value(obj, 1, 0,
                   {.time = 0.3f, .ease = Ease::QuadIn, .onUpdate = "take", .onUpdateTarget = &other});
    frames(6, 0.1f);
    // Six frames, but five calls: one for each 0.1 s of the 0.5 s, none for the starting value and
    // none after the end. The values go 0.23, 0.21, 0.19, 0.17, 0.15.
    ASSERT_EQ(rec.values.size(), 5u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(rec.values[k], 0.25f - 0.1f * (k + 1) * 0.2f, 1e-6f) << k;
    EXPECT_EQ(rec.values.back(), 0.15f);
    ASSERT_EQ(elsewhere.values.size(), 3u);
    // A third of the time squared is 1/9, so the fall from 1 to 0 has reached 8/9. These calls go
    // to the other object because of onUpdateTarget.
    EXPECT_NEAR(elsewhere.values[0], 1 - 1.0f / 9, 1e-6f);
    EXPECT_EQ(elsewhere.values.back(), 0.0f);
}

TEST_F(Tweening, LaterStartedTweenWinsASharedProperty) {
    GameObject& station = make("RedStationSpawn");
    tweens().moveTo(station, {0, -2, -1}, {.time = 3.5f});
    frames(10, 0.1f);
    tweens().moveTo(station, {15, -2, -1}, {.time = 1});
    frames(1, 0.1f);
    // The older tween wrote first this frame; the newer one, a tenth of its way from where
    // the older had reached, wrote last.
    const Vec3 reached = Vec3{0, -2, -1} * (1.0f / 3.5f);
    // The older tween keeps x at 0, so the expected x is 15 * 0.1 = 1.5.
    EXPECT_NEAR(station.transform().localPosition().x, reached.x + (15 - reached.x) * 0.1f, 1e-4f);
    // The newer tween's second is now up, while the older has used 2.0 of its 3.5 s; the newer
    // one's last write must still be what stands.
    frames(9, 0.1f);
    EXPECT_EQ(station.transform().localPosition(), (Vec3{15, -2, -1}));
}

TEST_F(Tweening, ZeroOrNegativeTimesEndAtOnceOnTheTargetWithTheirCalls) {
    // Not-a-number is in the list because it compares false with everything, so a plain test for
    // time <= 0 would let it through.
    for (float time : {0.0f, -1.0f, std::nanf(""), -INFINITY}) {
        GameObject& obj = make("obj");
        auto& rec = obj.addComponent<Recorder>();
        const TweenOptions o{.time = time, .onComplete = "done", .onUpdate = "take"};
        tweens().moveTo(obj, {1, 2, 3}, o);
        EXPECT_EQ(obj.transform().localPosition(), (Vec3{1, 2, 3})) << time;
        tweens().rotateBy(obj, {0, 0, 720 + 45}, o);
        EXPECT_NEAR(obj.transform().localEulerAngles().z, 45.0f, 1e-4f);
        tweens().value(obj, 3, 7, o);
        ASSERT_FALSE(rec.values.empty());
        EXPECT_EQ(rec.values.back(), 7.0f);
        // Three tweens, three completions, and no frame was stepped: the calls run before the
        // starting call returns.
        EXPECT_EQ(rec.completed, 3) << time;
        EXPECT_EQ(tweens().running(), 0u);
    }
}

TEST_F(Tweening, NotANumberTargetsStartNothing) {
    GameObject& obj = make("obj");
    auto& rec = obj.addComponent<Recorder>();
    obj.transform().setLocalPosition({1, 1, 1});
    const float nan = std::nanf("");
    // With zero time a tween that did start would end at once, so its move or its calls would
    // already be visible to the checks below.
    const TweenOptions o{.time = 0, .onComplete = "done", .onUpdate = "take"};
    EXPECT_FALSE(tweens().moveTo(obj, {nan, 0, 0}, o));
    EXPECT_FALSE(tweens().moveBy(obj, {0, INFINITY, 0}, o));
    EXPECT_FALSE(tweens().rotateTo(obj, {0, 0, nan}, o));
    EXPECT_FALSE(tweens().rotateBy(obj, {nan, 0, 0}, o));
    EXPECT_FALSE(tweens().value(obj, nan, 1, o));
    EXPECT_FALSE(tweens().value(obj, 0, nan, o));
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{1, 1, 1}));
    EXPECT_EQ(obj.transform().localRotation(), kIdentity);
    EXPECT_EQ(rec.completed, 0);
    EXPECT_TRUE(rec.values.empty());
}

TEST_F(Tweening, UnknownNamesDoNothingAndTheTweenStillEnds) {
    GameObject& obj = make("obj");
    // The Recorder gives the lookup a component to search, but neither name is in its table.
    obj.addComponent<Recorder>();
    tweens().moveTo(obj, {1, 0, 0}, {.time = 0.2f, .onComplete = "nobodyKnowsMe", .onUpdate = "norMe"});
    frames(2, 0.1f);
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(tweens().running(), 0u);
}

TEST_F(Tweening, IdsOfEndedTweensStayEndedWhenTheirStorageIsReused) {
    GameObject& obj = make("obj");
    const TweenId first = tweens().moveTo(obj, {1, 0, 0}, {.time = 0.1f});
    frames(1, 0.1f);
    const TweenId second = tweens().moveTo(obj, {2, 0, 0}, {.time = 1});
    EXPECT_FALSE(tweens().isRunning(first));
    EXPECT_TRUE(tweens().isRunning(second));
    tweens().stop(first); // stale: must not stop the new one
    EXPECT_TRUE(tweens().isRunning(second));
    // Stopped before its first step, so the object must stay at 1, where the first tween left it.
    tweens().stop(second);
    EXPECT_FALSE(tweens().isRunning(second));
    frames(3, 0.1f);
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{1, 0, 0}));
}

TEST_F(Tweening, ACompletionCallMayChainTheNextTween) {
    GameObject& obj = make("obj");
    auto& rec = obj.addComponent<Recorder>();
    rec.onDone = [&] {
        // done() counts before it calls this, so the condition holds in the first completion
        // alone; without it each end would start another tween.
        if (rec.completed == 1) tweens().moveTo(obj, {0, 0, 0}, {.time = 0.2f, .onComplete = "done"});
    };
    tweens().moveTo(obj, {1, 0, 0}, {.time = 0.2f, .onComplete = "done"});
    frames(2, 0.1f);
    // Still on the first target at the end of the frame that chained the next tween: the new tween
    // takes its first step in the frame after.
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{1, 0, 0}));
    frames(1, 0.1f);
    EXPECT_NEAR(obj.transform().localPosition().x, 0.5f, 1e-5f);
    frames(1, 0.1f);
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(rec.completed, 2);
}

} // namespace

namespace {

// Plain moves share one transform stamp per run; a call between two moves may derive world
// values, and a later move in the same frame must still be seen.
TEST_F(Tweening, WorldValuesDerivedBetweenMovesInOneFrameSeeTheLaterMove) {
    GameObject& parent = make("spinner");
    GameObject& child = world.createObject("spinCylinder", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    std::vector<float> seen;
    auto& rec = child.addComponent<Recorder>();
    // Reading the world position here derives it from the parent's state in the middle of the
    // frame. If the parent's later move did not mark it as out of date, the check after the frame
    // would still read 7 instead of 12.
    rec.onDone = [&] { seen.push_back(child.transform().position().x); };
    tweens().moveTo(parent, {10, 0, 0}, {.time = 1.0f});                      // a plain move, before...
    tweens().moveTo(child, {2, 0, 0}, {.time = 0.01f, .onComplete = "done"}); // ...a call...
    tweens().moveTo(parent, {20, 0, 0}, {.time = 1.0f}); // ...and another plain move after it
    // One step of 0.5 s takes both parent moves half way, to 5 and then 10, and ends the child's
    // 0.01 s move between them with its local x at 2.
    frames(1, 0.5f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 5 + 2, 1e-5);                         // the first move of the parent, halfway
    EXPECT_NEAR(child.transform().position().x, 10 + 2, 1e-5); // the second one wins the frame
    frames(1, 0.5f);
    EXPECT_NEAR(child.transform().position().x, 20 + 2, 1e-5);
}

} // namespace
