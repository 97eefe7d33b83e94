// The world calls update() from a list of the components that were ready when the scene last
// changed; an update that changes the scene mid-frame must reach the rest of that frame just as
// asking each component in turn does.
#include "param_name.h"
#include "platform/component.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// Notes its update, then runs its action once, if it has one.
struct Rec : Component {
    std::vector<std::string>* out = nullptr;
    std::string id;
    std::function<void()> action;
    void update() override {
        out->push_back(id);
        if (action) std::exchange(action, nullptr)();
    }
};

// Three objects a, b and c in scene order, each with a Rec, all started.
struct Scene {
    Scene() {
        for (const char* id : {"a", "b", "c"}) {
            Rec& r = world.createObject(id).addComponent<Rec>();
            r.out = &log;
            r.id = id;
            recs.push_back(&r);
        }
        steps(3);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.step(1 / 60.0f);
    }
    Rec& rec(int i) { return *recs[i]; }
    World world;
    std::vector<std::string> log;
    std::vector<Rec*> recs;
};

struct Case {
    std::string name;
    std::function<void(Scene&)> before; // the scene the frames before it stand in
    int actor;                          // whose update acts
    std::function<void(Scene&)> act;
    std::vector<std::string> thisFrame, nextFrame;
};

using L = std::vector<std::string>;
const Case kCases[] = {
    {"a_enables_b", [](Scene& s) { s.rec(1).setEnabled(false); }, 0,
     [](Scene& s) { s.rec(1).setEnabled(true); }, L{"a", "b", "c"}, L{"a", "b", "c"}},
    {"a_disables_b", [](Scene&) {}, 0, [](Scene& s) { s.rec(1).setEnabled(false); }, L{"a", "c"},
     L{"a", "c"}},
    {"a_activates_b", [](Scene& s) { s.rec(1).gameObject().setActive(false); }, 0,
     [](Scene& s) { s.rec(1).gameObject().setActive(true); }, L{"a", "b", "c"}, L{"a", "b", "c"}},
    {"a_removes_b", [](Scene&) {}, 0, [](Scene& s) { s.rec(1).gameObject().removeComponent(s.rec(1)); },
     L{"a", "c"}, L{"a", "c"}},
    {"b_activates_c_the_last", [](Scene& s) { s.rec(2).gameObject().setActive(false); }, 1,
     [](Scene& s) { s.rec(2).gameObject().setActive(true); }, L{"a", "b", "c"}, L{"a", "b", "c"}},
    {"c_enables_b_before_it", [](Scene& s) { s.rec(1).setEnabled(false); }, 2,
     [](Scene& s) { s.rec(1).setEnabled(true); }, L{"a", "c"}, L{"a", "b", "c"}},
    {"c_disables_a_before_it", [](Scene&) {}, 2, [](Scene& s) { s.rec(0).setEnabled(false); },
     L{"a", "b", "c"}, L{"b", "c"}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class UpdateMidFrame : public ::testing::TestWithParam<Case> {};

TEST_P(UpdateMidFrame, ReachesTheRestOfTheFrameAsAskingEachInTurnDoes) {
    const Case& c = GetParam();
    Scene s;
    c.before(s);
    s.steps(3); // frames in which nothing changes
    s.log.clear();
    s.rec(c.actor).action = [&] { c.act(s); };
    s.steps(1);
    EXPECT_EQ(s.log, c.thisFrame);
    s.log.clear();
    s.steps(1);
    EXPECT_EQ(s.log, c.nextFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateMidFrame, testing::ValuesIn(kCases),
                         [](const auto& info) { return testparam::name(info.param.name); });

// A component that starts in a frame gets its update in that frame, also when the list of the
// ready ones was made before it started.
TEST(UpdateList, AComponentStartedThisFrameIsUpdatedThisFrame) {
    Scene s;
    Rec& late = s.world.createObject("late").addComponent<Rec>();
    late.out = &s.log;
    late.id = "late";
    late.setEnabled(false);
    s.steps(3);
    s.log.clear();
    late.setEnabled(true);
    s.steps(1);
    EXPECT_EQ(s.log, (L{"a", "b", "c", "late"}));
}

} // namespace
