// Physics keeps the list of the colliders that take part in trigger steps between steps; each
// way of leaving the steps and of coming back must reach it.
#include "param_name.h"
#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Counter : Component {
    int* entries = nullptr;
    void onTriggerEnter(Collider&) override { ++*entries; }
};

// A trigger at the origin, and an area on a child of "holder" that overlaps it from the start.
struct Scene {
    Scene() {
        GameObject& pointer = world.createObject("pointer");
        trigger = &pointer.addComponent<BoxCollider>();
        trigger->isTrigger = true;
        pointer.addComponent<Counter>().entries = &entries;
        holder = &world.createObject("holder");
        area = &world.createObject("collArea3", holder);
        collider = &area->addComponent<SphereCollider>();
        world.begin();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.step(0.02f);
    }
    World world;
    int entries = 0;
    BoxCollider* trigger = nullptr;
    GameObject* holder = nullptr;
    GameObject* area = nullptr;
    Collider* collider = nullptr;
};

struct Way {
    std::string name;
    std::function<void(Scene&)> leave, comeBack;
};

const Way kWays[] = {
    {"area_disabled", [](Scene& s) { s.collider->setEnabled(false); },
     [](Scene& s) { s.collider->setEnabled(true); }},
    {"trigger_disabled", [](Scene& s) { s.trigger->setEnabled(false); },
     [](Scene& s) { s.trigger->setEnabled(true); }},
    {"area_deactivated", [](Scene& s) { s.area->setActive(false); },
     [](Scene& s) { s.area->setActive(true); }},
    {"parent_deactivated", [](Scene& s) { s.holder->setActive(false); },
     [](Scene& s) { s.holder->setActive(true); }},
    {"removed_then_another_added", [](Scene& s) { s.area->removeComponent(*s.collider); },
     [](Scene& s) { s.collider = &s.area->addComponent<SphereCollider>(); }},
};

void PrintTo(const Way& w, std::ostream* os) {
    *os << w.name;
}

class TriggerTakingPart : public ::testing::TestWithParam<Way> {};

TEST_P(TriggerTakingPart, AColliderOutOfTheStepsReportsNothingAndEntersAgainWhenBack) {
    Scene s;
    s.steps(2);
    ASSERT_EQ(s.entries, 1);

    GetParam().leave(s);
    s.steps(2);
    // Moved away and back while out: still nothing.
    s.area->transform().setLocalPosition({5, 0, 0});
    s.steps(1);
    s.area->transform().setLocalPosition({0, 0, 0});
    s.steps(2);
    EXPECT_EQ(s.entries, 1);

    GetParam().comeBack(s);
    s.steps(2);
    EXPECT_EQ(s.entries, 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerTakingPart, testing::ValuesIn(kWays),
                         [](const auto& info) { return testparam::name(info.param.name); });

} // namespace
