// The mixer, tested without a device: render() is called directly, as the headless driver does.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

using platform::AudioClip;
using platform::AudioClipPtr;
using platform::Mixer;

namespace {

// Mono clips, as the game's files are. The values the tests use are whole in 16 bits.
AudioClipPtr constantClip(float value, std::size_t frames) {
    // The value goes to 16 bits and back, so a value such as 0.25 or 1/1024 returns unchanged,
    // while 0.001 comes back slightly rounded.
    return std::make_shared<const AudioClip>(
        "const", std::vector<std::int16_t>(frames, AudioClip::fromFloat(value)), 1);
}

// Sample i is i / 4096 (up to 4096 frames), so the value tells the position in the clip.
float rampAt(std::size_t i) {
    return float(i) / 4096.0f;
}
// A step of 8 in 16 bits is 8 / 32768 = 1 / 4096, matching rampAt(). Frame 4095 holds 32760, the
// last multiple of 8 that fits; at frame 4096 the value would overflow.
AudioClipPtr rampClip(std::size_t frames) {
    std::vector<std::int16_t> s(frames);
    for (std::size_t i = 0; i < frames; ++i)
        s[i] = std::int16_t(8 * i);
    return std::make_shared<const AudioClip>("ramp", std::move(s), 1);
}

// The buffer starts at 123, far outside the output range, so a sample that render() failed to
// write can't pass for silence.
std::vector<float> render(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * 2, 123.0f);
    mixer.render(out.data(), frames);
    return out;
}

float left(const std::vector<float>& out, std::size_t frame) {
    return out[2 * frame];
}
float right(const std::vector<float>& out, std::size_t frame) {
    return out[2 * frame + 1];
}

// An exact comparison: even a faint remainder of a ramp counts as sound.
bool silent(const std::vector<float>& out) {
    for (float v : out)
        if (v != 0.0f) return false;
    return true;
}

} // namespace

TEST(Mixer, NewSourceHasDefaultSettingsAndIsSilent) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const Mixer::SourceId s = mixer.createSource();
    ASSERT_NE(s, Mixer::kNoSource);
    EXPECT_TRUE(mixer.isValid(s));
    EXPECT_FLOAT_EQ(mixer.volume(s), 1.0f);
    EXPECT_FALSE(mixer.loop(s));
    EXPECT_FALSE(mixer.isPlaying(s));
    EXPECT_TRUE(silent(render(mixer, 256)));
    EXPECT_EQ(mixer.renderedFrames(), 256u);
}

TEST(Mixer, PlaysTheClipAtTheSourceVolumeThenStops) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.play(s, constantClip(0.5f, 100), 0.5f, false);
    EXPECT_FLOAT_EQ(mixer.volume(s), 0.5f);
    const auto out = render(mixer, 200);
    for (std::size_t i = 0; i < 100; ++i) {
        ASSERT_FLOAT_EQ(left(out, i), 0.25f) << i;
        ASSERT_FLOAT_EQ(right(out, i), 0.25f) << i;
    }
    for (std::size_t i = 100; i < 200; ++i)
        ASSERT_EQ(left(out, i), 0.0f) << i;
    EXPECT_FALSE(mixer.isPlaying(s));
}

TEST(Mixer, OneShotsOverlapAndSum) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.playOneShot(s, constantClip(0.25f, 300), 1.0f);
    mixer.playOneShot(s, constantClip(0.5f, 100), 1.0f);
    auto out = render(mixer, 50);
    EXPECT_FLOAT_EQ(left(out, 0), 0.75f);
    EXPECT_FLOAT_EQ(left(out, 49), 0.75f);

    // A third one-shot started while the others still sound joins them.
    mixer.playOneShot(s, constantClip(0.125f, 100), 1.0f);
    out = render(mixer, 100);
    EXPECT_FLOAT_EQ(left(out, 0), 0.875f);  // 0.25 + 0.5 + 0.125
    EXPECT_FLOAT_EQ(left(out, 49), 0.875f); // the 0.5 shot ends after its 100th frame
    EXPECT_FLOAT_EQ(left(out, 50), 0.375f); // 0.25 + 0.125
    EXPECT_TRUE(mixer.isPlaying(s));

    out = render(mixer, 200);
    EXPECT_FLOAT_EQ(left(out, 0), 0.25f);   // only the first shot is left, at its frame 150
    EXPECT_FLOAT_EQ(left(out, 149), 0.25f); // its frame 299, the last
    EXPECT_EQ(left(out, 150), 0.0f);
    EXPECT_FALSE(mixer.isPlaying(s));
}

