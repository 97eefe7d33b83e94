// A component that cannot start yet (disabled, or on an inactive object) waits, and the world
// passes over the waiting ones only when the scene changed; every way of becoming ready must
// still start it in the frame it happens, before its first update.
#include "param_name.h"
#include "platform/component.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Starts : Component {
    std::vector<std::string>* out = nullptr;
    std::string id;
    void start() override { out->push_back(id + ".start"); }
    void update() override { out->push_back(id + ".update"); }
};

// Adds another Starts to its object when it starts.
struct AddsOneOnStart : Component {
    std::vector<std::string>* out = nullptr;
    void start() override {
        auto& late = gameObject().addComponent<Starts>();
        late.out = out;
        late.id = "late";
    }
};

struct Scene {
    World world;
    std::vector<std::string> log;
    GameObject& parent = world.createObject("holder");
    GameObject& object = world.createObject("soundHandlerConductorObj", &parent);
    Starts* waiting = nullptr;
};

struct Way {
    std::string name;
    std::function<void(Scene&)> keepWaiting, makeReady;
};

Starts& addStarts(Scene& s) {
    auto& c = s.object.addComponent<Starts>();
    c.out = &s.log;
    c.id = "late";
    return c;
}

const Way kWays[] = {
    {"enabled", [](Scene& s) { s.waiting->setEnabled(false); },
     [](Scene& s) { s.waiting->setEnabled(true); }},
    {"object_activated", [](Scene& s) { s.object.setActive(false); },
     [](Scene& s) { s.object.setActive(true); }},
    {"parent_activated", [](Scene& s) { s.parent.setActive(false); },
     [](Scene& s) { s.parent.setActive(true); }},
    {"added", [](Scene&) {}, [](Scene& s) { addStarts(s); }},
    {"added_by_a_start", [](Scene&) {},
     [](Scene& s) { s.object.addComponent<AddsOneOnStart>().out = &s.log; }},
};

void PrintTo(const Way& w, std::ostream* os) {
    *os << w.name;
}

class WaitingStart : public ::testing::TestWithParam<Way> {};

TEST_P(WaitingStart, StartsInTheFrameItBecomesReadyBeforeItsFirstUpdate) {
    Scene s;
    s.waiting = &s.object.addComponent<Starts>();
    s.waiting->out = &s.log;
    s.waiting->id = "waiting";
    GetParam().keepWaiting(s);
    for (int i = 0; i < 5; ++i)
        s.world.step(1 / 60.0f); // frames in which nothing changes
    const bool addsOne = GetParam().name.starts_with("added");
    if (!addsOne) {
        EXPECT_TRUE(s.log.empty());
    }
    s.log.clear();

    GetParam().makeReady(s);
    s.world.step(1 / 60.0f);
    const std::string who = addsOne ? "late" : "waiting";
    ASSERT_FALSE(s.log.empty());
    EXPECT_EQ(s.log.front(), who + ".start");
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), who + ".update"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, WaitingStart, testing::ValuesIn(kWays),
                         [](const auto& info) { return testparam::name(info.param.name); });

} // namespace
