// Actions on targets that may be missing: each does its work when the target is there, and
// otherwise nothing but one log line naming the first missing link.
#include "platform/actions.h"
#include "platform/animation/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/ref.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/ui_text.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Helper : Component {
    int pointed = 0;
    void startPointing() { ++pointed; }
    int steps(int n) { return n * 2; }
    Routine sequence() {
        ++pointed;
        // This statement is what makes the function a coroutine. Without it the body would run
        // directly at the call and end without returning a Routine.
        co_return;
    }
};

// A small conductor: "Conductor" with a child "c_handleft" (renderer) and "handleft_pivot"
// (player with one clip), a particle system, a label and a helper component.
struct MissingTargetTest : testing::Test {
    World world;
    // Declared after the world so that it is built from a finished world and destroyed before it.
    // Swapping the two members would break both.
    World::Current scope{world};
    GameObject* conductor = nullptr;
    MeshRenderer* hand = nullptr;
    AnimationPlayer* pivot = nullptr;
    std::vector<std::shared_ptr<Material>> materials;

    // Builds the scene afresh for each test. Log lines are captured and not echoed, so that
    // logged() can compare them exactly.
    MissingTargetTest() {
        world.log().setEcho(nullptr);
        world.log().capture(true);
        conductor = &world.createObject("Conductor");
        conductor->addComponent<Helper>();
        hand = &world.createObject("c_handleft", conductor).addComponent<MeshRenderer>();
        // A second level below the conductor, needed by the test that looks up a child by a path
        // with a slash.
        world.createObject("c_handleft_inner", &hand->gameObject());
        pivot = &world.createObject("handleft_pivot").addComponent<AnimationPlayer>();
        AnimationClip idle;
        idle.name = "handleft_idle";
        idle.length = 1;
        pivot->addClip(idle);
        world.createObject("PSlappustar").addComponent<ParticleSystem>().setEmission(false);
        world.createObject("label").addComponent<UIText>();
        for (const char* name : {"m0", "m1"}) {
            materials.push_back(std::make_shared<Material>());
            materials.back()->name = name;
        }
        // The third entry exists but is null. It lets the tests tell an empty entry (index 2) from
        // an index outside the list (7 or -1), which are logged in different words.
        materials.push_back(nullptr);
        world.begin();
    }
    // A failed lookup is not reported here. The Ref carries the missing name along, and the line
    // is logged when an action uses it, which is how one line can hold both the name and the
    // action.
    Ref<GameObject> find(const char* name) { return lookup(world, name); }
    // Copies the lines before clearing the log, so each call returns just what was logged since
    // the previous one.
    std::vector<std::string> logged() {
        std::vector<std::string> lines = world.log().lines();
        world.log().clear();
        return lines;
    }
};

