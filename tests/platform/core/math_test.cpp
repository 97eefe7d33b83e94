/*
 * Checks the conversion between Euler angles in degrees and quaternions, and the helpers around it
 * for wrapping, rounding, looking, blending and crossing. Angles that went through a quaternion
 * are compared on the circle within a small tolerance. Where a fast path must equal a plain
 * formula, the raw bytes are compared instead, which also tells -0 from +0.
 */
#include "platform/math.h"

#include "param_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace platform;

namespace {

// Distance between two angles along the shorter arc. For 350 and 10 the remainder is 340 and the
// result min(340, 20) = 20. A plain difference would call 359.9999 and 0 far apart although they
// are nearly the same direction.
float angleDiff(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

struct EulerCase {
    Vec3 in;
    Vec3 out; // expected read-back in [0, 360)
};

// Adds nothing to the base class; it exists so that the table below can be bound to the test by
// name.
class EulerRoundTrip : public testing::TestWithParam<EulerCase> {};

// The range check is exact and half open, so a read-back of 360 fails even where 0 was expected.
// The comparison with the expected angles then goes through angleDiff, which accepts 359.9999 for
// 0.
TEST_P(EulerRoundTrip, ReadsBackInRange) {
    const auto& c = GetParam();
    const Vec3 e = toEuler(fromEuler(c.in));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
    }
    EXPECT_LT(angleDiff(e.x, c.out.x), 1e-3f) << e.x;
    EXPECT_LT(angleDiff(e.y, c.out.y), 1e-3f) << e.y;
    EXPECT_LT(angleDiff(e.z, c.out.z), 1e-3f) << e.z;
}

// Each x lies within 90 degrees of zero once wrapped; 277 is the same as -83. Keep to that when
// adding rows: the triple (180 - x, y + 180, z + 180) describes the same rotation, so an x outside
// that span may be read back as the other triple. The row with 3620 is ten full turns plus 20.
INSTANTIATE_TEST_SUITE_P(Table, EulerRoundTrip,
                         testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, 0, 20}, {0, 0, 20}},
                                         EulerCase{{0, 0, -90}, {0, 0, 270}},
                                         EulerCase{{10, 20, 30}, {10, 20, 30}},
                                         EulerCase{{-10, 200, 350}, {350, 200, 350}},
                                         EulerCase{{30, 0, 0}, {30, 0, 0}}, EulerCase{{0, 45, 0}, {0, 45, 0}},
                                         EulerCase{{0, 0, 3620}, {0, 0, 20}},
                                         EulerCase{{277, 90, -90}, {277, 90, 270}}),
                         [](const auto& info) {
                             // The test name is built from the input angles, and GoogleTest needs
                             // names to be unique within a suite, so two rows must not share the
                             // same input.
                             const Vec3& v = info.param.in;
                             return testparam::name(v.x, v.y, v.z);
                         });

// The chosen angles tell the orders apart. With the yaw applied first, x would go to -z and the z
// turn would leave it there, so v.y would be 0 and not 1.
TEST(Euler, OrderIsZThenXThenY) {
    // q = qY * qX * qZ: the z turn applies first. Rotating x by (0, 90, 90): z takes x to
    // y, x leaves y alone... y stays y after the yaw too.
    const Quat q = fromEuler({0, 90, 90});
    const Vec3 v = rotate(q, {1, 0, 0});
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.y, 1, 1e-5);
    EXPECT_NEAR(v.z, 0, 1e-5);
    // And x's own turn: (90, 0, 0) takes y to z.
    const Vec3 w = rotate(fromEuler({90, 0, 0}), {0, 1, 0});
    EXPECT_NEAR(w.z, 1, 1e-5);
}

TEST(Euler, ZReadBackAfterManyTurns) {
    // Turning about the local z axis in many steps must still read back as the total mod 360.
    Quat q = kIdentity;
    // The sum is kept in double so that the expected angle does not gather the same rounding
    // errors as the quaternion under test.
    double total = 0;
    for (int i = 0; i < 1000; ++i) {
        const float step = 37.3f;
        // Multiplying on the right turns about the object's own z axis. The product is not
        // normalized in this loop, so toEuler receives whatever drift a thousand multiplications
        // leave.
        q = q * angleAxis(step, {0, 0, 1});
        total += step;
    }
    // A thousand steps of 37.3 make about 37300 degrees, which is 103 full turns and about 220
    // degrees.
    const float expected = wrapDegrees(static_cast<float>(total));
    const Vec3 e = toEuler(q);
    // The tolerance for z is wider than for the other two axes because the rounding of all the
    // steps adds up in it.
    EXPECT_LT(angleDiff(e.z, expected), 0.05f) << e.z << " vs " << expected;
    EXPECT_LT(angleDiff(e.x, 0), 1e-3f);
    EXPECT_LT(angleDiff(e.y, 0), 1e-3f);
}

TEST(Euler, WrapDegreesHandlesNegativeAndHugeAndNaN) {
    EXPECT_FLOAT_EQ(wrapDegrees(-10.0f), 350.0f);
    EXPECT_FLOAT_EQ(wrapDegrees(720.0f), 0.0f);
    EXPECT_FLOAT_EQ(wrapDegrees(36020.0f), 20.0f);
    EXPECT_FLOAT_EQ(wrapDegrees(std::nanf("")), 0.0f);
    // In float, 360 - 1e-9 rounds to exactly 360, so adding a turn to a tiny negative angle is not
    // enough; the result must still come out below 360.
    EXPECT_LT(wrapDegrees(-1e-9f), 360.0f);
}

