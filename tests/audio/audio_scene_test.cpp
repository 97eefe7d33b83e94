// The packaged train sounds: the channels and the second travel sound as the scene file
// builds them.
#include "audio/soundHandler.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::AudioSource;
using platform::World;

TEST(AudioScenePieces, FiveChannelsInOrderAndTheLoopsSoundFromLoad) {
    World w;
    World::Current s(w);
    w.log().setEcho(nullptr);
    // Sounds stand in for the built assets, named by their paths.
    const std::vector<std::string> sounds = {"train_horn",  "train_rolling", "station_bell",
                                             "train_brake", "ambience",      "train_clack"};
    // The cache is filled before the scene loads, so the sources can get their clips by path
    // without a sound file. Each clip has 4800 samples at 3277 of 32768, about a tenth of full
    // level.
    for (const std::string& name : sounds)
        w.mixer().clipCache().insert(
            "audio/sfx/" + name,
            std::make_shared<const platform::AudioClip>(name, std::vector<std::int16_t>(4800, 3277), 1));
    platform::loadScene(w, TRAINSPIN_SOURCE_DIR "/content/scene/audio.json");
    w.begin();
    w.step(1 / 60.0f);

    // An assert, not an expect, because the loop below indexes five entries.
    ASSERT_EQ(soundHandler::m_audios.size(), 5u);
    struct Channel {
        const char* clip;
        bool soundsFromLoad;
    };
    // The order matters: a channel's place in this list is the index by which callers play or fade
    // it.
    const Channel expected[] = {
        {"train_horn", false},  {"train_rolling", true}, {"station_bell", false},
        {"train_brake", false}, {"ambience", true},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        AudioSource* ch = soundHandler::m_audios[i];
        ASSERT_TRUE(ch && ch->clip);
        EXPECT_EQ(ch->clip->name(), expected[i].clip);
        // One flag serves both checks: the channels that sound from load are the ones that loop.
        EXPECT_EQ(ch->isPlaying(), expected[i].soundsFromLoad);
        EXPECT_EQ(ch->loop(), expected[i].soundsFromLoad);
    }
    auto* second = w.find("traintravel2")->getComponent<AudioSource>();
    ASSERT_TRUE(second && second->clip);
    EXPECT_EQ(second->clip->name(), "train_clack");
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(second->loop());
    // The source is already running at volume zero, so a fade alone is enough to make it heard.
    EXPECT_EQ(second->volume(), 0.0f);

    // The second travel sound rises from the scene's silence.
    w.find("soundHandler")->getComponent<soundHandler>()->volumeToTrain2ON(1.0f);
    // Sixty steps of 1/60 s cover the whole one-second fade; the tolerance absorbs the rounding of
    // the summed steps.
    for (int i = 0; i < 60; ++i)
        w.step(1 / 60.0f);
    EXPECT_NEAR(second->volume(), 0.25f, 1e-5);
    // `m_audios` is static and holds plain pointers into this world, so it must not carry over to
    // the next test.
    soundHandler::resetStatics();
}