TEST(Mixer, OneShotGainIsSourceVolumeTimesScale) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.setVolume(s, 0.5f);
    mixer.playOneShot(s, constantClip(0.5f, 64), 0.5f);
    const auto out = render(mixer, 64);
    EXPECT_FLOAT_EQ(left(out, 0), 0.125f);
    EXPECT_FLOAT_EQ(right(out, 63), 0.125f);
}

// Clips keep their channel count: a stereo clip's sides stay apart, a mono clip sounds the same
// on both, and each 16-bit sample is heard as its float value times the gain, to the bit.
TEST(Mixer, StereoClipsKeepTheirSidesAndMonoClipsSoundOnBoth) {
    std::vector<std::int16_t> stereo, mono;
    for (int i = 0; i < 300; ++i) {
        const auto v = std::int16_t(i * 97 - 12000);
        stereo.insert(stereo.end(), {v, std::int16_t(-v)});
        mono.push_back(std::int16_t(i * 31 - 4000));
    }
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto a = mixer.createSource(), b = mixer.createSource();
    mixer.play(a, std::make_shared<const AudioClip>("stereo", stereo, 2), 0.5f, false);
    auto out = render(mixer, 100);
    for (std::size_t i = 0; i < 100; ++i) {
        ASSERT_EQ(left(out, i), AudioClip::toFloat(stereo[2 * i]) * 0.5f) << i;
        ASSERT_EQ(right(out, i), AudioClip::toFloat(stereo[2 * i + 1]) * 0.5f) << i;
    }
    mixer.stop(a);
    mixer.play(b, std::make_shared<const AudioClip>("mono", mono, 1), 0.75f, false);
    out = render(mixer, 100);
    for (std::size_t i = 0; i < 100; ++i) {
        ASSERT_EQ(left(out, i), AudioClip::toFloat(mono[i]) * 0.75f) << i;
        ASSERT_EQ(right(out, i), left(out, i)) << i;
    }

    // Through a fade, both sides of the stereo clip get the same gain at each frame.
    mixer.stop(b);
    mixer.play(a, std::make_shared<const AudioClip>("stereo", stereo, 2), 1.0f, false);
    render(mixer, 10);
    mixer.setVolume(a, 0.25f);
    out = render(mixer, 100);
    for (std::size_t i = 0; i < 100; ++i)
        ASSERT_EQ(left(out, i), -right(out, i)) << i;
    EXPECT_EQ(left(out, 0), AudioClip::toFloat(stereo[2 * 10])); // the fade starts at full volume
}

TEST(Mixer, SourcesMixTogether) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto a = mixer.createSource();
    const auto b = mixer.createSource();
    mixer.play(a, constantClip(0.5f, 10), 1.0f, false);
    mixer.play(b, constantClip(0.5f, 10), 0.5f, false);
    EXPECT_FLOAT_EQ(left(render(mixer, 10), 5), 0.75f);
}

TEST(Mixer, PlayRestartsTheMainVoiceFromTheStartButKeepsOneShots) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    const auto ramp = rampClip(1000);
    mixer.play(s, ramp, 1.0f, false);
    mixer.playOneShot(s, constantClip(0.25f, 1000), 1.0f);
    auto out = render(mixer, 100);
    EXPECT_FLOAT_EQ(left(out, 99), rampAt(99) + 0.25f);

    mixer.play(s, ramp, 1.0f, false);
    out = render(mixer, 10);
    EXPECT_FLOAT_EQ(left(out, 0), 0.0f + 0.25f); // the main voice is back at frame 0
    EXPECT_FLOAT_EQ(left(out, 9), rampAt(9) + 0.25f);
}

TEST(Mixer, StopSilencesTheMainVoiceAndEveryOneShot) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    const auto other = mixer.createSource();
    mixer.play(s, constantClip(0.125f, 1000), 1.0f, true);
    for (int i = 0; i < 3; ++i)
        mixer.playOneShot(s, constantClip(0.125f, 1000), 1.0f);
    mixer.play(other, constantClip(0.25f, 1000), 1.0f, true);
    EXPECT_FLOAT_EQ(left(render(mixer, 10), 5), 0.75f);

    mixer.stop(s);
    EXPECT_FALSE(mixer.isPlaying(s)); // at once, before the mixer has seen the stop
    EXPECT_TRUE(mixer.isPlaying(other));
    const auto out = render(mixer, 100);
    for (std::size_t i = 0; i < 100; ++i)
        ASSERT_FLOAT_EQ(left(out, i), 0.25f) << i;
    EXPECT_FALSE(mixer.isPlaying(s));
}

