// A spin turns the wheel over 2.5 s and then sorts its resting angle into a sector.
#include "director_world.h"
#include "param_name.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace {

// Angles and powers are in degrees, and the power is simply added to the start angle. The outcome
// is a step count from 2 to 6 as text, or special.
struct SpinCase {
    float startAngle;
    float power;
    const char* outcome;
};

class DirectorSpin : public testing::TestWithParam<SpinCase> {};

TEST_P(DirectorSpin, TurnsTheWheelByThePowerThenStartsTheSectorOfItsRest) {
    const SpinCase& c = GetParam();
    DirectorWorld w;
    w.begin();
    w.wheel->transform().setLocalEulerAngles({0, 0, c.startAngle});
    // The set-up frame leaves the flag on. It is cleared here so that the check after spin() shows
    // that spin() set it.
    spinnerHandler::spinning = false;

    w.director->spin(c.power);
    EXPECT_TRUE(spinnerHandler::spinning);
    // The two runs bracket the 2.5 s: no rest event after 2.4 s, exactly one after 2.5 s.
    w.run(2.4);
    EXPECT_TRUE(w.events("rest").empty()) << "rests before its 2.5 s";
    w.run(0.1);
    const auto rests = w.events("rest");
    ASSERT_EQ(rests.size(), 1u);
    EXPECT_EQ(rests[0]["outcome"], c.outcome);
    // For example, 20 - 180.6 is -160.6, which wraps to 199.4 and lies in sector 4, from 175 up to
    // 235.
    const float expected = platform::wrapDegrees(c.startAngle + c.power);
    EXPECT_NEAR(rests[0]["angle"].get<float>(), expected, 0.01f);

    // The outcome's line comes first; without a conductor here, its sequence then logs what
    // it misses.
    ASSERT_FALSE(w.logLines().empty());
    const std::string& line = w.logLines().front();
    if (std::string(c.outcome) == "special") {
        // The sector's own line; the special sector's first step may log the pieces this small
        // scene lacks after it.
        const std::string special =
            platform::formatFloat(rests[0]["angle"].get<float>()) + " = SPECIAL AREA !  ! ! !";
        EXPECT_NE(std::find(w.logLines().begin(), w.logLines().end(), special), w.logLines().end())
            << special;
        EXPECT_EQ(w.routinesStarted(), (std::vector<std::string>{"startSpecialSector"}));
        w.run(1.0);
        EXPECT_NEAR(w.wheelAngle(), 20, 1e-3) << "the special sector brings the wheel to rest at 20";
    } else {
        EXPECT_EQ(line, c.outcome);
        EXPECT_EQ(w.routinesStarted(), (std::vector<std::string>{"startNormalSector"}));
    }
}

// The cases cover both directions, many turns and the crossing of zero: 80 - 3360 is -3280, which
// wraps to 320 in sector 6, and 320 + 60 wraps to 20 in the special sector.
INSTANTIATE_TEST_SUITE_P(Sectors, DirectorSpin,
                         testing::Values(SpinCase{0, 90, "2"}, SpinCase{20, -180.6f, "4"},
                                         SpinCase{20, 3600 + 100, "3"}, SpinCase{0, 250, "5"},
                                         SpinCase{80, -3600 - 80 + 320, "6"}, SpinCase{0, -10, "special"},
                                         SpinCase{320, 60, "special"}),
                         [](const auto& info) {
                             const SpinCase& c = info.param;
                             return testparam::name("from", c.startAngle, "by", c.power, "to", c.outcome);
                         });

TEST(Director, SetUpAndSpinSetSpinningAndTraceIt) {
    DirectorWorld w;
    w.begin();
    auto flags = w.events("flag");
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0]["name"], "spinning");
    EXPECT_EQ(flags[0]["value"], true);

    // A plain assignment is traced as well, so the events read true from the set-up, false from
    // here and true from spin().
    spinnerHandler::spinning = false;
    w.director->spin(-200);
    // events() returns a copy made at the time of the call, so it has to be asked again to see new
    // entries.
    flags = w.events("flag");
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_EQ(flags[1]["value"], false);
    EXPECT_EQ(flags[2]["value"], true);
    const auto spins = w.events("spin");
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_FLOAT_EQ(spins[0]["power"].get<float>(), -200);

    w.director->spin(30); // already set: no change, no event
    EXPECT_EQ(w.events("flag").size(), 3u);
}

} // namespace
