/*
 * Checks when the events of animation clips reach the handler methods they name, and how clips are
 * tidied and sampled. The tests attach events to simple clips, step the fixture's world by fixed
 * times and then read the handler's call log. Handlers may also act on the player from inside an
 * event, by queueing the next clip or removing the player. The last two tests need no world and
 * call tidy and sample directly.
 */
#include "animation_fixture.h"

#include "platform/animation/animation_curve.h"

using namespace platform;
using animtest::AnimWorld;
using animtest::pose;
using animtest::slide;

namespace {

using Events = AnimWorld;

AnimationClip withEvents(AnimationClip c, std::vector<AnimationEvent> events) {
    c.events = std::move(events);
    return c;
}

TEST_F(Events, FireOncePerPassAlsoWhenALongStepJumpsOverThem) {
    player->addClip(withEvents(slide("once", 1, 0, 1), {{.time = 0.3f, .function = "tick"}}));
    player->play("once");
    // One step of 0.8 s passes right over the event at 0.3 s, which must still fire. The five
    // further steps run past the end of the clip and must not fire it again.
    frames(1, 0.8f);
    EXPECT_EQ(handler->count("tick"), 1);
    frames(5, 0.8f);
    EXPECT_EQ(handler->count("tick"), 1);

    // A loop of 0.4 s in steps of 1 s: every pass crossed fires its event.
    player->addClip(
        withEvents(slide("loop", 0.4f, 0, 1, WrapMode::Loop), {{.time = 0.1f, .function = "cf_idle"}}));
    player->play("loop");
    frames(1, 1.0f); // passes end at 0.4, 0.8; events at 0.1, 0.5, 0.9
    EXPECT_EQ(handler->count("cf_idle"), 3);
    // The clock goes from 1.0 to 2.0 s. The event at 0.9 s has already fired and the next one
    // after 1.7 s is due at 2.1 s, so two are added.
    frames(1, 1.0f); // 1.3, 1.7
    EXPECT_EQ(handler->count("cf_idle"), 5);
}

// Times 0 and 0.5 are the very edges of the clip, and both must fire once. A function the handler
// does not list is passed over without stopping the others.
TEST_F(Events, EventsAtTheStartAndTheEndFireAndCarryTheirArgument) {
    player->addClip(withEvents(slide("wave", 0.5f, 0, 1),
                               {{.time = 0, .function = "say", .argument = std::string("hello")},
                                {.time = 0.5f, .function = "say", .argument = std::string("bye")},
                                {.time = 0.2f, .function = "nobodyKnowsMe"}}));
    player->play("wave");
    frames(20);
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"say hello", "say bye"}));
}

TEST_F(Events, AClipFadingOutFiresNoMoreEvents) {
    player->addClip(withEvents(pose("handleft_startPointing", 0, 1, WrapMode::Once),
                               {{.time = 0.2f, .function = "cf_returnIdle"}}));
    player->addClip(pose("handleft_returnToIdle", 1));
    player->play("handleft_startPointing");
    // Only 0.1 s has been played, so the event at 0.2 s falls within the 0.3 s cross-fade. The old
    // clip is still running then, but must stay silent.
    frames(2);
    player->crossFade("handleft_returnToIdle");
    frames(10);
    EXPECT_EQ(handler->count("cf_returnIdle"), 0);
}

TEST_F(Events, AnEventMayChainTheNextClip) {
    player->addClip(withEvents(pose("handleft_returnToIdle", 1, 0.5f, WrapMode::Once),
                               {{.time = 0.4f, .function = "cf_idle"}}));
    player->addClip(
        withEvents(pose("handleft_idle", 2, 1.0f, WrapMode::Loop), {{.time = 0.5f, .function = "tick"}}));
    handler->then = [&](const std::string& what) {
        if (what == "cf_idle") player->crossFadeQueued("handleft_idle");
    };
    player->play("handleft_returnToIdle");
    frames(9); // 0.45 s: the event has queued the rest clip
    EXPECT_EQ(handler->count("cf_idle"), 1);
    EXPECT_FALSE(player->isPlaying("handleft_idle"));
    frames(1); // 0.5 s: the clip completes and the rest clip takes over
    EXPECT_TRUE(player->isPlaying("handleft_idle"));
    frames(20); // 1.0 s later: the rest clip has passed its event once
    EXPECT_EQ(handler->count("tick"), 1);
    EXPECT_FLOAT_EQ(x(), 2.0f);
}

// Both events fall due in the same frame, and the first one's handler removes the player. The
// second must then be dropped, so the count stays at 1.
TEST_F(Events, AHandlerThatRemovesThePlayerEndsTheFrameSafely) {
    player->addClip(withEvents(pose("bye", 0, 1, WrapMode::Loop),
                               {{.time = 0.1f, .function = "tick"}, {.time = 0.1f, .function = "tick"}}));
    handler->then = [&](const std::string&) {
        if (player) obj.removeComponent(*player);
        player = nullptr;
    };
    AnimationPlayer* p = player;
    p->play("bye");
    frames(10);
    EXPECT_EQ(handler->count("tick"), 1);
}

// Keys and events with a NaN time are dropped, as are events without a function name. Other event
// times are clamped to the clip: -1 becomes 0 and 2 becomes 1. The keys end up in time order, so a
// sample at 0.25 reads 0.25.
TEST(AnimationClipTidy, SortsKeysAndEventsAndDropsWhatCannotBeUsed) {
    AnimationClip c;
    c.name = "messy";
    c.length = 1;
    c.curves.push_back({.position = {{1, {1, 0, 0}}, {std::nanf(""), {5, 5, 5}}, {0, {0, 0, 0}}}});
    c.events = {{.time = 2, .function = "late"},
                {.time = 0.5f, .function = ""},
                {.time = -1, .function = "early"},
                {.time = std::nanf(""), .function = "never"}};
    tidy(c);
    ASSERT_EQ(c.curves[0].position.size(), 2u);
    EXPECT_NEAR(sample(c.curves[0].position, 0.25f).x, 0.25f, 1e-6f);
    ASSERT_EQ(c.events.size(), 2u);
    EXPECT_EQ(c.events[0].function, "early");
    EXPECT_EQ(c.events[0].time, 0.0f);
    EXPECT_EQ(c.events[1].time, 1.0f);

    AnimationClip bad;
    // A negative length becomes 0.
    bad.length = -3;
    tidy(bad);
    EXPECT_EQ(bad.length, 0.0f);
}

TEST(AnimationCurve, QuaternionKeysTurnTheShorterWay) {
    const std::vector<QuatKey> keys{{0, fromEuler({0, 0, 350})}, {1, fromEuler({0, 0, 10})}};
    // From 350 to 10 degrees the short way is 20 degrees through 0, so the middle is the identity;
    // the long way would pass 180. The absolute value is needed because q and -q are the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(sample(keys, 0.5f), kIdentity)), 1.0f, 1e-5f);
    EXPECT_EQ(sample(std::span<const QuatKey>{}, 0.5f), kIdentity);
}

} // namespace