TEST(Mixer, VolumeChangeRampsAcrossOneBlockThenHolds) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.play(s, constantClip(0.5f, 10000), 1.0f, true);
    render(mixer, 100);
    mixer.setVolume(s, 0.0f);
    EXPECT_FLOAT_EQ(mixer.volume(s), 0.0f);
    auto out = render(mixer, 100);
    EXPECT_FLOAT_EQ(left(out, 0), 0.5f);
    EXPECT_NEAR(left(out, 50), 0.25f, 1e-6f);
    EXPECT_NEAR(left(out, 99), 0.005f, 1e-6f);
    out = render(mixer, 100);
    EXPECT_TRUE(silent(out));
    EXPECT_TRUE(mixer.isPlaying(s)); // volume 0 is still playing

    mixer.setVolume(s, 0.25f);
    render(mixer, 100);
    out = render(mixer, 100);
    EXPECT_FLOAT_EQ(left(out, 0), 0.125f);
    EXPECT_FLOAT_EQ(left(out, 99), 0.125f);
}

TEST(Mixer, VolumeIsClampedToZeroToOne) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.setVolume(s, 2.0f);
    EXPECT_FLOAT_EQ(mixer.volume(s), 1.0f);
    mixer.setVolume(s, -1.0f);
    EXPECT_FLOAT_EQ(mixer.volume(s), 0.0f);
    mixer.setVolume(s, std::nanf(""));
    EXPECT_FLOAT_EQ(mixer.volume(s), 0.0f);
}

TEST(Mixer, IsPlayingIsTrueRightAfterPlayAndFalseOnceTheClipHasEnded) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.play(s, constantClip(0.5f, 100), 1.0f, false);
    EXPECT_TRUE(mixer.isPlaying(s)); // no render yet
    render(mixer, 60);
    EXPECT_TRUE(mixer.isPlaying(s));
    render(mixer, 40);
    EXPECT_FALSE(mixer.isPlaying(s));

    mixer.playOneShot(s, constantClip(0.5f, 10), 1.0f);
    EXPECT_TRUE(mixer.isPlaying(s));
    render(mixer, 10);
    EXPECT_FALSE(mixer.isPlaying(s));
}

TEST(Mixer, LoopingWrapsAndClearingTheLoopLetsTheClipEnd) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.play(s, rampClip(100), 1.0f, true);
    EXPECT_TRUE(mixer.loop(s));
    auto out = render(mixer, 250);
    EXPECT_FLOAT_EQ(left(out, 99), rampAt(99));
    EXPECT_FLOAT_EQ(left(out, 100), 0.0f);
    EXPECT_FLOAT_EQ(left(out, 249), rampAt(49));
    EXPECT_TRUE(mixer.isPlaying(s));

    mixer.setLoop(s, false);
    out = render(mixer, 100); // frames 50..99 of the clip, then silence
    EXPECT_FLOAT_EQ(left(out, 49), rampAt(99));
    EXPECT_EQ(left(out, 50), 0.0f);
    EXPECT_FALSE(mixer.isPlaying(s));
}

TEST(Mixer, FullVoicePoolDropsNewOneShotsAndAMainVoiceTakesTheOldestOneShot) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    for (std::size_t i = 0; i < Mixer::kMaxVoices; ++i)
        mixer.playOneShot(s, constantClip(1.0f / 1024, 1000), 1.0f);
    mixer.playOneShot(s, constantClip(0.5f, 1000), 1.0f);
    auto out = render(mixer, 10);
    EXPECT_EQ(mixer.droppedVoices(), 1u);
    EXPECT_FLOAT_EQ(left(out, 0), 64.0f / 1024);

    const auto main = mixer.createSource();
    mixer.play(main, constantClip(0.25f, 1000), 1.0f, false);
    out = render(mixer, 10);
    EXPECT_EQ(mixer.droppedVoices(), 1u);
    EXPECT_FLOAT_EQ(left(out, 0), 63.0f / 1024 + 0.25f);
    EXPECT_TRUE(mixer.isPlaying(main));
}

