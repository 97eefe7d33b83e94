// The monkey: its input is the same for the same seed, it taps the game's buttons, it stops at
// the first broken invariant, and the script it writes plays the run again to the same failure.
#include "tools/monkey.h"

#include "flow/spinnerHandler.h"
#include "platform/component.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/rect_transform.h"
#include "platform/render/ui_button.h"
#include "platform/render/ui_hit_test.h"
#include "platform/routine.h"
#include "platform/scene/registry.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each click starts a routine that never ends: a leak the monkey must catch.
class Leaky : public platform::Component {
  public:
    // Every call adds one routine that never finishes, so the world's running count equals the
    // clicks that got through: three clicks leave three routines.
    void clicked() { startRoutine(forever()); }
    // The table is static so that the span returned here still points at live entries after the
    // call. The name in it has to match the button's method string, or the click finds nothing to
    // call.
    std::span<const platform::Callable> callables() const override {
        static const platform::Callable table[] = {platform::method<&Leaky::clicked>("clicked")};
        return table;
    }

  private:
    // The wait inside the loop hands control back once a frame; without it the first resume would
    // never return and the test would hang.
    static platform::Routine forever() {
        for (;;)
            co_await platform::nextFrame();
    }
};

// A world with a camera and one big button whose clicks leak.
struct Game {
    // The order of these members matters: scope takes a reference to world, so world must be built
    // first, and as members go in reverse order it also outlives scope.
    platform::World world;
    platform::World::Current scope{world};
    platform::UIClicks clicks;
    Game() {
        world.log().setEcho(nullptr);
        world.input().setScreenSize(800, 600);
        auto& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -8});
        cam.addComponent<platform::Camera>();
        auto& button = world.createObject("leak button");
        auto& rect = button.addComponent<platform::RectTransform>();
        rect.size = {400, 300};
        auto& b = button.addComponent<platform::UIButton>();
        b.target = &button;
        b.method = "clicked";
        button.addComponent<Leaky>();
        world.begin();
    }
    // One frame as the app plays it: input, clicks, step.
    void frame(tools::InputScriptPlayer& player, tools::Monkey* monkey) {
        // The monkey acts before the player feeds input, the clicks are worked out from that
        // input, and the step comes last. A null monkey leaves the player's script as the only
        // input, which is how a replay runs.
        if (monkey) monkey->beforeFrame(world, player);
        player.feed(world);
        clicks.update(world);
        world.step(1 / 60.0f);
    }
};

TEST(Monkey, TheSameSeedGivesTheSameInput) {
    auto play = [](std::uint32_t seed) {
        Game g;
        // One minute is 60 * 60 = 3600 frames, and scriptText is then asked for the same 60
        // seconds.
        tools::Monkey monkey(seed, 60, {.routines = 1000000});
        tools::InputScriptPlayer player(monkey.script(), 60);
        for (int i = 0; i < 60 * 60; ++i)
            g.frame(player, &monkey);
        return monkey.scriptText(60);
    };
    // Each call builds a fresh Game, so the two runs of seed 7 share no world, monkey or player.
    const std::string a = play(7);
    EXPECT_EQ(a, play(7));
    EXPECT_NE(a, play(8));
    // The spaces around each verb keep it from matching inside a longer word.
    for (const char* verb :
         {" tap ", " swipe ", " touch-begin ", " touch-move ", " mouse-down ", " mouse-up "})
        EXPECT_NE(a.find(verb), std::string::npos) << verb;
    EXPECT_NE(a.find("@\"leak button\""), std::string::npos) << "taps the game's targets by name";
}

TEST(Monkey, ABrokenInvariantStopsTheRunAndItsScriptReplaysTheFailure) {
    constexpr std::size_t kLimit = 5;
    long failedAt = -1;
    std::string text, broken;
    {
        // The inner block ends the first Game before the second one is made, so only one world is
        // current at a time; the script and the message are declared outside it to survive.
        Game g;
        tools::Monkey monkey(3, 60, {.routines = kLimit});
        tools::InputScriptPlayer player(monkey.script(), 60);
        // The run gets at most 36000 frames, ten minutes at 60 a second. A failedAt of -1 means
        // nothing has broken yet, and the first broken invariant ends the loop.
        for (long f = 0; f < 60 * 600 && failedAt < 0; ++f) {
            g.frame(player, &monkey);
            if (auto b = monkey.check(g.world)) {
                broken = *b;
                failedAt = f;
            }
        }
        text = monkey.scriptText(g.world.time().time);
    }
    ASSERT_GE(failedAt, 0) << "the leak was never caught";
    EXPECT_EQ(broken, "routines: 6 running, at most 5");

    // The written script, played without the monkey, leaks the same routine in the same frame.
    Game again;
    const tools::InputScript script = tools::InputScript::parse(text, "monkey-3.input");
    tools::InputScriptPlayer player(script, 60);
    long f = 0;
    // f moves on once more after the frame that leaks the sixth routine, hence f - 1 below. With
    // failedAt at 100, a replay that leaks at frame 90 gives 90 and fails. One that never leaks
    // also gives 100, and only the count of routines tells it apart.
    for (; f <= failedAt && again.world.runningRoutines() <= kLimit; ++f)
        again.frame(player, nullptr);
    EXPECT_EQ(f - 1, failedAt);
    EXPECT_EQ(again.world.runningRoutines(), kLimit + 1);
}

