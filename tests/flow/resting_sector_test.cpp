// The sector in which the wheel rests: bounds inclusive below, exclusive above.
#include "flow/spinnerHandler.h"

#include <gtest/gtest.h>

namespace {

TEST(RestingSector, BoundsAreInclusiveBelowAndExclusiveAbove) {
    const struct {
        float angle;
        const char* outcome;
    } cases[] = {
        {0, "special"},
        {62.99f, "special"},
        {63, "2"},
        {114.99f, "2"},
        {115, "3"},
        {174.99f, "3"},
        {175, "4"},
        {234.99f, "4"},
        {235, "5"},
        {294.99f, "5"},
        {295, "6"},
        {349.99f, "6"},
        {350, "special"},
        {359.99f, "special"},
        // Angles from many turns, either way round.
        {3663, "2"},
        {20 + 10 * 360.0f, "special"},
        {-10, "special"},
        {-65, "6"},
        {-3600 - 297, "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spinnerHandler::restingSector(c.angle), c.outcome) << "angle " << c.angle;
}

} // namespace