TEST(Mixer, CommandsToDestroyedOrUnknownSourcesDoNothing) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.play(s, constantClip(0.5f, 1000), 1.0f, true);
    mixer.destroySource(s);
    EXPECT_FALSE(mixer.isValid(s));
    EXPECT_FALSE(mixer.isPlaying(s));
    EXPECT_TRUE(silent(render(mixer, 10)));

    // The slot is reused under a new id; the old id stays dead.
    const auto t = mixer.createSource();
    EXPECT_NE(t, s);
    mixer.play(s, constantClip(0.5f, 1000), 1.0f, true);
    EXPECT_FALSE(mixer.isPlaying(t));
    EXPECT_TRUE(silent(render(mixer, 10)));
    mixer.play(Mixer::kNoSource, constantClip(0.5f, 1000), 1.0f, true);
    mixer.play(0xFFFFFFFFu, constantClip(0.5f, 1000), 1.0f, true);
    EXPECT_TRUE(silent(render(mixer, 10)));
}

TEST(Mixer, NullOrEmptyClipsPlayNothing) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.play(s, nullptr, 1.0f, true);
    mixer.playOneShot(s, std::make_shared<const AudioClip>("empty", std::vector<std::int16_t>{}, 1), 1.0f);
    EXPECT_FALSE(mixer.isPlaying(s));
    EXPECT_TRUE(silent(render(mixer, 10)));

    // A play without a clip still cuts the main voice, as a restart would.
    mixer.play(s, constantClip(0.5f, 1000), 1.0f, true);
    render(mixer, 10);
    mixer.play(s, nullptr, 1.0f, true);
    EXPECT_FALSE(mixer.isPlaying(s));
    EXPECT_TRUE(silent(render(mixer, 10)));
}

TEST(Mixer, MuteMasterGainAndPause) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.play(s, rampClip(1000), 1.0f, false);
    mixer.setMasterGain(0.5f);
    render(mixer, 100); // ramps from 1 to 0.5
    auto out = render(mixer, 10);
    EXPECT_FLOAT_EQ(left(out, 0), rampAt(100) * 0.5f);

    mixer.setMuted(true);
    EXPECT_TRUE(mixer.muted());
    render(mixer, 10); // ramps down
    EXPECT_TRUE(silent(render(mixer, 10)));
    mixer.setMuted(false);
    render(mixer, 10); // ramps up
    out = render(mixer, 10);
    EXPECT_FLOAT_EQ(left(out, 0), rampAt(140) * 0.5f);

    mixer.setPaused(true);
    EXPECT_TRUE(silent(render(mixer, 500)));
    EXPECT_TRUE(mixer.isPlaying(s));
    mixer.setPaused(false);
    out = render(mixer, 10);
    EXPECT_FLOAT_EQ(left(out, 0), rampAt(150) * 0.5f); // went on where it was paused
}

TEST(Mixer, OutputIsClampedToUnitRange) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    for (int i = 0; i < 4; ++i)
        mixer.playOneShot(s, constantClip(0.5f, 10), 1.0f);
    const auto t = mixer.createSource();
    for (int i = 0; i < 4; ++i)
        mixer.playOneShot(t, constantClip(-0.5f, 20), 1.0f);
    auto out = render(mixer, 20);
    EXPECT_EQ(left(out, 0), 0.0f);
    EXPECT_EQ(left(out, 15), -1.0f);
}

TEST(Mixer, TheGameThreadReleasesAClipOnlyAfterItsVoiceHasFinished) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    std::weak_ptr<const AudioClip> weak;
    {
        auto clip = constantClip(0.5f, 100);
        weak = clip;
        mixer.playOneShot(s, clip, 1.0f);
        mixer.play(s, clip, 1.0f, false);
    }
    mixer.update();
    EXPECT_FALSE(weak.expired());
    render(mixer, 50);
    mixer.update();
    EXPECT_FALSE(weak.expired());
    render(mixer, 50);
    mixer.update();
    EXPECT_TRUE(weak.expired());

    // Stopped voices release theirs once the mixer has acknowledged the stop.
    {
        auto clip = constantClip(0.5f, 100);
        weak = clip;
        mixer.play(s, clip, 1.0f, true);
    }
    render(mixer, 10);
    mixer.stop(s);
    EXPECT_FALSE(weak.expired());
    render(mixer, 1);
    mixer.update();
    EXPECT_TRUE(weak.expired());
}

