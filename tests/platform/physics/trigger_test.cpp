/*
 * Puts a box trigger at the origin and a sphere some way off into a World, then moves, reshapes,
 * disables or reparents them between steps and reads what was reported from one shared log. Both
 * objects carry a listener, so a full entry adds two lines to the log. Changes count only once a
 * step has run, which is why the tests step after each one. The last two tests need no steps: they
 * check the overlap test and the world-space volumes of colliders directly.
 */
#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/volume.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Writes "<own object> <- <other collider's object>" for each entry it hears of.
struct Recorder : Component {
    // Must be set before the first step that can report an entry, as the callback writes through
    // it unchecked.
    std::vector<std::string>* out = nullptr;
    void onTriggerEnter(Collider& other) override {
        out->push_back(gameObject().name() + " <- " + other.name());
    }
};

// The sphere starts at x = 5, well clear of the box, so a test begins with no pair overlapping and
// an empty log.
class Triggers : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& a = world.createObject("pointer");
        trigger = &a.addComponent<BoxCollider>();
        trigger->isTrigger = true;
        a.addComponent<Recorder>().out = &log;
        GameObject& b = world.createObject("collArea3");
        b.transform().setPosition({5, 0, 0});
        area = &b.addComponent<SphereCollider>();
        b.addComponent<Recorder>().out = &log;
        world.begin();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.step(0.02f);
    }
    World world;
    std::vector<std::string> log;
    BoxCollider* trigger = nullptr;
    SphereCollider* area = nullptr;
};

TEST_F(Triggers, AnEntryIsReportedOnceToBothSides) {
    steps(2);
    EXPECT_TRUE(log.empty());
    // The sphere of radius 0.5 now spans x from 0.3 to 1.3, and the box ends at 0.5.
    area->transform().setPosition({0.8f, 0, 0}); // touches the unit box
    // The overlap lasts for all three steps, yet only the first may report it.
    steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"pointer <- collArea3", "collArea3 <- pointer"}));

    // Leaving and coming back is a new entry.
    area->transform().setPosition({5, 0, 0});
    // This step has to run while they are apart. Without it the two moves would cancel out, the
    // pair would never be seen to end, and no second entry would follow.
    steps(1);
    area->transform().setPosition({0, 0, 0});
    steps(2);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Triggers, DisabledCollidersAndSolidPairsReportNothing) {
    area->setEnabled(false);
    area->transform().setPosition({0, 0, 0});
    steps(2);
    EXPECT_TRUE(log.empty());
    area->setEnabled(true); // enabled while overlapping: an entry
    steps(2);
    EXPECT_EQ(log.size(), 2u);

    log.clear();
    // The pair still overlaps here, so the sphere is taken out and brought back, with a step at
    // each place, to give a new entry every chance to show.
    trigger->isTrigger = false; // two solid colliders are no trigger pair
    area->transform().setPosition({5, 0, 0});
    steps(1);
    area->transform().setPosition({0, 0, 0});
    steps(1);
    EXPECT_TRUE(log.empty());
}

// Steps where nothing moved test no pair again: a change of a shape's own fields, of the
// trigger flag or of a parent must still be seen.
TEST_F(Triggers, ShapeFieldsTriggerFlagsAndParentsAreSeenWithoutAMove) {
    // The sphere's near side is at 1.2 - 0.5 = 0.7, and the box ends at 0.5.
    area->transform().setPosition({1.2f, 0, 0}); // the sphere (0.5) misses the box (0.5)
    steps(3);
    EXPECT_TRUE(log.empty());
    // The near side moves to 1.2 - 1 = 0.2, inside the box, while the transform stays as it was.
    area->radius = 1; // grows into it
    steps(1);
    EXPECT_EQ(log.size(), 2u);
    // Shrinking back ends the overlap, so that the next change can make a fresh entry: 2 lines so
    // far, 4 after it.
    area->radius = 0.5f;
    steps(1);
    // Half of 3 is 1.5, past the sphere's near side at 0.7.
    trigger->size = {3, 1, 1}; // the box reaches out instead
    steps(1);
    EXPECT_EQ(log.size(), 4u);

    log.clear();
    trigger->isTrigger = false; // now a solid pair: it ends
    steps(1);
    trigger->isTrigger = true; // and a trigger again: a new entry
    steps(1);
    EXPECT_EQ(log.size(), 2u);

    // The pair still overlaps at this point; being carried away ends it without a line, so the two
    // lines counted below come from the return alone.
    log.clear();
    GameObject& holder = world.createObject("holder");
    holder.transform().setPosition({10, 0, 0});
    steps(1);
    // The sphere keeps its local x of 1.2 and so lands at 11.2; with the holder back at 0 it is at
    // 1.2 again, within the box's reach of 1.5.
    area->gameObject().setParent(&holder); // carried away by its new parent
    steps(1);
    holder.transform().setPosition({0, 0, 0}); // and back with it
    steps(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Triggers, DisabledComponentsAreNotToldAndOwnCollidersIgnoreEachOther) {
    // It overlaps the trigger from the start, but a pair on one object would log "pointer <-
    // pointer", which must not appear.
    trigger->gameObject().addComponent<SphereCollider>(); // a second collider on the trigger's object
    area->gameObject().getComponent<Recorder>()->setEnabled(false);
    area->transform().setPosition({0, 0, 0});
    steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"pointer <- collArea3"}));
}