// A ticket whose collider the scene starts switched off, on the screen beside the button.
platform::BoxCollider& addTicket(platform::World& world) {
    // This adds to a world that has already begun, and the collider returned belongs to that
    // world, so the reference must not be used after the Game is gone.
    auto& ticket = world.createObject("ticket");
    ticket.transform().setPosition({1, 0, 0});
    auto& collider = ticket.addComponent<platform::BoxCollider>();
    collider.setEnabled(false);
    return collider;
}

TEST(Monkey, TapsOnlyCollidersThatAreOn) {
    Game g;
    auto& ticket = addTicket(g.world);
    tools::Monkey monkey(5, 60, {.routines = 1000000});
    tools::InputScriptPlayer player(monkey.script(), 60);
    for (int i = 0; i < 60 * 60; ++i)
        g.frame(player, &monkey);
    // The same monkey and player go on into the second minute, so the script up to 120 seconds
    // holds both halves. As the first half has no ticket in it, a match later can only come from
    // the time the collider was on.
    EXPECT_EQ(monkey.scriptText(60).find("@ticket"), std::string::npos)
        << "a ticket that is off takes no tap";
    ticket.setEnabled(true);
    for (int i = 0; i < 60 * 60; ++i)
        g.frame(player, &monkey);
    EXPECT_NE(monkey.scriptText(120).find("@ticket"), std::string::npos) << "once it is on, it is tapped";
}

TEST(Monkey, AGameWaitingForATapIsNotHeldUp) {
    // The spinning flag is static and shared by all tests in the process, so it is reset before
    // this test and again at its end.
    spinnerHandler::resetStatics();
    Game g;
    auto& ticket = addTicket(g.world);
    tools::Monkey monkey(5, 60, {.routines = 1000000, .spinningSeconds = 60});
    tools::InputScriptPlayer player(monkey.script(), 60);
    // Plays n seconds with no monkey input but checks after every frame, and returns the first
    // broken invariant at once, or nothing if all held. The one monkey keeps its count across the
    // calls.
    auto seconds = [&](int n) {
        std::optional<std::string> broken;
        for (int i = 0; i < 60 * n && !broken; ++i) {
            g.frame(player, nullptr);
            broken = monkey.check(g.world);
        }
        return broken;
    };
    spinnerHandler::spinning = false; // the welcome is over
    EXPECT_FALSE(seconds(1));
    spinnerHandler::spinning = true;
    ticket.setEnabled(true); // the episode waits for the ticket's tap
    // Two minutes are twice the limit of 60 seconds, yet nothing breaks while the ticket can take
    // a tap.
    EXPECT_FALSE(seconds(120));
    ticket.setEnabled(false); // and now nothing takes a tap: held up
    // The count starts when the ticket goes off, not when spinning was set two minutes before: 59
    // seconds stay below the limit, and the next 2 cross it.
    EXPECT_FALSE(seconds(59));
    const auto broken = seconds(2);
    ASSERT_TRUE(broken);
    // Searching backwards from position 0 matches only at the start of the message; the digits
    // after "60." are left open.
    EXPECT_EQ(broken->rfind("spinning: set for 60.", 0), 0u) << *broken;
    spinnerHandler::resetStatics();
}

} // namespace

TEST(Monkey, TheSummaryTellsTheTenMinuteMemoryLevelOnlyOnceItIsTaken) {
    Game g;
    tools::Monkey monkey(4, 60, {.routines = 1000000});
    tools::InputScriptPlayer player(monkey.script(), 60);
    auto playFor = [&](double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            g.frame(player, &monkey);
            (void)monkey.check(g.world);
        }
    };
    playFor(120);
    const std::string early = monkey.summary(g.world);
    EXPECT_EQ(early.find("after ten minutes"), std::string::npos) << early;
    EXPECT_NE(early.find("resident memory peak "), std::string::npos) << early;
    // This comes on top of the first 120 seconds, so the run ends two minutes beyond the baseline
    // time.
    playFor(tools::Monkey::kMemoryBaselineSeconds);
    const std::string later = monkey.summary(g.world);
    EXPECT_NE(later.find(" MB after ten minutes, peak "), std::string::npos) << later;
}
