/*
 * Drives a World by hand and compares what it reports with values worked out on paper. Life-cycle
 * tests put Journal components on objects, call begin() and then step() with a chosen frame
 * length, and read the order of the calls from one list, which they clear between phases so that
 * each check sees one phase alone. Components added before begin() hear nothing until it runs,
 * later ones wake inside addComponent(), and start() waits for the next step(). The transform and
 * parenting tests skip begin(), because the object tree answers without a running world.
 */
#include "platform/component.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Records every life-cycle call into a shared journal.
struct Journal : Component {
    // Not owned. The journals of one test share a list, so the order of its entries shows the
    // order of calls across objects.
    std::vector<std::string>* out = nullptr;
    std::string id;
    // List and id come through the constructor because in a running world addComponent() itself
    // calls awake() and onEnable(). Fields set after it returned would be too late for those
    // notes.
    Journal(std::vector<std::string>* o, std::string i) : out(o), id(std::move(i)) {}
    void note(const char* what) { out->push_back(id + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void onDisable() override { note("disable"); }
    void onApplicationQuit() override { note("quit"); }
};

// Marker and Other are empty: they give lookups by type something to find, and Marker also stands
// for a component without an update() of its own.
struct Marker : Component {};
struct Other : Component {};

// Each scope puts back the world that was current before it, so the inner scope must notice that
// the first world has died meanwhile. The opening check also needs every earlier test to have left
// no world current.
TEST(World, AWorldThatEndsWhileAScopeIsOpenIsNeverCurrentAgain) {
    ASSERT_EQ(World::current(), nullptr);
    {
        auto first = std::make_unique<World>(); // current, as the first world made
        World::Current outer(*first);
        {
            World second;
            World::Current inner(second);
            // Ends the world the outer scope names while the inner scope covers it. The inner
            // scope must not bring it back, and the outer one still has to close after it.
            first.reset();
            EXPECT_EQ(World::current(), &second);
        }
        EXPECT_EQ(World::current(), nullptr) << "not the world that ended";
        log("said with no world current"); // goes nowhere, safely
    }
    EXPECT_EQ(World::current(), nullptr);
}

TEST(World, EveryAwakeBeforeAnyEnableAndStartBeforeUpdate) {
    World w;
    std::vector<std::string> j;
    w.createObject("a").addComponent<Journal>(&j, "a");
    w.createObject("b").addComponent<Journal>(&j, "b");
    // Awake runs over all objects before the first enable, so an onEnable() may rely on what
    // another object's awake() prepared. No start appears yet: that belongs to the first step.
    w.begin();
    EXPECT_EQ(j, (std::vector<std::string>{"a.awake", "b.awake", "a.enable", "b.enable"}));
    j.clear();
    w.step(0.01f); // less than one physics step
    EXPECT_EQ(j, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
    j.clear();
    w.quit();
    // The second quit() must add nothing: the list below holds one quit for each component.
    w.quit();
    EXPECT_EQ(j, (std::vector<std::string>{"a.quit", "b.quit"}));
}

TEST(World, DisabledComponentGetsNoFrameCallsAndDisableEnableAreDelivered) {
    World w;
    std::vector<std::string> j;
    auto& c = w.createObject("a").addComponent<Journal>(&j, "a");
    w.begin();
    w.step(0.02f);
    j.clear();
    c.setEnabled(false);
    // 0.04 s is time for two physics steps, yet the disabled component gets neither these nor an
    // update. Its one entry comes from setEnabled() itself.
    w.step(0.04f);
    EXPECT_EQ(j, (std::vector<std::string>{"a.disable"}));
    j.clear();
    c.setEnabled(true);
    // A step of zero length still updates, but owes no physics step. There is no second start
    // either, since the component started before it was disabled.
    w.step(0.0f);
    EXPECT_EQ(j, (std::vector<std::string>{"a.enable", "a.update"}));
}

TEST(World, FixedStepsFollowGameTime) {
    World w;
    std::vector<std::string> j;
    w.createObject("a").addComponent<Journal>(&j, "a");
    w.begin();
    w.step(0.0f); // start
    j.clear();
    // A frame of 1/60 s is shorter than a physics step of 1/50 s, so the remainder must carry over
    // from frame to frame. If each frame dropped it, the count would be 0 and not 50.
    for (int i = 0; i < 60; ++i)
        w.step(1.0f / 60); // one second: 50 physics steps
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.fixed"), 50);
}

TEST(World, ZeroHugeAndNaNStepsAreSafe) {
    World w;
    std::vector<std::string> j;
    w.createObject("a").addComponent<Journal>(&j, "a");
    w.begin();
    w.step(0.0f);
    EXPECT_EQ(w.time().deltaTime, 0.0f);
    w.step(std::nanf(""));
    EXPECT_EQ(w.time().deltaTime, 0.0f);
    w.step(-3.0f);
    EXPECT_EQ(w.time().deltaTime, 0.0f);
    j.clear();
    // The journal was cleared just before, so the 50 physics steps counted below come from this
    // one frame: a huge step is cut down and cannot run physics for minutes.
    w.step(1e9f);
    EXPECT_FLOAT_EQ(w.time().deltaTime, kMaxFrameStep);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.fixed"), 50);
    // The steps of zero, NaN, -3 and 1e9 each count as a frame, even where no time passed.
    EXPECT_EQ(w.time().frameCount, 4u);
}

TEST(World, TimeScaleScalesDeltaButNotUnscaled) {
    World w;
    w.begin();
    w.time().timeScale = 0.5f;
    w.step(0.1f);
    EXPECT_FLOAT_EQ(w.time().deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime, 0.1f);
    // The expected value is 0.05f and not 0.05: widened to double the two differ by far more than
    // EXPECT_DOUBLE_EQ allows, and the clock adds up float deltas.
    EXPECT_DOUBLE_EQ(w.time().time, 0.05f);
}

TEST(World, FindSkipsInactiveObjectsAndInactiveParents) {
    World w;
    auto& parent = w.createObject("parent");
    auto& child = w.createObject("child", &parent);
    child.setTag("scrollingBgs");
    auto& loose = w.createObject("loose");
    loose.setTag("scrollingBgs");
    child.addComponent<Marker>();
    w.begin();
    EXPECT_EQ(w.find("child"), &child);
    EXPECT_EQ(w.findAllWithTag("scrollingBgs").size(), 2u);
    EXPECT_EQ(w.findObjectsOfType<Marker>().size(), 1u);
    // Only the parent's own flag changes. The child is hidden because activity is judged over the
    // whole chain of parents, while findAny() still returns it.
    parent.setActive(false);
    EXPECT_EQ(w.find("child"), nullptr);
    EXPECT_EQ(w.find("parent"), nullptr);
    EXPECT_EQ(w.findAny("child"), &child);
    EXPECT_EQ(w.findAllWithTag("scrollingBgs"), (std::vector<GameObject*>{&loose}));
    EXPECT_TRUE(w.findObjectsOfType<Marker>().empty());
    EXPECT_EQ(w.find("nobody"), nullptr);
}

TEST(World, DeactivatingAParentDisablesChildComponentsAndBack) {
    World w;
    std::vector<std::string> j;
    auto& parent = w.createObject("p");
    w.createObject("c", &parent).addComponent<Journal>(&j, "c");
    w.begin();
    j.clear();
    // Both calls deliver at once, without a step between them. Coming back gives enable but no
    // second awake.
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c.disable", "c.enable"}));
}

TEST(World, InactiveAtLoadIsAwakenedWhenActivated) {
    World w;
    std::vector<std::string> j;
    auto& o = w.createObject("late");
    o.setActive(false);
    o.addComponent<Journal>(&j, "late");
    w.begin();
    // Neither begin() nor a frame wakes a component on an inactive object. Its awake is put off,
    // not lost, and setActive(true) below delivers it together with enable.
    w.step(0.01f);
    EXPECT_TRUE(j.empty());
    o.setActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"late.awake", "late.enable"}));
}

