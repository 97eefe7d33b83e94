#include "platform/backend/web/rate_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using platform::web::RateConverter;

namespace {

// A source that counts its frames: left = frame index, right = -index.
struct Ramp {
    std::size_t next = 0;
    std::size_t pulled = 0;
    void operator()(float* out, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i, ++next) {
            out[i * 2] = float(next);
            out[i * 2 + 1] = -float(next);
        }
        pulled += n;
    }
};

TEST(RateConverter, EqualRatesPassTheSourceThrough) {
    Ramp ramp;
    RateConverter rc(48000, 48000, std::ref(ramp));
    std::vector<float> out(2 * 100);
    rc.render(out.data(), 100);
    EXPECT_EQ(out[2 * 99], 99.0f);
    EXPECT_EQ(ramp.pulled, 100u);
}

TEST(RateConverter, InterpolatesAtTheOutputRateWithoutDrift) {
    for (int to : {44100, 96000, 22050}) {
        Ramp ramp;
        RateConverter rc(48000, to, std::ref(ramp));
        std::vector<float> out(2 * std::size_t(to));
        // One second in odd-sized blocks, as a browser's audio callback might ask.
        std::size_t done = 0;
        for (std::size_t block = 333; done < std::size_t(to); done += block)
            rc.render(out.data() + 2 * done, std::min(block, std::size_t(to) - done));
        for (std::size_t i = 7; i < std::size_t(to); i += 997) {
            // Output frame i sits at source time i * 48000 / to, one frame late (the first
            // output frame is the silence before the source's first frame).
            const double expected = double(i) * 48000.0 / to - 1.0;
            EXPECT_NEAR(out[i * 2], expected, 1e-2) << to << " Hz, frame " << i;
            EXPECT_NEAR(out[i * 2 + 1], -expected, 1e-2);
        }
        EXPECT_NEAR(double(ramp.next), 48000.0, double(RateConverter::kPullFrames) + 1) << to;
    }
}

} // namespace
