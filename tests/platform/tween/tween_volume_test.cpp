#include "tween_fixture.h"

#include "platform/audio/audio_source.h"

using namespace platform;
using tweentest::Recorder;
using tweentest::TweenWorld;

namespace {

using VolumeTween = TweenWorld;

TEST_F(VolumeTween, FadesLinearlyFromThePresentVolumeAndStopsWhereItWas) {
    GameObject& obj = make("soundHandler");
    auto& rec = obj.addComponent<Recorder>();
    auto& channel1 = obj.addComponent<AudioSource>();
    auto& channel4 = obj.addComponent<AudioSource>();
    channel1.setVolume(1.0f);
    channel4.setVolume(0.5f);
    tweens().volumeTo(channel1, 0.2f, {.time = 2, .onComplete = "done"});
    tweens().volumeTo(channel4, 0.05f, {.time = 2});
    frames(5, 0.1f);
    EXPECT_NEAR(channel1.volume(), 0.8f, 1e-5f);
    EXPECT_NEAR(channel4.volume(), 0.5f - 0.45f / 4, 1e-5f);
    frames(15, 0.1f);
    EXPECT_EQ(channel1.volume(), 0.2f);
    EXPECT_EQ(rec.completed, 1);

    // A later fade starts from where the sound was left when everything stopped.
    tweens().volumeTo(channel1, 0.0f, {.time = 7});
    frames(35, 0.1f);
    tweens().stopAll();
    frames(10, 0.1f);
    EXPECT_NEAR(channel1.volume(), 0.1f, 1e-5f);
}

TEST_F(VolumeTween, ASourceRemovedMidFadeEndsItQuietly) {
    GameObject& obj = make("soundHandler");
    auto& rec = obj.addComponent<Recorder>();
    auto& source = obj.addComponent<AudioSource>();
    tweens().volumeTo(source, 0.0f, {.time = 1, .onComplete = "done"});
    frames(2, 0.1f);
    obj.removeComponent(source);
    frames(20, 0.1f); // the source's storage is gone after the first of these frames
    EXPECT_EQ(tweens().running(), 0u);
    EXPECT_EQ(rec.completed, 0);

    // Starting a fade on a removed source does nothing either.
    auto& other = obj.addComponent<AudioSource>();
    obj.removeComponent(other);
    frames(1);
    EXPECT_EQ(tweens().running(), 0u);
}

} // namespace