TEST(World, ComponentAddedAtRunTimeIsAwakenedAtOnceAndStartedNextFrame) {
    World w;
    std::vector<std::string> j;
    w.begin();
    auto& o = w.createObject("soundHandlerConductorObj");
    o.addComponent<Journal>(&j, "r");
    EXPECT_EQ(j, (std::vector<std::string>{"r.awake", "r.enable"}));
    w.step(0.01f);
    EXPECT_EQ(j.back(), "r.update");
}

TEST(GameObject, ComponentLookupOnSelfAncestorsAndChildren) {
    World w;
    auto& root = w.createObject("root");
    auto& mid = w.createObject("mid", &root);
    auto& leaf = w.createObject("leaf", &mid);
    auto& rootMarker = root.addComponent<Marker>();
    auto& leafOther = leaf.addComponent<Other>();
    // The plain lookup stays on the object itself: the leaf carries Other, and the Marker sits two
    // levels up. The next line finds it by climbing past mid, which has none.
    EXPECT_EQ(leaf.getComponent<Marker>(), nullptr);
    EXPECT_EQ(leaf.getComponentInParent<Marker>(), &rootMarker);
    EXPECT_EQ(root.getComponentInChildren<Other>(), &leafOther);
    EXPECT_EQ(mid.getComponentInParent<Other>(), nullptr);
}

