/*
 * Checks the path from PCM frames at one rate to 48 kHz output, first through resampledFrameCount
 * and resample directly, then through AudioClip::fromPcm, which also rounds to 16 bits. Inputs are
 * built in memory, with constant signals or short hand-computed ones, so expected values can be
 * exact. Stereo data is interleaved, and lengths are counted in frames, not floats. The tests
 * share no state and can run in any order.
 */
#include "platform/audio/audio_clip.h"
#include "platform/audio/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using platform::AudioClip;
using platform::resample;
using platform::resampledFrameCount;

// The count is frames * outRate / inRate, rounded to the nearest whole frame: 441 frames at 44100
// Hz are 10 ms, hence 480.
TEST(Resampler, OutputLengthIsTheSameDurationAt48kHz) {
    EXPECT_EQ(resampledFrameCount(22050, 22050, 48000), 48000u);
    EXPECT_EQ(resampledFrameCount(44100, 44100, 48000), 48000u);
    EXPECT_EQ(resampledFrameCount(441, 44100, 48000), 480u);
    EXPECT_EQ(resampledFrameCount(1, 8000, 48000), 6u);
    EXPECT_EQ(resampledFrameCount(96000, 96000, 48000), 48000u);
    EXPECT_EQ(resampledFrameCount(3, 96000, 48000), 2u); // 1.5 rounds up
    EXPECT_EQ(resampledFrameCount(1000, 48000, 48000), 1000u);
    EXPECT_EQ(resampledFrameCount(0, 22050, 48000), 0u);
}

TEST(Resampler, ClipsOfAnyRateComeOutAt48kHzWithTheirDuration) {
    for (int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000}) {
        std::vector<float> mono(std::size_t(rate), 0.25f); // one second
        const auto clip = AudioClip::fromPcm("x", mono.data(), mono.size(), 1, rate);
        EXPECT_EQ(clip->frameCount(), 48000u) << rate;
        EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 1.0) << rate;
        // 0.25 is 8192 / 32768, so it survives the rounding to 16 bits, and interpolating between
        // equal samples leaves it unchanged. Checking the last frame catches a read past the end
        // of the input.
        EXPECT_FLOAT_EQ(clip->sample(0, 0), 0.25f);
        EXPECT_FLOAT_EQ(clip->sample(47999, 1), 0.25f);
    }
}

TEST(Resampler, InterpolatesLinearlyAndHoldsTheLastFrame) {
    const std::vector<float> in{0.0f, 1.0f, 1.0f, 0.0f}; // two stereo frames
    const auto out = resample(in.data(), 2, 2, 24000, 48000);
    ASSERT_EQ(out.size(), 8u);
    // Doubling the rate puts output frames at source positions 0, 0.5, 1 and 1.5. Position 0.5
    // mixes (0, 1) and (1, 0) into (0.5, 0.5); 1.5 has no following frame to mix with, so (1, 0)
    // repeats.
    const std::vector<float> expected{0.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f};
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

TEST(Resampler, SameRateIsACopyAndTheResultIsDeterministic) {
    std::vector<float> in(2 * 1000);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin(float(i) * 0.01f);
    EXPECT_EQ(resample(in.data(), 1000, 2, 48000, 48000), in);
    EXPECT_EQ(resample(in.data(), 1000, 2, 22050, 48000), resample(in.data(), 1000, 2, 22050, 48000));
    // Mono is resampled as either side of the same signal in stereo would be.
    std::vector<float> left(1000);
    for (std::size_t i = 0; i < 1000; ++i)
        left[i] = in[2 * i];
    const auto mono = resample(left.data(), 1000, 1, 22050, 48000);
    const auto stereo = resample(in.data(), 1000, 2, 22050, 48000);
    // The loop below indexes stereo by 2 * i, so the sizes must agree before it runs.
    ASSERT_EQ(2 * mono.size(), stereo.size());
    for (std::size_t i = 0; i < mono.size(); ++i)
        ASSERT_EQ(mono[i], stereo[2 * i]) << i;
}

TEST(AudioClip, FloatSamplesAreRoundedTo16BitsAndMonoSoundsOnBothSides) {
    const std::vector<float> mono{0.1f, -0.2f, 0.3f, 1.5f, -1.0f, std::nanf("")};
    const auto clip = AudioClip::fromPcm("m", mono.data(), mono.size(), 1, 48000);
    ASSERT_EQ(clip->frameCount(), 6u);
    EXPECT_EQ(clip->channels(), 1);
    // The scale is 32768: 0.1 gives 3276.8, stored as 3277. 1.5 is clamped to the largest 16-bit
    // value, -1.0 fits exactly and NaN becomes silence.
    const std::vector<std::int16_t> expected{3277, -6554, 9830, 32767, -32768, 0};
    EXPECT_EQ(clip->samples(), expected);
    // Stops before 1.5 and NaN, which cannot come back within half a 16-bit step.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(clip->sample(i, 0), mono[i], 0.5f / 32768) << i;
        EXPECT_EQ(clip->sample(i, 1), clip->sample(i, 0)) << i;
    }
    EXPECT_EQ(clip->name(), "m");
}
