// The engine's own trace events: what the game asked of it, one event per action, and the
// calls by name that nothing answered.
#include "platform/actions.h"
#include "platform/animation/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/ui_button.h"
#include "platform/render/ui_text.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace platform;
using nlohmann::json;

namespace {

// Answers the calls by name in these tests. The counter shows that a call really arrived, while
// cf_idle only has to exist. The misspelt names used further down are absent from the table, which
// is what makes them misses.
struct Director : Component {
    int rested = 0;
    void determineRotation() { ++rested; }
    void cf_idle() {}
    std::span<const Callable> callables() const override {
        static const Callable table[] = {method<&Director::determineRotation>("determineRotation"),
                                         method<&Director::cf_idle>("cf_idle")};
        return table;
    }
    Routine twoFrames() {
        co_await nextFrame();
        co_await nextFrame();
    }
    // Ten seconds is far longer than any test here runs, so this routine ends only by being
    // stopped.
    Routine waitLong() { co_await wait(10); }
};

struct EngineTrace : testing::Test {
    World world;
    // Refers to the world, so it must be declared after it: members are built in this order and
    // destroyed in reverse.
    World::Current scope{world};
    std::vector<json> events;
    GameObject* wheel = nullptr;
    Director* director = nullptr;
    AnimationPlayer* pivot = nullptr;

