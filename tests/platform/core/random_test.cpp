/*
 * Draws many numbers from seeded generators and checks their bounds, that small integer ranges are
 * covered completely and that equal seeds repeat.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;

namespace {

TEST(Random, IntegersFromAHalfOpenRangeCoverEveryValue) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int v = r.range(1, 5);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    // With an empty or reversed range the lower bound comes back, so 5 for (5, 2).
    EXPECT_EQ(r.range(3, 3), 3);
    EXPECT_EQ(r.range(5, 2), 5);
}

TEST(Random, FloatsFromAClosedRangeAndSameSeedSameDraws) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const float v = a.range(-0.3f, 0.3f);
        ASSERT_GE(v, -0.3f);
        ASSERT_LE(v, 0.3f);
        ASSERT_EQ(v, b.range(-0.3f, 0.3f));
    }
}

} // namespace
