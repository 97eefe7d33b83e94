#include "audio/soundHandler.h"

#include "platform/audio/audio_source.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using platform::AudioClip;
using platform::AudioSource;
using platform::World;

namespace {

constexpr float kStep = 0.125f; // exact in binary, so the clock lands on whole seconds

// A clip whose samples count up from 0 in steps of 1/4096: the first sample heard tells where
// in the clip the source is.
platform::AudioClipPtr rampClip() {
    // The largest sample is 8 * 4095 = 32760, which still fits 16 bits.
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 4096; ++i)
        samples.push_back(std::int16_t(8 * i)); // i / 4096 in 16 bits
    return std::make_shared<const AudioClip>("ramp", std::move(samples), 1);
}

// "soundHandler" with five channels and "traintravel2", the second travel sound.
class TrainSounds : public testing::Test {
  protected:
    TrainSounds() : scope(world) {
        soundHandler::resetStatics();
        world.log().setEcho(nullptr);
        world.mixer().setFadeFrames(0); // levels are read from the first sample of a clip
        world.trace().setSink(
            [this](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
        auto& obj = world.createObject("soundHandler");
        for (int i = 0; i < 5; ++i) {
            auto& src = obj.addComponent<AudioSource>();
            src.playOnAwake = false;
            src.clip = rampClip();
            channels.push_back(&src);
        }
        handler = &obj.addComponent<soundHandler>();
        train2 = &world.createObject("traintravel2").addComponent<AudioSource>();
    }
    ~TrainSounds() override { soundHandler::resetStatics(); }

    void startScene(float train2Volume = 0) {
        // Set before the world begins, so that the handler finds it as the scene's own volume.
        train2->setVolume(train2Volume);
        world.begin();
        world.step(kStep); // the first frame: start()
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest count of steps, so a quotient slightly under a whole
        // number does not lose one: 3.5 s gives 28 steps.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i)
            world.step(kStep);
    }
    float heard() {
        // Rendering also moves the playing sources on by 64 frames, so repeated calls walk through
        // the ramp.
        std::vector<float> out(128);
        world.mixer().render(out.data(), 64);
        return out[0];
    }
    std::vector<float> volumes() const {
        std::vector<float> v;
        for (auto* c : channels)
            v.push_back(c->volume());
        return v;
    }

    World world;
    World::Current scope;
    std::vector<nlohmann::json> trace;
    std::vector<AudioSource*> channels;
    soundHandler* handler = nullptr;
    AudioSource* train2 = nullptr;
};

} // namespace

TEST_F(TrainSounds, ChannelsAreTheObjectsSourcesInOrder) {
    startScene();
    // Compares pointers, so both the identity and the order of the sources count.
    EXPECT_EQ(soundHandler::m_audios, channels);
}

TEST_F(TrainSounds, PlayStartsTheChannelFromTheBeginningAndRestartsIt) {
    startScene();
    handler->play(2);
    EXPECT_TRUE(channels[2]->isPlaying());
    EXPECT_FALSE(channels[0]->isPlaying());
    EXPECT_EQ(heard(), 0.0f); // the clip's first sample
    // Together with the read above, ten reads take 704 frames. At one clip sample a frame the next
    // level is 704/4096, about 0.17.
    for (int i = 0; i < 10; ++i)
        heard();
    EXPECT_GT(heard(), 0.1f); // well into the clip
    handler->play(2);         // cuts itself and begins again
    EXPECT_EQ(heard(), 0.0f);
}

TEST_F(TrainSounds, VolumeFadesAreLinearFromThePresentVolume) {
    channels[1]->setVolume(1.0f);
    startScene();
    // From 1.0 to 0.2 in 2 s, so 0.6 after one second.
    handler->volumeTo(1, 0.2f, 2.0f);
    run(1.0f);
    EXPECT_NEAR(channels[1]->volume(), 0.6f, 1e-5);
    run(1.0f);
    EXPECT_FLOAT_EQ(channels[1]->volume(), 0.2f);
    // The welcome's fade starts where the set-up's ended.
    handler->volumeTo(1, 0.0f, 7.0f);
    run(3.5f);
    EXPECT_NEAR(channels[1]->volume(), 0.1f, 1e-5);
    // A stop of every tween leaves the channel where it was.
    world.tweens().stopAll();
    // Had the fade survived the stop, two more seconds would have taken the volume down to about
    // 0.04.
    run(2.0f);
    EXPECT_NEAR(channels[1]->volume(), 0.1f, 1e-5);
    EXPECT_FLOAT_EQ(channels[0]->volume(), 1.0f);
}

TEST_F(TrainSounds, AnIndexOutsideTheChannelsChangesNothing) {
    startScene();
    // Taken before the calls, so that a fade on a wrong channel would show as a difference.
    const auto before = volumes();
    trace.clear();
    for (int bad : {-1, 5, 99}) {
        handler->play(bad);
        handler->volumeTo(bad, 0.0f, 1.0f);
    }
    run(1.0f);
    EXPECT_EQ(volumes(), before);
    for (auto* c : channels)
        EXPECT_FALSE(c->isPlaying());
    // A refused call leaves no trace event either, neither the game's own nor one of a tween.
    EXPECT_TRUE(trace.empty());
}

TEST(soundHandlerTrain2, TheSecondTravelSoundAlwaysFadesFromTheVolumeLastApplied) {
    struct Step {
        // For 'S' the `seconds` value is not used; the step only stops the tweens and lets time
        // pass.
        char level;    // 'N' on, 'L' low, 'O' off, 'S' stop every tween
        float seconds; // the fade's duration
        float runFor;  // game time before the next step
        float halfway; // the volume after half of runFor
        float end;     // the volume after runFor
    };
    struct Case {
        const char* what;
        float sceneVolume;
        std::vector<Step> steps;
    };
    // In the last case the rise to 0.25 is stopped at 0.125. The low fade then starts from there,
    // so its middle is (0.125 + 0.15) / 2 = 0.1375. Starting from the level the stopped fade was
    // heading for would give 0.2 instead.
    const Case cases[] = {
        {"on, low, off",
         0.0f,
         {{'N', 2, 2, 0.125f, 0.25f}, {'L', 4, 4, 0.2f, 0.15f}, {'O', 4.5f, 4.5f, 0.075f, 0}}},
        {"on from the scene's volume", 0.1f, {{'N', 2, 2, 0.175f, 0.25f}}},
        {"on when already on", 0.0f, {{'N', 1, 1, 0.125f, 0.25f}, {'N', 2, 2, 0.25f, 0.25f}}},
        {"off after on", 0.0f, {{'N', 2, 2, 0.125f, 0.25f}, {'O', 2, 2, 0.125f, 0}}},
        {"stopped half way",
         0.0f,
         {{'N', 2, 1, 0.0625f, 0.125f}, {'S', 0, 1, 0.125f, 0.125f}, {'L', 4, 4, 0.1375f, 0.15f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        World::Current s(w);
        w.log().setEcho(nullptr);
        soundHandler::resetStatics();
        auto& obj = w.createObject("soundHandler");
        obj.addComponent<AudioSource>().playOnAwake = false;
        auto& h = obj.addComponent<soundHandler>();
        auto& second = w.createObject("traintravel2").addComponent<AudioSource>();
        second.setVolume(c.sceneVolume);
        w.begin();
        w.step(kStep);
        auto runW = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i)
                w.step(kStep);
        };
        for (const Step& st : c.steps) {
            switch (st.level) {
            case 'N':
                h.volumeToTrain2ON(st.seconds);
                break;
            case 'L':
                h.volumeToTrain2LOW(st.seconds);
                break;
            case 'O':
                h.volumeToTrain2OFF(st.seconds);
                break;
            default:
                w.tweens().stopAll();
            }
            // The middle is checked as well as the end, because a fade from the wrong start would
            // still end at the right volume.
            runW(st.runFor / 2);
            EXPECT_NEAR(second.volume(), st.halfway, 1e-5) << st.level << " half way";
            runW(st.runFor / 2);
            EXPECT_NEAR(second.volume(), st.end, 1e-5) << st.level << " at the end";
        }
        // Cleared while this case's world still exists, since the next case builds new sources.
        soundHandler::resetStatics();
    }
}

TEST_F(TrainSounds, EveryStartAndFadeIsTraced) {
    startScene();
    trace.clear();
    handler->play(0);
    handler->volumeTo(4, 0.05f, 2.0f);
    handler->volumeToTrain2LOW(4.0f);
    // The game's own events; the engine traces the sound and the tweens behind them as well.
    std::erase_if(trace, [](const nlohmann::json& e) { return e["type"] != "sound"; });
    ASSERT_EQ(trace.size(), 3u);
    // Time and frame are dropped so that the rest can be compared as a whole object; an extra or
    // missing field then fails too.
    auto fields = [](nlohmann::json e) {
        e.erase("t");
        e.erase("frame");
        return e;
    };
    EXPECT_EQ(fields(trace[0]), (nlohmann::json{{"type", "sound"}, {"op", "play"}, {"channel", 0}}));
    EXPECT_EQ(fields(trace[1]),
              (nlohmann::json{
                  {"type", "sound"}, {"op", "fade"}, {"channel", 4}, {"to", 0.05f}, {"seconds", 2.0f}}));
    // The second travel sound is not one of the numbered channels, so its event has no `channel`.
    EXPECT_EQ(fields(trace[2]),
              (nlohmann::json{{"type", "sound"}, {"op", "train2"}, {"to", 0.15f}, {"seconds", 4.0f}}));
}
