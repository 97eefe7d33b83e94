// The kept steps of the scrolling layers: one is given again only for a camera turn and a
// distance that are the same to the bit, else the step is worked out anew.
#include "scenery/slideStep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

bool sameBits(const platform::Vec3& a, const platform::Vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(SlideStep, EachQuestionGetsTheStepOfItsOwnTurnAndDistance) {
    const platform::Quat level = platform::kIdentity;
    const platform::Quat tilted = platform::fromEuler({0, 0, 30});
    const platform::Quat swayed = platform::fromEuler({0, 0.5f, 0.25f});
    const float slow = 10 / 60.0f, fast = 15 / 60.0f;
    const struct {
        platform::Quat rotation;
        float distance;
    } asked[] = {
        // A frame of the ride: clouds, hills and terrain, at two speeds.
        {level, slow},
        {level, slow},
        {level, fast},
        {level, fast},
        {level, slow},
        // The camera turns: the same distances, new steps.
        {tilted, slow},
        {tilted, fast},
        {tilted, slow},
        // A third distance (a ramp) pushes out the older of the two.
        {tilted, 0.3f},
        {tilted, fast},
        {tilted, slow},
        {tilted, 0.3f},
        // Zeros of either sign, a tiny and a long way, another turn.
        {swayed, 0.0f},
        {swayed, -0.0f},
        {swayed, -slow},
        {swayed, 1e-6f},
        {swayed, 1000.125f},
        {level, slow},
    };
    scenery::SlideStep kept;
    int i = 0;
    for (const auto& a : asked) {
        scenery::SlideStep fresh;
        const platform::Vec3 want = fresh.along(a.rotation, a.distance);
        const platform::Vec3 got = kept.along(a.rotation, a.distance);
        EXPECT_TRUE(sameBits(got, want))
            << "question " << i << ": (" << got.x << ", " << got.y << ", " << got.z << ") for (" << want.x
            << ", " << want.y << ", " << want.z << ")";
        ++i;
    }
}

TEST(SlideStep, TheStepLiesOnTheGridAlongTheCameraRightHandAxis) {
    scenery::SlideStep steps;
    const platform::Vec3 s = steps.along(platform::fromEuler({0, 0, 30}), 1.0f);
    EXPECT_NEAR(s.x, std::cos(glm::radians(30.0f)), 1e-4);
    EXPECT_NEAR(s.y, std::sin(glm::radians(30.0f)), 1e-4);
    for (float v : {s.x, s.y, s.z})
        EXPECT_EQ(v * 65536, std::round(v * 65536)) << v;
}

} // namespace
