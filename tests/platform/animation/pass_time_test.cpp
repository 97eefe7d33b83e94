// A looping clip's time within its pass: std::fmod's answer to the bit, over the lengths of the
// scene's clips and others, at and around whole passes and far into a long session.
#include "platform/animation/pass_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

std::uint64_t bits(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

TEST(TimeInPass, GivesWhatFmodGivesToTheBit) {
    const float lengths[] = {2.4f, 1.6f, 0.5f, 0.1f, 1.0f / 3, 1e-3f, 7.0f, 65536.5f};
    std::mt19937_64 random(7);
    for (float f : lengths) {
        const double length = f;
        std::vector<double> times = {0, length, 2 * length, 1e-300, 3600 * 24, 1e7};
        // Whole passes, reached by frames of 1/60 s as the game clock sums them, and a step
        // either side: where a division rounds the count one off.
        for (double n : {1.0, 2.0, 3.0, 10.0, 250.0, 36000.0, 1e6}) {
            const double at = n * length;
            times.insert(times.end(), {at, std::nextafter(at, 0.0), std::nextafter(at, 1e300)});
        }
        double clock = 0;
        for (int frame = 0; frame < 36000; ++frame) {
            clock += 1 / 60.0;
            times.push_back(clock);
        }
        std::uniform_real_distribution<double> anywhere(0, 1e6);
        for (int i = 0; i < 2000; ++i)
            times.push_back(anywhere(random));
        for (double t : times)
            ASSERT_EQ(bits(platform::timeInPass(t, length)), bits(std::fmod(t, length)))
                << "t " << t << " length " << length;
    }
}

TEST(TimeInPass, OddTimesAndLengthsGetFmodsAnswerToo) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double t, length;
    } cases[] = {{-1.5, 2.4f}, {-0.0, 2.4f}, {inf, 2.4f}, {nan, 2.4f},  {3.0, inf},
                 {3.0, 0.0},   {3.0, -2.0},  {3.0, 0.1},  {1e20, 2.4f}, {5.0, nan}};
    for (const auto& c : cases) {
        const double want = std::fmod(c.t, c.length), got = platform::timeInPass(c.t, c.length);
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got)) << c.t << " " << c.length;
        else
            EXPECT_EQ(bits(got), bits(want)) << c.t << " " << c.length;
    }
}

} // namespace
