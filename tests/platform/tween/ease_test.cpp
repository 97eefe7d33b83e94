/*
 * Compares evaluate() with each listed curve's formula at five evenly spaced times, then feeds it
 * times outside 0 to 1 and a NaN. Both tests call the function directly, with no world or frames.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform;

namespace {

TEST(Ease, CurvesMatchTheirFormulasAtQuarterSteps) {
    constexpr double pi = std::numbers::pi;
    struct Row {
        Ease ease;
        const char* name;
        double at[5]; // t = 0, 1/4, 1/2, 3/4, 1
    };
    // Quarter steps reach both halves of the in-out curves, which mirror each other: cubic in-out
    // gives 4 * (1/4)^3 = 0.0625 at 1/4 and 1 - 0.0625 = 0.9375 at 3/4.
    const Row rows[] = {
        {Ease::Linear, "linear", {0, 0.25, 0.5, 0.75, 1}},
        {Ease::QuadIn, "quad in", {0, 0.0625, 0.25, 0.5625, 1}},
        {Ease::QuadOut, "quad out", {0, 0.4375, 0.75, 0.9375, 1}},
        {Ease::QuadInOut, "quad in-out", {0, 0.125, 0.5, 0.875, 1}},
        {Ease::CubicIn, "cubic in", {0, 0.015625, 0.125, 0.421875, 1}},
        {Ease::CubicOut, "cubic out", {0, 0.578125, 0.875, 0.984375, 1}},
        {Ease::CubicInOut, "cubic in-out", {0, 0.0625, 0.5, 0.9375, 1}},
        {Ease::SineIn,
         "sine in",
         {0, 1 - std::cos(pi / 8), 1 - std::cos(pi / 4), 1 - std::cos(3 * pi / 8), 1}},
        {Ease::SineOut, "sine out", {0, std::sin(pi / 8), std::sin(pi / 4), std::sin(3 * pi / 8), 1}},
        {Ease::SineInOut, "sine in-out", {0, (1 - std::cos(pi / 4)) / 2, 0.5, (1 + std::cos(pi / 4)) / 2, 1}},
        // t^2 * (2.70158 t - 1.70158): pulls back below zero before it rises
        {Ease::BackIn, "back in", {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
    };
    // Quarters are exact in binary, and the tight tolerance demands double precision throughout.
    for (const Row& r : rows)
        for (int i = 0; i <= 4; ++i)
            EXPECT_NEAR(evaluate(r.ease, i / 4.0), r.at[i], 1e-12) << r.name << " at " << i << "/4";
}

// The formulas alone would run past the ends: back in at -0.5 would give about -0.76. NaN fails
// every ordered comparison, so it needs to be steered to 0 deliberately.
TEST(Ease, TimeOutsideTheTweenIsClamped) {
    for (Ease e : {Ease::Linear, Ease::CubicOut, Ease::BackIn, Ease::SineInOut}) {
        EXPECT_EQ(evaluate(e, -0.5), 0.0);
        EXPECT_EQ(evaluate(e, 2.0), 1.0);
        EXPECT_EQ(evaluate(e, std::nan("")), 0.0);
    }
}

} // namespace