// Voices that end while the ring of notices is full hold their notices back and send them in a
// later block; their clips are then released as if nothing had been held.
TEST(Mixer, NoticesThatFoundTheRingFullArriveInALaterBlock) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    std::weak_ptr<const AudioClip> sounding;
    {
        const auto shot = constantClip(0.001f, 10);
        sounding = shot;
        for (std::size_t i = 0; i < Mixer::kMaxVoices; ++i)
            mixer.playOneShot(s, shot, 1.0f);
    }
    // Refused for want of a voice, these fill most of the ring before the voices above end.
    const auto refused = constantClip(0.001f, 10);
    for (int i = 0; i < 200; ++i)
        mixer.playOneShot(s, refused, 1.0f);
    render(mixer, 20);
    EXPECT_FALSE(sounding.expired());
    for (int i = 0; i < 2; ++i) {
        mixer.update();
        render(mixer, 1);
    }
    mixer.update();
    EXPECT_TRUE(sounding.expired());
    EXPECT_FALSE(mixer.isPlaying(s));
}

TEST(Mixer, ZeroFramesAndOddBlockSizes) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.play(s, rampClip(10), 1.0f, false);
    mixer.render(nullptr, 0);
    EXPECT_TRUE(mixer.isPlaying(s));
    std::size_t frame = 0;
    for (std::size_t n : {1u, 3u, 2u, 7u}) {
        const auto out = render(mixer, n);
        for (std::size_t i = 0; i < n; ++i, ++frame)
            ASSERT_FLOAT_EQ(left(out, i), frame < 10 ? rampAt(frame) : 0.0f) << frame;
    }
    EXPECT_FALSE(mixer.isPlaying(s));
}

TEST(Mixer, RunsOutOfSourcesGracefully) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    std::vector<Mixer::SourceId> ids;
    for (std::size_t i = 0; i < Mixer::kMaxSources; ++i)
        ids.push_back(mixer.createSource());
    EXPECT_EQ(mixer.createSource(), Mixer::kNoSource);
    mixer.destroySource(ids[7]);
    EXPECT_NE(mixer.createSource(), Mixer::kNoSource);
}

TEST(Mixer, AStopIsNotLostBehindABurstThatFillsTheRing) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    mixer.play(s, constantClip(0.5f, 100), 1.0f, true);
    const auto shot = constantClip(0.001f, 100000);
    for (std::size_t i = 0; i < Mixer::kCommandCapacity + 1000; ++i)
        mixer.playOneShot(s, shot, 1.0f);
    mixer.stop(s);
    EXPECT_EQ(mixer.droppedCommands(), 0u);
    for (int i = 0; i < 3; ++i) {
        render(mixer, 10);
        mixer.update();
    }
    EXPECT_TRUE(silent(render(mixer, 10)));
    EXPECT_FALSE(mixer.isPlaying(s));
    mixer.play(s, constantClip(0.5f, 100), 1.0f, false);
    EXPECT_FLOAT_EQ(left(render(mixer, 10), 0), 0.5f);
}

TEST(Mixer, WithNobodyPullingCommandsBeyondBothQueuesAreDropped) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    const auto s = mixer.createSource();
    for (std::size_t i = 0; i < Mixer::kCommandCapacity + Mixer::kOverflowCapacity + 10; ++i)
        mixer.stop(s);
    EXPECT_GE(mixer.droppedCommands(), 10u);
    while (true) { // the queues drain once someone pulls
        render(mixer, 1);
        mixer.update();
        if (mixer.renderedFrames() > 100) break;
    }
    mixer.play(s, constantClip(0.5f, 100), 1.0f, false);
    EXPECT_FLOAT_EQ(left(render(mixer, 10), 0), 0.5f);
}

