// The normal sector sequence: the step count's voice line, the wheel settling on its sector,
// and the wheel free again 2 s after the sequence began.
#include "audio/soundHandlerConductor.h"
#include "director_world.h"
#include "param_name.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* steps;
    int line; // -1: none
    // Where the wheel rests in the end. For a step count that is not known, this is the 100
    // degrees it started from.
    float angle;
};

class NormalSector : public testing::TestWithParam<Case> {};

TEST_P(NormalSector, AnnouncesSettlesAndFreesTheWheelAfterTwoSeconds) {
    const Case& c = GetParam();
    DirectorWorld w;
    w.begin();
    // 100 is none of the sector angles, so reaching one proves a turn, and staying at 100 proves
    // there was none.
    w.wheel->transform().setLocalEulerAngles({0, 0, 100});
    ASSERT_TRUE(spinnerHandler::spinning);
    w.director->startRoutine(w.director->startNormalSector(c.steps));

    // Read before any frame has run: the voice line must start together with the sequence.
    const auto voices = w.events("voice");
    if (c.line < 0) {
        EXPECT_TRUE(voices.empty());
    } else {
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_EQ(voices[0]["id"], c.line);
        EXPECT_FLOAT_EQ(voices[0]["volume"].get<float>(), 0.5f);
    }
    w.run(1.0);
    EXPECT_NEAR(w.wheelAngle(), c.angle, 1e-3);
    // This brings the total to 1.95 s, with the wheel still locked. The last 0.05 s completes the
    // 2 s and frees it.
    w.run(0.95);
    EXPECT_TRUE(spinnerHandler::spinning);
    w.run(0.05);
    EXPECT_FALSE(spinnerHandler::spinning);
}

// The resting angles lie 60 degrees apart, starting at 80 for two steps, so five steps give 80 + 3
// * 60 = 260. The text 22 shows that the whole string has to match, not just its first character.
INSTANTIATE_TEST_SUITE_P(Steps, NormalSector,
                         testing::Values(Case{"2", soundHandlerConductor::ESteps2, 80},
                                         Case{"3", soundHandlerConductor::ESteps3, 140},
                                         Case{"4", soundHandlerConductor::ESteps4, 200},
                                         Case{"5", soundHandlerConductor::ESteps5, 260},
                                         Case{"6", soundHandlerConductor::ESteps6, 320},
                                         // Anything else: no line, no turn, but the wheel is freed.
                                         Case{"7", -1, 100}, Case{"", -1, 100}, Case{"22", -1, 100}),
                         [](const auto& info) { return testparam::name("steps", info.param.steps); });

TEST(NormalSector, ASpinIntoANumberedSectorEndsWithTheWheelFreeOnItsSector) {
    DirectorWorld w;
    w.begin();
    spinnerHandler::spinning = false;
    // Ten full turns add nothing, and 250 lies in sector 5, from 235 up to 295. The sequence then
    // settles the wheel at 260.
    w.director->spin(3600 + 250); // rests at 250: five steps
    w.run(2.5);
    EXPECT_EQ(w.routinesStarted(), (std::vector<std::string>{"startNormalSector"}));
    // The flag stays on as the spin hands over to the sequence, so the wheel is not free between
    // the two.
    EXPECT_TRUE(spinnerHandler::spinning);
    w.run(2.0);
    EXPECT_FALSE(spinnerHandler::spinning);
    EXPECT_NEAR(w.wheelAngle(), 260, 1e-3);
    const auto voices = w.events("voice");
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0]["id"], soundHandlerConductor::ESteps5);
}

} // namespace