TEST(Transform, WorldAndLocalUnderAParent) {
    World w;
    auto& parent = w.createObject("p");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 0, 90});
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = w.createObject("c", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    // Scale, then rotate, then move: (1,0,0) doubles to (2,0,0), turns 90 degrees about z to
    // (0,2,0), and lands at (10,2,0).
    const Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // The way back: the world origin is (-10,0,0) from the parent, (0,10,0) with the turn undone,
    // and (0,5,0) after halving.
    child.transform().setPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
    EXPECT_NEAR(child.transform().localPosition().y, 5, 1e-5);
    EXPECT_NEAR(child.transform().eulerAngles().z, 90, 1e-3);
    // No world rotation under a parent turned by 90 means -90 locally, which is read back as 270.
    child.transform().setRotation(kIdentity);
    EXPECT_NEAR(child.transform().localEulerAngles().z, 270, 1e-3);
}

TEST(Transform, TranslateAlongAnotherObjectsAxesAndRejectNaN) {
    World w;
    auto& cam = w.createObject("cam");
    cam.transform().setEulerAngles({0, 90, 0}); // right axis points along world -z
    auto& layer = w.createObject("layer");
    layer.transform().translate({2, 0, 0}, &cam.transform());
    EXPECT_NEAR(layer.transform().position().z, -2, 1e-5);
    // One NaN refuses the whole position. Had the good parts been taken, z would now be 0 and not
    // -2.
    layer.transform().setPosition({std::nanf(""), 0, 0});
    EXPECT_NEAR(layer.transform().position().z, -2, 1e-5);
}

