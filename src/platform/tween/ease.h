// Easing curves for tweens: how the fraction of a tween's time maps to the fraction of its way.
//
// Each curve maps 0 to 0 and 1 to 1. Back ease-in dips below 0 before it rises (it pulls back
// first), so a tween using it briefly overshoots its start.
//
//   double f = platform::evaluate(Ease::CubicOut, 0.25); // 0.578125
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numbers>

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

// The curve's name as the trace writes it ("CubicOut").
inline const char* easeName(Ease ease) {
    constexpr const char* names[] = {"Linear",     "QuadIn", "QuadOut", "QuadInOut", "CubicIn", "CubicOut",
                                     "CubicInOut", "SineIn", "SineOut", "SineInOut", "BackIn"};
    const auto i = static_cast<std::size_t>(ease);
    return i < std::size(names) ? names[i] : "Linear";
}

// The eased fraction for a time fraction `t`; t is clamped to [0, 1] first.
inline double evaluate(Ease ease, double t) {
    if (!(t > 0)) return 0; // also NaN
    if (t >= 1) return 1;
    constexpr double pi = std::numbers::pi;
    constexpr double back = 1.70158; // the usual overshoot: a 10% pull-back
    const double u = 1 - t;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::QuadIn:
        return t * t;
    case Ease::QuadOut:
        return 1 - u * u;
    case Ease::QuadInOut:
        return t < 0.5 ? 2 * t * t : 1 - 2 * u * u;
    case Ease::CubicIn:
        return t * t * t;
    case Ease::CubicOut:
        return 1 - u * u * u;
    case Ease::CubicInOut:
        return t < 0.5 ? 4 * t * t * t : 1 - 4 * u * u * u;
    case Ease::SineIn:
        return 1 - std::cos(t * pi / 2);
    case Ease::SineOut:
        return std::sin(t * pi / 2);
    case Ease::SineInOut:
        return (1 - std::cos(t * pi)) / 2;
    case Ease::BackIn:
        return t * t * ((back + 1) * t - back);
    }
    return t;
}

} // namespace platform