TEST_F(MissingTargetTest, AnActionOnSomethingMissingLogsOneLineNamingTheFirstMissingLink) {
    // Each action receives the fixture as an argument, so the table can name members such as hand
    // and materials without capturing anything.
    struct Case {
        const char* what;
        std::function<void(MissingTargetTest&)> act;
        std::string line;
    };
    // The rows go along the ways a chain can break: object, child, component, clip, list entry and
    // plain pointer. The action is part of the expected text, so renaming one changes the
    // messages. The word "template" before get and call is needed because t is an auto parameter
    // and its members depend on its type.
    const Case cases[] = {
        {"object", [](auto& t) { setActive(t.find("Konduktor"), false); },
         "missing object \"Konduktor\" (deactivate)"},
        {"child",
         [](auto& t) {
             // The conductor is found but the child is not, so the child is the first missing link
             // and the renderer after it goes unmentioned.
             setMaterial(t.find("Conductor").child("c_handright").template get<MeshRenderer>(), t.materials,
                         0);
         },
         "missing child \"c_handright\" of \"Conductor\" (setMaterial)"},
        {"child of a missing object",
         [](auto& t) {
             // The object itself is missing here, so the line names it alone, although
             // "c_handleft" would exist below the right conductor.
             setMaterial(t.find("Konduktor").child("c_handleft").template get<MeshRenderer>(), t.materials,
                         0);
         },
         "missing object \"Konduktor\" (setMaterial)"},
        {"grandchild by path",
         [](auto& t) { setActive(t.find("Conductor").child("c_handleft/nothing"), true); },
         "missing child \"c_handleft/nothing\" of \"Conductor\" (activate)"},
        {"component",
         [](auto& t) { crossFade(t.find("c_handleft").template get<AnimationPlayer>(), "handleft_idle"); },
         "missing AnimationPlayer on \"c_handleft\" (crossFade \"handleft_idle\")"},
        {"component in parents",
         [](auto& t) { setEmission(t.find("c_handleft").template getInParent<ParticleSystem>(), true); },
         "missing ParticleSystem on \"c_handleft\" or its parents (emission on)"},
        {"clip", [](auto& t) { crossFade(t.pivot, "handleft_wave"); },
         "missing clip \"handleft_wave\" on \"handleft_pivot\" (crossFade)"},
        {"clip, queued", [](auto& t) { crossFadeQueued(t.pivot, "handleft_wave"); },
         "missing clip \"handleft_wave\" on \"handleft_pivot\" (crossFadeQueued)"},
        {"clip played directly", [](auto& t) { t.pivot->play("handleft_wave"); },
         "missing clip \"handleft_wave\" on \"handleft_pivot\" (play)"},
        {"material index past the end", [](auto& t) { setMaterial(t.hand, t.materials, 7); },
         "missing entry 7 of 3 (setMaterial on \"c_handleft\")"},
        {"negative material index", [](auto& t) { setMaterial(t.hand, t.materials, -1); },
         "missing entry -1 of 3 (setMaterial on \"c_handleft\")"},
        {"empty material entry", [](auto& t) { setMaterial(t.hand, t.materials, 2); },
         "missing entry 2 (empty) (setMaterial on \"c_handleft\")"},
        {"texture that did not load", [](auto& t) { setMainTexture(t.hand, nullptr); },
         "missing texture (setMainTexture on \"c_handleft\")"},
        {"plain null pointer",
         [](auto& t) { setMaterial(static_cast<MeshRenderer*>(nullptr), t.materials, 0); },
         "missing MeshRenderer (setMaterial)"},
        {"collider", [](auto& t) { setEnabled(t.find("Conductor").template get<BoxCollider>(), false); },
         "missing BoxCollider on \"Conductor\" (disable)"},
        {"label", [](auto& t) { setText(t.find("fps").template get<UIText>(), "60 FPS"); },
         "missing object \"fps\" (setText)"},
        {"sound", [](auto& t) { playOneShot(t.find("Conductor").template get<AudioSource>(), nullptr); },
         "missing AudioSource on \"Conductor\" (playOneShot)"},
        {"game component's method",
         [](auto& t) { t.find("junaikkuna").template get<Helper>().template call<&Helper::startPointing>(); },
         "missing object \"junaikkuna\" (startPointing)"},
        {"tween",
         [](auto& t) {
             // The result is also tested: with no target the tween call gives back something that
             // converts to false, so a caller can tell that nothing was started.
             EXPECT_FALSE(t.world.tweens().moveTo(t.find("junaikkuna"), {0, 0, 0}));
         },
         "missing object \"junaikkuna\" (moveTo)"},
        {"fade of an object without a renderer",
         [](auto& t) { t.world.tweens().fadeTo(t.find("Conductor"), 0); },
         "missing MeshRenderer on \"Conductor\" (fadeTo)"},
    };
    // All rows share one scene, and comparing with a list of one element fails on a second line as
    // well as on a missing one.
    for (const Case& c : cases) {
        c.act(*this);
        EXPECT_EQ(logged(), std::vector<std::string>{c.line}) << c.what;
    }
    // Nothing changed on the way.
    EXPECT_EQ(hand->sharedMaterial(), nullptr);
    // The rows that asked for an unknown clip must not have started the clip that does exist.
    EXPECT_FALSE(pivot->isPlaying());
    // The moveTo and fadeTo rows were refused before a tween was created, not started and then
    // dropped.
    EXPECT_EQ(world.tweens().running(), 0u);
}

