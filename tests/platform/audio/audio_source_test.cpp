/*
 * Drives AudioSource components inside a World and checks them from two sides: the state they
 * report and the samples the world's mixer renders. Sources created after world.begin() are played
 * by hand, while those created before it show what starting the world does. Rendering happens only
 * when a test asks for it, so time in the mixer moves by known steps. The last tests cover
 * lifetime, when a component or the whole world goes away.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/mixer.h"
#include "platform/game_object.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::AudioClip;
using platform::AudioClipPtr;
using platform::AudioSource;
using platform::World;

namespace {

// The clip is mono and its value fills every frame, so a rendered level gives the gain directly.
// Values such as 0.25 and 0.5 are exact in 16 bits.
AudioClipPtr constantClip(float value, std::size_t frames) {
    return std::make_shared<const AudioClip>(
        "const", std::vector<std::int16_t>(frames, AudioClip::fromFloat(value)), 1);
}

class AudioSourceTest : public testing::Test {
  protected:
    AudioSourceTest() : scope(world) {
        world.log().setEcho(nullptr);
        world.mixer().setFadeFrames(0); // levels are read from the first sample of a clip
    }

    // Renders a block and returns its first left sample. The call also moves the voices on by
    // `frames`, so a clip must outlast the calls made on it, and a volume change shows in full
    // only in the block after its ramp.
    float renderFirstLeft(std::size_t frames = 64) {
        std::vector<float> out(frames * 2);
        world.mixer().render(out.data(), frames);
        return out[0];
    }

    // The world must be declared before the scope, which is built from it and destroyed first.
    World world;
    World::Current scope;
};

} // namespace

TEST_F(AudioSourceTest, AddedAtRunTimeWithDefaultSettings) {
    world.begin();
    auto& src = world.createObject("soundHandlerConductorObj").addComponent<AudioSource>();
    EXPECT_FLOAT_EQ(src.volume(), 1.0f);
    EXPECT_FALSE(src.loop());
    EXPECT_EQ(src.clip, nullptr);
    EXPECT_FALSE(src.isPlaying());
    src.play(); // no clip: nothing
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(renderFirstLeft(), 0.0f);
}

TEST_F(AudioSourceTest, PlayRestartsOneShotsMixAndStopSilencesAll) {
    world.begin();
    auto& src = world.createObject("o").addComponent<AudioSource>();
    src.clip = constantClip(0.25f, 10000);
    src.setLoop(true);
    src.play();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FLOAT_EQ(renderFirstLeft(), 0.25f);

    src.playOneShot(constantClip(0.5f, 10000), 0.5f);
    src.playOneShot(constantClip(0.5f, 10000), 0.25f);
    // The loop gives 0.25 and the shots 0.5 * 0.5 and 0.5 * 0.25: 0.625 in all.
    EXPECT_FLOAT_EQ(renderFirstLeft(), 0.25f + 0.25f + 0.125f);

    src.stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(renderFirstLeft(), 0.0f);
}

TEST_F(AudioSourceTest, VolumeScalesTheClipAndTheOneShots) {
    world.begin();
    auto& src = world.createObject("o").addComponent<AudioSource>();
    src.setVolume(0.5f);
    src.playOneShot(constantClip(0.5f, 10000), 0.5f);
    EXPECT_FLOAT_EQ(renderFirstLeft(), 0.125f);
    src.setVolume(1.0f);
    renderFirstLeft(); // the ramp
    // The shot was started at volume 0.5 but follows the source's volume live: 0.5 * 0.5 * 1.0.
    EXPECT_FLOAT_EQ(renderFirstLeft(), 0.25f);
    src.setVolume(7.0f);
    EXPECT_FLOAT_EQ(src.volume(), 1.0f);
    // The mixer must hold the clamped value too, not only the component.
    EXPECT_FLOAT_EQ(world.mixer().volume(src.sourceId()), 1.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsSceneSourcesAndDisablingStopsThem) {
    auto& obj = world.createObject("soundHandler");
    auto& channel1 = obj.addComponent<AudioSource>();
    channel1.clip = constantClip(0.25f, 1000);
    channel1.setLoop(true);
    auto& channel0 = obj.addComponent<AudioSource>();
    channel0.clip = constantClip(0.5f, 1000);
    channel0.playOnAwake = false;
    EXPECT_FALSE(channel1.isPlaying());
    world.begin();
    EXPECT_TRUE(channel1.isPlaying());
    EXPECT_FALSE(channel0.isPlaying());
    // If channel0 had started as well, this would be 0.75.
    EXPECT_FLOAT_EQ(renderFirstLeft(), 0.25f);

    channel1.setEnabled(false);
    EXPECT_FALSE(channel1.isPlaying());
    channel1.play(); // refused while disabled
    channel1.playOneShot(constantClip(0.5f, 10));
    EXPECT_FALSE(channel1.isPlaying());
    EXPECT_EQ(renderFirstLeft(), 0.0f);

    channel1.setEnabled(true); // plays on enable again
    EXPECT_TRUE(channel1.isPlaying());
    obj.setActive(false);
    EXPECT_FALSE(channel1.isPlaying());
}

TEST_F(AudioSourceTest, CallableByName) {
    world.begin();
    auto& src = world.createObject("o").addComponent<AudioSource>();
    src.clip = constantClip(0.25f, 1000);
    EXPECT_TRUE(src.call("play"));
    EXPECT_TRUE(src.isPlaying());
    EXPECT_TRUE(src.call("setVolume", 0.5f));
    EXPECT_FLOAT_EQ(src.volume(), 0.5f);
    EXPECT_TRUE(src.call("stop"));
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, RemovingTheComponentFreesItsMixerSource) {
    world.begin();
    auto& obj = world.createObject("o");
    // The id is kept outside the block because the component, and the reference to it, do not
    // outlive the sweep.
    platform::Mixer::SourceId id;
    {
        auto& src = obj.addComponent<AudioSource>();
        src.clip = constantClip(0.25f, 1000);
        src.play();
        id = src.sourceId();
        ASSERT_TRUE(world.mixer().isValid(id));
        obj.removeComponent(src);
    }
    world.step(1.0f / 60.0f); // the world sweeps removed components
    EXPECT_FALSE(world.mixer().isValid(id));
    EXPECT_EQ(renderFirstLeft(), 0.0f);
}

// The world destroys its facilities (the mixer among them) before its objects: a source that
// outlives the mixer must not touch it.
TEST(AudioSourceLifetime, AWorldWithPlayingSourcesShutsDownCleanly) {
    // Held by pointer so that the test chooses when the world dies, with a source still playing.
    auto world = std::make_unique<World>();
    World::Current scope(*world);
    world->log().setEcho(nullptr);
    world->begin();
    auto& src = world->createObject("o").addComponent<AudioSource>();
    src.clip = constantClip(0.25f, 1000);
    src.play();
    world.reset();
    // Reaching this line is the whole check: a source touching the dead mixer could crash in
    // reset() or be reported by a sanitizer.
    SUCCEED();
}