// A render thread pulls while the game thread sends commands as fast as it can. Run it under
// -DTRAINSPIN_SANITIZE=ON (or ThreadSanitizer) to check the hand-over.
TEST(Mixer, RenderOnAnotherThreadWhileTheGameThreadCommands) {
    Mixer mixer;
    mixer.setFadeFrames(0); // samples as the clip holds them, from the first
    std::atomic<bool> done{false};
    std::atomic<std::uint64_t> blocks{0};
    std::thread audio([&] {
        std::vector<float> out(2 * 256);
        while (!done.load()) {
            mixer.render(out.data(), 256);
            for (float v : out)
                if (!(v >= -1.0f && v <= 1.0f)) std::abort();
            blocks.fetch_add(1);
        }
    });

    std::mt19937 rng(42);
    std::vector<Mixer::SourceId> sources;
    for (int i = 0; i < 8; ++i)
        sources.push_back(mixer.createSource());
    const auto clip = constantClip(0.01f, 500);
    for (int i = 0; i < 200000; ++i) {
        const std::size_t which = rng() % sources.size();
        const auto s = sources[which];
        switch (rng() % 6) {
        case 0:
            mixer.play(s, constantClip(0.01f, 1 + rng() % 2000), 0.5f, rng() % 2);
            break;
        case 1:
            mixer.playOneShot(s, clip, 0.5f);
            break;
        case 2:
            mixer.stop(s);
            break;
        case 3:
            mixer.setVolume(s, float(rng() % 100) / 100.0f);
            break;
        case 4:
            (void)mixer.isPlaying(s);
            break;
        case 5:
            mixer.destroySource(s);
            sources[which] = mixer.createSource();
            break;
        }
        if (i % 1000 == 0) std::this_thread::yield();
    }
    for (auto s : sources)
        mixer.stop(s);
    const auto seen = blocks.load();
    while (blocks.load() < seen + 2)
        std::this_thread::yield();
    done = true;
    audio.join();
    for (auto s : sources)
        EXPECT_FALSE(mixer.isPlaying(s));
    EXPECT_GT(blocks.load(), 0u);
}

// advance() is render() without the mixing: after any mix of plays, loops, stops, volume
// changes and pauses, a mixer that was only advanced sounds from the same places as one that
// rendered every block.
TEST(Mixer, AdvanceMovesVoicesOnExactlyAsRenderDoes) {
    Mixer heard, skipped;
    const auto clip = rampClip(3000), other = rampClip(700);
    const Mixer::SourceId a = heard.createSource(), b = heard.createSource();
    // Both mixers hand out the same ids in the same order, so a and b can be used with either of
    // them.
    ASSERT_EQ(skipped.createSource(), a);
    ASSERT_EQ(skipped.createSource(), b);
    // Sizes that fall awkwardly for clips of 3000 and 700 frames, with 0 and 1 among them. The 24
    // rounds go through the list three times.
    const std::size_t blocks[] = {512, 1, 999, 0, 1024, 333, 2048, 7};
    for (int round = 0; round < 24; ++round) {
        for (Mixer* m : {&heard, &skipped}) {
            // Starts again every sixth round, looping in rounds 0 and 12. The loop begun in round
            // 12 wraps in round 14: 1024 + 333 + 2048 is 3405, past the 3000 frames of the clip.
            if (round % 6 == 0) m->play(a, clip, 0.5f, round % 12 == 0);
            if (round % 4 == 1) m->playOneShot(b, other, 0.7f);
            // In this round a one-shot was sent just before the stop, so both reach the mixer in
            // the same block and must be taken in that order.
            if (round == 9) m->stop(b);
            if (round == 15) m->setLoop(a, false);
            m->setVolume(a, float(round % 5) / 4);
            m->setPaused(round == 11);
            m->update();
        }
        const std::size_t n = blocks[round % 8];
        render(heard, n);
        skipped.advance(n);
        EXPECT_EQ(heard.isPlaying(a), skipped.isPlaying(a)) << round;
        EXPECT_EQ(heard.isPlaying(b), skipped.isPlaying(b)) << round;
        EXPECT_EQ(heard.renderedFrames(), skipped.renderedFrames());
    }
    // From here on both render: the same samples, so the same positions and gains.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(render(heard, 256), render(skipped, 256)) << k;
}

TEST(Mixer, AOneShotEndingOnABlockBoundaryEndsThereWhetherRenderedOrAdvanced) {
    struct Case {
        std::size_t clipFrames;
        std::vector<std::size_t> blocks; // the last one ends exactly on the clip's end
    };
    const Case cases[] = {{512, {512}}, {512, {256, 256}}, {100, {60, 40}}, {1, {1}}};
    for (const Case& c : cases)
        for (const bool advance : {false, true}) {
            Mixer mixer;
            const auto s = mixer.createSource();
            mixer.playOneShot(s, constantClip(0.5f, c.clipFrames), 1.0f);
            mixer.update();
            for (size_t i = 0; i < c.blocks.size(); ++i) {
                EXPECT_TRUE(mixer.isPlaying(s)) << c.clipFrames << " before block " << i;
                if (advance)
                    mixer.advance(c.blocks[i]);
                else
                    render(mixer, c.blocks[i]);
            }
            EXPECT_FALSE(mixer.isPlaying(s)) << c.clipFrames << (advance ? " advanced" : " rendered");
        }
}