TEST(Volumes, OverlapTests) {
    auto sphere = [](Vec3 c, float r) {
        Volume v;
        v.center = c;
        v.radius = r;
        return v;
    };
    // Each axis vector holds both a direction and the half size along it, so a half size of 0
    // gives a flat box with one zero axis.
    auto box = [](Vec3 c, Vec3 half, float yawDegrees = 0) {
        Volume v;
        v.kind = Volume::Kind::Box;
        v.center = c;
        const Quat q = fromEuler({0, yawDegrees, 0});
        v.axes[0] = rotate(q, {half.x, 0, 0});
        v.axes[1] = rotate(q, {0, half.y, 0});
        v.axes[2] = rotate(q, {0, 0, half.z});
        return v;
    };
    struct Case {
        const char* what;
        Volume a, b;
        bool overlap;
    };
    // The turned boxes each reach 1.41 along x and z, so their bounds overlap at 2.5, but along
    // the diagonal the centres are 3.54 apart and the half sizes add up to 2. Corner to face, 1.41
    // + 1 passes 2.3. The sphere near the corner is 0.42 away from it with a radius of 0.4.
    const Case cases[] = {
        {"spheres touching", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), true},
        {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.01f, 0, 0}, 1), false},
        {"sphere at a box face", sphere({1.4f, 0, 0}, 0.5f), box({0, 0, 0}, {1, 1, 1}), true},
        {"sphere touching a box face", sphere({1.5f, 0, 0}, 0.5f), box({0, 0, 0}, {1, 1, 1}), true},
        {"sphere just off a box face", sphere({1.51f, 0, 0}, 0.5f), box({0, 0, 0}, {1, 1, 1}), false},
        {"sphere near a box corner but outside it", sphere({1.3f, 1.3f, 0}, 0.4f), box({0, 0, 0}, {1, 1, 1}),
         false},
        {"boxes overlapping", box({0, 0, 0}, {1, 1, 1}), box({1.9f, 0, 0}, {1, 1, 1}), true},
        {"turned box whose bounds overlap but it does not", box({0, 0, 0}, {1, 1, 1}, 45),
         box({2.5f, 0, 2.5f}, {1, 1, 1}, 45), false},
        {"turned boxes corner to face", box({0, 0, 0}, {1, 1, 1}, 45), box({2.3f, 0, 0}, {1, 1, 1}), true},
        {"flat box (a disk's slab)", box({0, 0, 0}, {1, 1, 0}), sphere({0, 0, 0.2f}, 0.3f), true},
        {"flat boxes one above the other", box({0, 0, 0}, {1, 1, 0}), box({0, 0, 0.7f}, {1, 1, 0}, 30),
         false},
        {"flat boxes crossing", box({0, 0, 0}, {1, 1, 0}), box({0.5f, 0, 0}, {1, 0, 1}), true},
        {"not finite", sphere({NAN, 0, 0}, 1), sphere({0, 0, 0}, 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlaps(c.a, c.b), c.overlap) << c.what;
        // The answer may not depend on which volume comes first, also when the two are of
        // different kinds.
        EXPECT_EQ(overlaps(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(Volumes, ColliderVolumesFollowTheTransform) {
    World world;
    GameObject& o = world.createObject("wheel");
    o.transform().setPosition({1, 2, 3});
    o.transform().setEulerAngles({0, 90, 0});
    o.transform().setLocalScale({6, 6, 1});
    auto& wheel = o.addComponent<CylinderCollider>(); // radius 0.5, height 0.1
    const Volume v = wheel.worldVolume();
    ASSERT_EQ(v.kind, Volume::Kind::Box);
    EXPECT_NEAR(length(v.center - Vec3(1, 2, 3)), 0, 1e-5);
    // The radius of 0.5 times the scale of 6 across the wheel.
    EXPECT_NEAR(length(v.axes[0]), 3, 1e-5);
    // Half of the height of 0.1, times the scale of 1 along the wheel's own z.
    EXPECT_NEAR(length(v.axes[2]), 0.05f, 1e-5);
    EXPECT_NEAR(std::abs(v.axes[2].x), 0.05f, 1e-5); // the axis now lies along world x

    auto& ball = o.addComponent<SphereCollider>();
    ball.radius = 0.25f;
    EXPECT_NEAR(ball.worldVolume().radius, 1.5f, 1e-5); // the largest scale bounds it
}

} // namespace
