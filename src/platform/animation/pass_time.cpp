#include "platform/animation/pass_time.h"

#include <cmath>

namespace platform {

double timeInPass(double t, double length) {
    // t less the whole passes in it. A float length times a pass count up to 2^29 fits a double
    // exactly, and so does the remainder, so with the right count the difference is exact. A
    // count one off, as the division may round it, shows as a difference below 0 or not below
    // the length, and the next count is the right one. Zeros keep their sign through std::fmod.
    if (!(length > 0) || !std::isfinite(length) ||
        static_cast<double>(static_cast<float>(length)) != length || !(t > 0) || !(t < length * 536870912.0))
        return std::fmod(t, length);
    const double passes = std::floor(t / length);
    const double r = t - passes * length;
    if (r < 0) return t - (passes - 1) * length;
    if (r >= length) return t - (passes + 1) * length;
    return r;
}

} // namespace platform
