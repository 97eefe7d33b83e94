/*
 * Runs an AudioPump against a real Mixer without a sound device. One test adds up the audio frames
 * rendered in a second of game frames. The other plays a short clip through the pump into a WAV
 * file, then decodes that file to compare its samples.
 */
#include "platform/audio/audio_pump.h"
#include "platform/audio/wav_decoder.h"
#include "platform/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using platform::AudioClip;
using platform::AudioPump;
using platform::Mixer;

TEST(AudioPump, AnyFrameRateAddsUpToExactly48000FramesASecond) {
    // 144 and 7 do not divide 48000 (333 1/3 and 6857 1/7 frames a call), so the calls must differ
    // in size for the total to come out exact.
    for (int fps : {60, 30, 144, 7}) {
        Mixer mixer;
        AudioPump pump(mixer, fps);
        std::size_t total = 0;
        for (int i = 0; i < fps; ++i)
            total += pump.frame();
        EXPECT_EQ(total, 48000u) << fps;
        EXPECT_EQ(mixer.renderedFrames(), 48000u) << fps;
    }
}

TEST(AudioPump, IsPlayingFollowsGameFramesAndTheWavHoldsTheMix) {
    const std::string path = (std::filesystem::temp_directory_path() / "trainspin_pump.wav").string();
    Mixer mixer;
    mixer.setFadeFrames(0); // the WAV holds the clip's samples as they are
    platform::WavWriter wav;
    ASSERT_TRUE(wav.open(path));
    AudioPump pump(mixer, 60, &wav);
    const auto s = mixer.createSource();
    // 0.05 s: three frames of 800 at 60 fps (2400 frames); the clip is 2000.
    mixer.play(s, std::make_shared<const AudioClip>("c", std::vector<std::int16_t>(2000, 16384), 1), 1.0f,
               false);
    // Two calls render 1600 of the clip's 2000 frames; the third passes its end and leaves 400
    // frames of silence in the file.
    pump.frame();
    pump.frame();
    EXPECT_TRUE(mixer.isPlaying(s));
    pump.frame();
    EXPECT_FALSE(mixer.isPlaying(s));
    ASSERT_TRUE(wav.close());

    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto r = platform::decodeWav(bytes, "out");
    ASSERT_TRUE(r.clip) << r.error;
    ASSERT_EQ(r.clip->frameCount(), 2400u);
    EXPECT_FLOAT_EQ(r.clip->sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(r.clip->sample(1999, 1), 0.5f);
    EXPECT_EQ(r.clip->sample(2000, 0), 0.0f);
    std::filesystem::remove(path);
}