// The shortcuts (no fmod within one turn, no sine for a turn of +0) give the very bits of the
// plain formulas, so that runs stay the same to the byte.
TEST(Euler, ShortcutsGiveTheSameBitsAsThePlainFormulas) {
    // The remainder has the sign of its input, so -10 stays -10 and gets one turn added to make
    // 350. The second test catches a tiny negative that rounds up to 360 in the addition.
    const auto plainWrap = [](double d) {
        double r = std::fmod(d, 360.0);
        if (r < 0) r += 360.0;
        if (r >= 360.0) r = 0.0;
        return r;
    };
    // Wraps in double and narrows to float only after the conversion to radians. Doing these steps
    // in another order could change the last bits, and the comparison below would fail.
    const auto plainFromEuler = [&](const Vec3& e) {
        const auto rad = [&](float d) { return static_cast<float>(glm::radians(plainWrap(d))); };
        return glm::normalize(glm::angleAxis(rad(e.y), Vec3{0, 1, 0}) *
                              glm::angleAxis(rad(e.x), Vec3{1, 0, 0}) *
                              glm::angleAxis(rad(e.z), Vec3{0, 0, 1}));
    };
    // The inputs sit on the borders of the shortcuts: signed zeros, values just inside one turn,
    // whole turns and several turns. For -360 the remainder is -0, not +0, so a shortcut has to
    // keep that sign to match.
    const Vec3 cases[] = {{0, 0, 0},       {0, -6, 0},       {-0.0f, 0, -0.0f}, {0, 359.99f, 0},
                          {-359.9f, 0, 1}, {360, -360, 720}, {1e-30f, 0, 0},    {12.5f, -40, 3620}};
    for (const Vec3& e : cases) {
        const Quat a = fromEuler(e), b = plainFromEuler(e);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << e.x << " " << e.y << " " << e.z;
        for (float d : {e.x, e.y, e.z}) {
            const double w = wrapDegrees(static_cast<double>(d)), p = plainWrap(d);
            // An ordinary comparison would accept -0 for +0, so the bytes are compared.
            EXPECT_EQ(std::memcmp(&w, &p, sizeof w), 0) << d;
        }
    }
}

TEST(Round, HalfAwayGivesTheBitsOfStdRound) {
    // The list holds the values where rounding by adding a half goes wrong. For 0.49999997f the
    // sum with 0.5 rounds to 1 in float, yet the right answer is 0. From 8388608 upwards a float
    // has no fraction left, and 3e9 does not fit a 32-bit integer.
    std::vector<float> xs = {0.0f,
                             -0.0f,
                             0.4f,
                             -0.4f,
                             0.5f,
                             -0.5f,
                             1.5f,
                             -1.5f,
                             2.5f,
                             -2.5f,
                             0.49999997f,
                             -0.49999997f,
                             8388607.5f,
                             -8388607.5f,
                             8388608.0f,
                             16777217.0f,
                             1e-30f,
                             -1e-30f,
                             3e9f,
                             -3e9f,
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::max()};
    std::uint32_t seed = 12345;
    for (int i = 0; i < 100000; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, and the fixed start makes the inputs the same in
        // each run.
        seed = seed * 1664525u + 1013904223u;
        float x;
        // Taking the bits as a float spreads the inputs over tiny and huge magnitudes alike.
        // Patterns that are infinite or NaN are left out, as infinities are in the list above and
        // NaN is checked separately below.
        std::memcpy(&x, &seed, sizeof x);
        if (std::isfinite(x)) xs.push_back(x);
        // The same number read as a signed integer and divided gives values from -32768 to 32768,
        // where fractions matter.
        xs.push_back(static_cast<float>(static_cast<std::int32_t>(seed)) / 65536.0f);
    }
    for (float x : xs) {
        const float a = roundHalfAway(x), b = std::round(x);
        // A fatal assertion stops at the first mismatch, which avoids printing a failure for each
        // of the many remaining values.
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << x;
    }
    // For NaN only the kind of result is required, not its bits.
    const float nan = roundHalfAway(std::nanf(""));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(LookRotation, ForwardAndUp) {
    const Quat q = lookRotation({1, 0, 0}, {0, 1, 0});
    const Vec3 f = rotate(q, {0, 0, 1});
    const Vec3 u = rotate(q, {0, 1, 0});
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(u.y, 1, 1e-5);
    // Up parallel to forward still gives a valid rotation that points forward.
    const Vec3 f2 = rotate(lookRotation({0, 0, -1}, {0, 0, -1}), {0, 0, 1});
    EXPECT_NEAR(f2.z, -1, 1e-5);
    // A zero forward is the identity, not NaN.
    const Quat z = lookRotation({0, 0, 0});
    // A unit quaternion with w = 1 has nothing left for x, y and z, so checking w alone is enough.
    EXPECT_FLOAT_EQ(z.w, 1.0f);
}

// From 350 to 10 the short way is 20 degrees through zero, so the middle is 0; the long way would
// give 180. A factor of 2 is clamped to 1 and ends at 10, where going on past the end would give
// 30.
TEST(Slerp, ShortWayAndClamped) {
    const Quat a = fromEuler({0, 0, 350});
    const Quat b = fromEuler({0, 0, 10});
    EXPECT_LT(angleDiff(toEuler(slerp(a, b, 0.5f)).z, 0), 1e-3f);
    EXPECT_LT(angleDiff(toEuler(slerp(a, b, 2.0f)).z, 10), 1e-3f);
}

// The component formula gives 1 * 1 - 0 * 0 = 1 for x, so the order up, forward yields right;
// swapping the arguments would flip the sign.
TEST(Cross, LeftHandedRightFromUpAndForward) {
    const Vec3 r = cross({0, 1, 0}, {0, 0, 1});
    EXPECT_FLOAT_EQ(r.x, 1);
}

} // namespace