namespace {

// A sine of `period` frames at amplitude 0.5: its largest step between two samples is
// 0.5 * 2 * sin(pi / period).
AudioClipPtr sineClip(std::size_t frames, double period) {
    std::vector<std::int16_t> s(frames);
    for (std::size_t i = 0; i < frames; ++i)
        s[i] = AudioClip::fromFloat(float(0.5 * std::sin(2.0 * M_PI * double(i) / period + 0.5 * M_PI)));
    return std::make_shared<const AudioClip>("sine", std::move(s), 1);
}

float largestStep(const std::vector<float>& out, float previous) {
    float step = 0.0f;
    for (std::size_t k = 0; k < out.size() / 2; ++k) {
        step = std::max(step, std::fabs(left(out, k) - previous));
        previous = left(out, k);
    }
    return step;
}

} // namespace

// A clip that starts at its peak (as the rolling loop starts), restarts while it sounds (the
// horn played twice 0.125 s apart) or is stopped mid-waveform fades in and out over a few
// milliseconds: no step between two samples is larger than the sine's own.
TEST(Mixer, StartsRestartsAndStopsMidWaveformDoNotClick) {
    const double period = 48000.0 / 440.0;
    const float own = float(0.5 * 2.0 * std::sin(M_PI / period)) + 1.0f / 32768.0f;
    const auto sine = sineClip(48000, period);
    Mixer mixer;
    const auto s = mixer.createSource();
    float last = 0.0f;
    auto block = [&](std::size_t frames) {
        const auto out = render(mixer, frames);
        const float step = largestStep(out, last);
        last = left(out, frames - 1);
        return step;
    };
    mixer.play(s, sine, 1.0f, true); // its first sample is the peak, 0.5
    EXPECT_LE(block(480), own) << "start";
    const auto started = render(mixer, 1);
    EXPECT_NEAR(left(started, 0), 0.5f * std::cos(2.0f * float(M_PI) * 480.0f / float(period)), 1e-4f)
        << "the fade-in is over after 5 ms";
    last = left(started, 0);
    for (int i = 0; i < 3; ++i) {
        mixer.play(s, sine, 1.0f, true); // cut near a peak, again from the peak
        EXPECT_LE(block(6000), own) << "restart " << i;
    }
    mixer.stop(s);
    EXPECT_FALSE(mixer.isPlaying(s)) << "stopped at once for the game";
    EXPECT_LE(block(480), own) << "stop";
    EXPECT_TRUE(silent(render(mixer, 256))) << "the fade-out has ended";

    // On the sample, as before, without the fades.
    mixer.setFadeFrames(0);
    mixer.play(s, sine, 1.0f, true);
    last = 0.0f;
    EXPECT_GT(block(64), 0.45f);
}

// advance() keeps the voices where render() would have them, fades included: a stopped voice
// fades out over exactly kDefaultFadeFrames in both, and only then gives its clip back.
TEST(Mixer, FadingVoicesEndAtTheSameFrameInRenderAndAdvance) {
    const auto clip = constantClip(0.5f, 3000);
    Mixer a, b;
    const auto sa = a.createSource(), sb = b.createSource();
    a.play(sa, clip, 1.0f, false);
    b.play(sb, clip, 1.0f, false);
    render(a, 100); // in the middle of the fade-in
    b.advance(100);
    a.stop(sa);
    b.stop(sb);
    const std::size_t fade = Mixer::kDefaultFadeFrames;
    for (std::size_t frames : {std::size_t(100), fade - 102, std::size_t(1)}) {
        render(a, frames);
        b.advance(frames);
        a.update();
        b.update();
    }
    EXPECT_EQ(clip.use_count(), 3) << "one frame of the fade-out is left in both";
    render(a, 1);
    b.advance(1);
    a.update();
    b.update();
    EXPECT_EQ(clip.use_count(), 1);
}