// World values and activity are remembered between asks: each change above must show at once.
TEST(Transform, RememberedWorldValuesFollowEveryChangeAbove) {
    World w;
    auto& root = w.createObject("root");
    auto& mid = w.createObject("mid", &root);
    auto& leaf = w.createObject("leaf", &mid);
    leaf.transform().setLocalPosition({1, 0, 0});
    // The reads between the changes matter: each makes the leaf remember a value that the next
    // change, on itself or on an ancestor, must make stale.
    EXPECT_NEAR(leaf.transform().position().x, 1, 1e-6);
    root.transform().setLocalPosition({0, 5, 0}); // two levels up
    EXPECT_NEAR(leaf.transform().position().y, 5, 1e-6);
    mid.transform().setLocalEulerAngles({0, 0, 90});
    // The leaf's local (1,0,0) turns to (0,1,0) and adds to the root's height: 5 + 1 = 6. With the
    // scale of 3 below it becomes 5 + 3 = 8.
    EXPECT_NEAR(leaf.transform().position().y, 6, 1e-5);
    EXPECT_NEAR(leaf.transform().eulerAngles().z, 90, 1e-3);
    mid.transform().setLocalScale({3, 3, 3});
    EXPECT_NEAR(leaf.transform().position().y, 8, 1e-5);
    // Element [3] is the translation column. Undoing the move gives (0,-8,0), undoing the turn
    // (-8,0,0), and dividing by the scale leaves -8/3.
    EXPECT_NEAR(leaf.transform().worldToLocalMatrix()[3][0], -8.0f / 3, 1e-5);
    // Set to where it is: nothing changes.
    mid.transform().setLocalScale({3, 3, 3});
    EXPECT_NEAR(leaf.transform().position().y, 8, 1e-5);
    // Another parent, and none.
    auto& other = w.createObject("other");
    other.transform().setLocalPosition({-4, 0, 0});
    // A change of parent keeps the local values, not the place in the world: -4 + 1 = -3, and the
    // turn that came from mid is gone.
    leaf.setParent(&other);
    EXPECT_NEAR(leaf.transform().position().x, -3, 1e-6);
    EXPECT_NEAR(leaf.transform().eulerAngles().z, 0, 1e-3);
    leaf.setParent(nullptr);
    EXPECT_NEAR(leaf.transform().position().x, 1, 1e-6);
    leaf.transform().setLocalPosition({2, 0, 0}); // the newest change is the leaf's own
    EXPECT_NEAR(leaf.transform().position().x, 2, 1e-6);
    // The new parent last moved before the leaf did, so its change is the older one, and the leaf
    // must still take it in: -4 + 2 = -2.
    leaf.setParent(&other);
    EXPECT_NEAR(leaf.transform().position().x, -2, 1e-6);
}

TEST(GameObject, RememberedActivityFollowsActivationAndParents) {
    World w;
    auto& root = w.createObject("root");
    auto& mid = w.createObject("mid", &root);
    auto& leaf = w.createObject("leaf", &mid);
    EXPECT_TRUE(leaf.activeInHierarchy());
    root.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_FALSE(mid.activeInHierarchy());
    leaf.setParent(nullptr);
    EXPECT_TRUE(leaf.activeInHierarchy());
    // Mid's own flag is still on. The leaf goes inactive because of root, one level further up.
    leaf.setParent(&mid);
    EXPECT_FALSE(leaf.activeInHierarchy());
    root.setActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
}

// Frames call only the components with an update() of their own, but every one of those, in
// scene order, also next to components without one and with components added on the way.
TEST(World, UpdatesReachEveryComponentThatHasOneInSceneOrder) {
    World w;
    std::vector<std::string> j;
    w.createObject("m1").addComponent<Marker>();
    w.createObject("a").addComponent<Journal>(&j, "a");
    w.createObject("m2").addComponent<Marker>();
    w.createObject("b").addComponent<Journal>(&j, "b");
    w.begin();
    w.step(0.02f);
    w.step(0.02f);
    j.clear();
    w.createObject("m3").addComponent<Marker>();
    auto& c = w.createObject("c").addComponent<Journal>(&j, "c");
    w.step(0.02f);
    // Adding c wakes it before the frame begins. Physics runs ahead of the starts, so c gets no
    // fixed call in its first frame, but it does get start and update.
    EXPECT_EQ(j, (std::vector<std::string>{"c.awake", "c.enable", "a.fixed", "b.fixed", "c.start", "a.update",
                                           "b.update", "c.update"}));
    j.clear();
    // Removal delivers onDisable() at once, before the step, and the reference is not used
    // afterwards.
    c.gameObject().removeComponent(c);
    w.step(0.02f);
    EXPECT_EQ(j, (std::vector<std::string>{"c.disable", "a.fixed", "b.fixed", "a.update", "b.update"}));
}

TEST(GameObject, SetParentRefusesCycles) {
    World w;
    auto& a = w.createObject("a");
    auto& b = w.createObject("b", &a);
    // B already hangs under a, so this would close a loop that any walk up the parents could not
    // leave. The call changes nothing on either side.
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

} // namespace