TEST_F(MissingTargetTest, PresentTargetsTakeTheActionQuietly) {
    auto leftHand = find("Conductor").child("c_handleft").get<MeshRenderer>();
    // Fatal on purpose: the rest of the test uses the Ref and the raw pointer for the same
    // renderer.
    ASSERT_EQ(leftHand.get(), hand);
    setMaterial(leftHand, materials, 1);
    EXPECT_EQ(hand->sharedMaterial(), materials[1]);

    // A successful cross-fade reports true, and the clip counts as playing at once, without a step
    // of the world in between.
    EXPECT_TRUE(crossFade(find("handleft_pivot").get<AnimationPlayer>(), "handleft_idle"));
    EXPECT_TRUE(isPlaying(pivot, "handleft_idle"));
    EXPECT_FALSE(isPlaying(nullptr, "handleft_idle")); // a query logs nothing

    auto ps = find("PSlappustar").get<ParticleSystem>();
    // The fixture switched emission off, so this is a real change and not a value that was already
    // there.
    setEmission(ps, true);
    EXPECT_TRUE(ps.get()->emissionEnabled());

    auto label = find("label").get<UIText>();
    setText(label, "60 FPS");
    setColor(label, {0, 1, 0, 1});
    EXPECT_EQ(label.get()->text, "60 FPS");
    EXPECT_EQ(label.get()->color, (Vec4{0, 1, 0, 1}));

    // The slash separates levels, so this goes from the conductor through "c_handleft" to its own
    // child.
    EXPECT_EQ(find("Conductor").child("c_handleft/c_handleft_inner").get()->name(), "c_handleft_inner");
    setActive(find("Conductor").child("c_handleft"), false);
    EXPECT_FALSE(hand->gameObject().activeSelf());
    // Covers all the actions above, since the log has not been read or cleared in this test
    // before.
    EXPECT_TRUE(logged().empty());
}

// The method is given as a template argument, and its name appears in the log line. With a target
// the call passes arguments and result through, so steps(3) is 6. Without one the result is a
// default value, which is 0 for an int.
TEST_F(MissingTargetTest, CallReturnsTheMethodsResultOrADefaultOne) {
    Ref<Helper> helper = find("Conductor").get<Helper>();
    Ref<Helper> absent = find("junaikkuna").get<Helper>();
    EXPECT_EQ(helper.call<&Helper::steps>(3), 6);
    EXPECT_EQ(absent.call<&Helper::steps>(3), 0);
    EXPECT_EQ(logged(), std::vector<std::string>{"missing object \"junaikkuna\" (steps)"});

    // A routine of a missing component is empty: starting it does nothing.
    Component& director = *helper.get();
    // The Ref is dereferenced for starting routines because startRoutine belongs to the component
    // that runs them, not to the one whose method made them.
    director.startRoutine(absent.call<&Helper::sequence>());
    director.startRoutine(helper.call<&Helper::sequence>());
    // The body of sequence has no wait, so it runs to its end inside startRoutine and the count is
    // 1 without any frame. The empty routine added nothing.
    EXPECT_EQ(helper.get()->pointed, 1);
    EXPECT_EQ(logged(), std::vector<std::string>{"missing object \"junaikkuna\" (sequence)"});
}

// The helper at() turns an index into a Ref and works for raw and shared pointers alike. The two
// failures read differently: index 1 holds null and is "empty", while index 2 lies just past a
// list of two. As with lookups, the line is logged when an action uses the Ref.
TEST_F(MissingTargetTest, EntriesOfPointerLists) {
    std::vector<GameObject*> objects{conductor, nullptr};
    EXPECT_EQ(at(objects, 0).get(), conductor);
    EXPECT_EQ(at(materials, 1).get(), materials[1].get());
    EXPECT_EQ(at(objects, 1).what(), "entry 1 (empty)");
    EXPECT_EQ(at(objects, 2).what(), "entry 2 of 2");
    setActive(at(objects, 5), true);
    EXPECT_EQ(logged(), std::vector<std::string>{"missing entry 5 of 2 (activate)"});
}

} // namespace