    EngineTrace() {
        world.log().setEcho(nullptr);
        // Captured lines are what the missing-method test reads back through log().lines().
        world.log().capture(true);
        // Each line is parsed as it arrives, so a trace line that is not valid JSON throws at
        // once.
        world.trace().setSink([this](const std::string& line) { events.push_back(json::parse(line)); });
        wheel = &world.createObject("spinCylinder");
        director = &wheel->addComponent<Director>();
        wheel->addComponent<MeshRenderer>();
        wheel->addComponent<BoxCollider>();
        wheel->addComponent<AudioSource>().playOnAwake = false;
        // The second source is the one the volume case addresses; its index, 1, is the channel
        // expected in the event.
        wheel->addComponent<AudioSource>().playOnAwake = false;
        pivot = &world.createObject("handleft_pivot").addComponent<AnimationPlayer>();
        AnimationClip idle;
        idle.name = "handleft_idle";
        idle.length = 0.5f;
        idle.wrapMode = WrapMode::Loop;
        idle.events.push_back({.time = 0.1f, .function = "cf_idle"});
        // Not in Director's table, unlike the name above, so each pass of the clip gives one call
        // that is answered and one that is not.
        idle.events.push_back({.time = 0.2f, .function = "cf_idel"});
        pivot->addClip(idle);
        // The pivot needs a Director of its own, since the clip's events look for their methods on
        // the pivot's object and not on the wheel.
        pivot->gameObject().addComponent<Director>();
        world.createObject("PSlappustar").addComponent<ParticleSystem>();
        world.createObject("fps").addComponent<UIText>();
        // What the scene does while it loads is not the game's doing: no events.
        wheel->transform().setLocalPosition({1, 0, 0});
        wheel->getComponent<MeshRenderer>()->setMaterial(std::make_shared<Material>());
        world.begin();
        // Every test starts from an empty list, whatever setup and begin() have written.
        events.clear();
    }
    // The events, without their time, frame and the fields a case does not name.
    json take(const json& like) {
        // Only the keys of "like" matter, not their values, which is why some callers pass zeros.
        // The type is kept in any case, and a key that an event lacks is simply left out of its
        // result.
        json out = json::array();
        for (json e : events) {
            json kept = json::object();
            for (auto& [k, v] : e.items())
                if (like.contains(k) || k == "type") kept[k] = v;
            out.push_back(kept);
        }
        // Taking empties the list, so a second call would see only what happened in between.
        events.clear();
        return out;
    }
};

TEST_F(EngineTrace, EachActionIsOneEvent) {
    struct Case {
        const char* what;
        std::function<void(EngineTrace&)> act;
        json expected; // the one event, with the fields to compare
    };
    auto mat = std::make_shared<Material>();
    mat->name = "conductor_body_2";
    auto tex = std::make_shared<Texture>();
    tex->name = "text_fin_drumvalk";
    // The cases run in this order on one world, so what one leaves behind is there for the next.
    // Because the lambdas take auto&, t is a dependent type and calls such as getComponent<T>()
    // need the word "template".
    const Case cases[] = {
        {"rotation tween with its completion call",
         [](auto& t) {
             t.world.tweens().rotateBy(
                 *t.wheel, {0, 0, -180},
                 {.time = 2.5f, .ease = Ease::CubicOut, .onComplete = "determineRotation"});
         },
         {{"type", "tween"},
          {"object", "spinCylinder"},
          {"kind", "rotate"},
          {"by", {0.0, 0.0, -180.0}},
          {"seconds", 2.5},
          {"ease", "CubicOut"},
          {"space", "local"},
          {"call", "determineRotation"}}},
        {"move tween in world space",
         [](auto& t) {
             t.world.tweens().moveTo(*t.wheel, {0, 1, 0}, {.time = 1, .space = Space::World});
         },
         {{"type", "tween"}, {"kind", "move"}, {"to", {0.0, 1.0, 0.0}}, {"space", "world"}}},
        {"volume tween names its channel",
         [](auto& t) { t.world.tweens().volumeTo(t.wheel->template getComponents<AudioSource>()[1], 0.5f); },
         {{"type", "tween"}, {"kind", "volume"}, {"to", 0.5}, {"channel", 1}}},
        {"fade",
         [](auto& t) { t.world.tweens().fadeTo(*t.wheel, 0); },
         {{"type", "tween"}, {"kind", "fade"}}},
        {"stop of every tween",
         [](auto& t) {
             // Tweens started by the cases above are still running. They are stopped first and the
             // events dropped, so that the second stopAll() finds exactly one tween and reports a
             // count of 1.
             t.world.tweens().stopAll();
             t.world.tweens().moveBy(*t.wheel, {1, 0, 0});
             t.events.clear();
             t.world.tweens().stopAll();
         },
         {{"type", "tween-stop"}, {"all", true}, {"count", 1}}},
        {"play",
         [](auto& t) { t.pivot->play("handleft_idle"); },
         {{"type", "clip"},
          {"object", "handleft_pivot"},
          {"op", "play"},
          {"clip", "handleft_idle"},
          {"length", 0.5}}},
        {"cross-fade through the missing-target form",
         [](auto& t) { crossFade(t.pivot, "handleft_idle"); },
         {{"type", "clip"}, {"op", "crossFade"}, {"clip", "handleft_idle"}}},
        {"material",
         [mat](auto& t) { setMaterial(t.wheel->template getComponent<MeshRenderer>(), mat); },
         {{"type", "material"}, {"object", "spinCylinder"}, {"material", "conductor_body_2"}}},
        {"texture",
         [tex](auto& t) { setMainTexture(t.wheel->template getComponent<MeshRenderer>(), tex); },
         {{"type", "texture"}, {"object", "spinCylinder"}, {"texture", "text_fin_drumvalk"}}},
        {"collider off",
         [](auto& t) { t.wheel->template getComponent<BoxCollider>()->setEnabled(false); },
         {{"type", "enabled"}, {"object", "spinCylinder"}, {"component", "BoxCollider"}, {"value", false}}},
        {"object off",
         [](auto& t) { setActive(lookup(t.world, "PSlappustar"), false); },
         {{"type", "active"}, {"object", "PSlappustar"}, {"value", false}}},
        {"emission",
         [](auto& t) {
             // The case before has switched this object off, so findAny() must find inactive
             // objects too: its result is used without a check.
             t.world.findAny("PSlappustar")->template getComponent<ParticleSystem>()->setEmission(true);
         },
         {{"type", "emission"}, {"object", "PSlappustar"}, {"value", true}}},
        {"text",
         [](auto& t) { setText(lookup(t.world, "fps").template get<UIText>(), "60.0 FPS"); },
         {{"type", "text"}, {"object", "fps"}, {"text", "60.0 FPS"}, {"colour", "#ffffffff"}}},
        {"named call",
         [](auto& t) { t.director->invokeRepeating("determineRotation", 0, 1); },
         {{"type", "call"},
          {"object", "spinCylinder"},
          {"method", "determineRotation"},
          {"via", "named call"},
          {"found", true}}},
        {"routine start",
         [](auto& t) { t.director->startRoutine(t.director->waitLong()); },
         {{"type", "routine"}, {"name", "waitLong"}, {"object", "spinCylinder"}}},
    };
    // No case steps the world, so a repeating call or a running tween cannot add events to a later
    // case.
    for (const Case& c : cases) {
        events.clear();
        c.act(*this);
        // The expected event serves twice, as the choice of fields and as the answer. Comparing
        // with an array of one also fails when an action writes two events or none.
        EXPECT_EQ(take(c.expected), json::array({c.expected})) << c.what;
    }
}

TEST_F(EngineTrace, RoutinesEndDoneOrStopped) {
    director->startRoutine(director->twoFrames());
    director->startRoutine(director->waitLong());
    // Three steps are enough for the two awaits of twoFrames() to pass, but make only 0.05 of the
    // 10 seconds that waitLong() needs.
    for (int i = 0; i < 3; ++i)
        world.step(1 / 60.0f);
    // Ends what is still running. twoFrames() has already finished and must not get a second end
    // event.
    director->stopAllRoutines();
    const json like = {{"name", 0}, {"how", 0}};
    EXPECT_EQ(take(like), json::parse(R"([
        {"type": "routine", "name": "twoFrames"}, {"type": "routine", "name": "waitLong"},
        {"type": "routine-end", "name": "twoFrames", "how": "done"},
        {"type": "routine-end", "name": "waitLong", "how": "stopped"}])"));
}

TEST_F(EngineTrace, CallsByNameSayWhetherAnythingAnsweredAndAMissOnceInTheLog) {
    pivot->play("handleft_idle");
    // With a time of 0 the tween completes without waiting for a step, so its unanswered call
    // comes before the animation events in the list.
    world.tweens().moveBy(*wheel, {1, 0, 0}, {.time = 0, .onComplete = "determineRotaton"});
    // 45 steps make 0.75 s of a 0.5 s clip. Its events at 0.1 and 0.2 s therefore fire again at
    // 0.6 and 0.7 s, twice each.
    for (int i = 0; i < 45; ++i) // two passes of the looping clip
        world.step(1 / 60.0f);
    // Leaves out the clip and tween events that the two actions above write as well.
    std::erase_if(events, [](const json& e) { return e["type"] != "call" && e["type"] != "anim-event"; });
    const json like = {{"method", 0}, {"found", 0}, {"via", 0}, {"clip", 0}};
    EXPECT_EQ(take(like), json::parse(R"([
        {"type": "call", "method": "determineRotaton", "via": "tween completion", "found": false},
        {"type": "anim-event", "clip": "handleft_idle", "method": "cf_idle", "found": true},
        {"type": "anim-event", "clip": "handleft_idle", "method": "cf_idel", "found": false},
        {"type": "anim-event", "clip": "handleft_idle", "method": "cf_idle", "found": true},
        {"type": "anim-event", "clip": "handleft_idle", "method": "cf_idel", "found": false}])"));
    // The trace has cf_idel twice, but the log names each missing method a single time, however
    // often the clip loops.
    EXPECT_EQ(world.log().lines(),
              (std::vector<std::string>{
                  "missing method \"determineRotaton\" on \"spinCylinder\" (tween completion)",
                  "missing method \"cf_idel\" on \"handleft_pivot\" (animation event)"}));
}

TEST_F(EngineTrace, AButtonCallIsTraced) {
    auto& button = world.createObject("LanguageButton").addComponent<UIButton>();
    button.target = wheel;
    button.method = "determineRotation";
    // Drops anything that creating the button may have written, leaving the click alone.
    events.clear();
    button.click();
    EXPECT_EQ(take({{"via", 0}, {"found", 0}}),
              json::parse(R"([{"type": "call", "via": "button", "found": true}])"));
    // The trace could claim a call that never ran; the counter proves that it did.
    EXPECT_EQ(director->rested, 1);
}

// No sink is set here, so actionTrace() is null and code that traces has to cope with that. The
// tween of zero seconds reaches its target without a step, which shows that the action itself does
// not depend on the trace.
TEST(EngineTraceOff, NothingIsWrittenAndActionsStillWork) {
    World world;
    World::Current scope(world);
    world.log().setEcho(nullptr);
    auto& obj = world.createObject("spinCylinder");
    world.begin();
    EXPECT_EQ(world.actionTrace(), nullptr);
    world.tweens().moveTo(obj, {1, 0, 0}, {.time = 0});
    EXPECT_EQ(obj.transform().localPosition(), (Vec3{1, 0, 0}));
}

} // namespace
