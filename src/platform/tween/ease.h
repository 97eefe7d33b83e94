// Easing curves for tweens: how the fraction of a tween's time maps to the fraction of its way.
//
// Each curve maps 0 to 0 and 1 to 1. Back ease-in dips below 0 before it rises (it pulls back
// first), so a tween using it briefly overshoots its start.
//
//   double f = platform::evaluate(Ease::CubicOut, 0.25); // 0.578125
#pragma once

#include <cstdint>

namespace platform {

enum class Ease : std::uint8_t {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
};

// The eased fraction for a time fraction `t`; t is clamped to [0, 1] first.
double evaluate(Ease ease, double t);

} // namespace platform
