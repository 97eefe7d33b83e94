/*
 * Checks the conductor's voice lines through the mixer: each clip holds one constant level, so the
 * first sample of the mix tells which clips sound and how loud. The fixture writes the clips once
 * for all its tests, gives each test a World of its own and collects the parsed trace events. A
 * test stores a language index, calls setUp() to create the player and its audio source, then uses
 * say() and heard(). Lines overlap in the mix, so a test that wants one line alone stops the
 * conductor first. The player is kept in statics, which are reset around each World.
 */
#include "audio/soundHandlerConductor.h"

#include "localisation/languageManager.h"
#include "platform/audio/audio_source.h"
#include "platform/world.h"
#include "temp_assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using platform::World;
using Line = soundHandlerConductor::ECondAudioId;

namespace {

// Asset names by line, as the voice folders hold them.
const char* const kLineNames[21] = {
    "continue",
    "fullspeed",
    "fullspeed_tapstop",
    "special_choose",
    "special_enter",
    "special_sleep",
    "spin",
    "station_blue",
    "station_blue_move",
    "station_green",
    "station_green_move",
    "station_red",
    "station_red_move",
    "station_yellow",
    "station_yellow_move",
    "steps2",
    "steps3",
    "steps4",
    "steps5",
    "steps6",
    "welcome",
};

// The seven languages by stored index, and the volume a caller's 0.5 becomes.
struct Language {
    int index;
    const char* prefix;
    // 1.0 also marks the languages that ignore the volume asked for.
    float volumeForHalf;
};
const Language kLanguages[] = {
    {0, "ENG/eng_", 0.5f}, {1, "SWE/swe_", 1.0f}, {2, "FIN/fin_", 0.5f}, {3, "FRA/fra_", 1.0f},
    {4, "POL/pol_", 0.5f}, {5, "DNK/dnk_", 0.5f}, {6, "NOR/nor_", 0.5f},
};

// Each clip holds its own constant level, so the mixed output tells which one sounds.
float levelOf(int languageIndex, int line) {
    // Runs from 1/256 to 147/256 and is never 0, which is kept for silence. Swedish "welcome" is
    // (1 * 21 + 20 + 1) / 256 = 42/256.
    return float(languageIndex * 21 + line + 1) / 256.0f;
}

class ConductorVoice : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        assets = new TempAssets("voice");
        for (const Language& l : kLanguages)
            for (int line = 0; line < 21; ++line) {
                if (l.index == 4 && line == Line::ESteps4) continue; // the Polish "steps4" is missing
                ASSERT_TRUE(assets->writeLevelClip(std::string("audio/") + l.prefix + kLineNames[line],
                                                   levelOf(l.index, line)));
            }
    }
    static void TearDownTestSuite() {
        delete assets;
        assets = nullptr;
    }

    ConductorVoice() : scope(world) {
        // The statics outlive a World; a player left by an earlier test would belong to one that
        // is gone.
        soundHandlerConductor::resetStatics();
        world.log().setEcho(nullptr);
        world.mixer().setFadeFrames(0); // levels are read from the first sample of a line
        world.assets().setRoot(assets->root());
        world.trace().setSink(
            [this](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
        world.begin();
    }
    ~ConductorVoice() override { soundHandlerConductor::resetStatics(); }

    void chooseLanguage(int index) { world.settings().setInt("vormelsi", index); }

    // The director's set-up.
    soundHandlerConductor& setUp() {
        // Instance() creates the player when there is none; Instantiate() gives it the audio
        // source, without which its lines are silent.
        soundHandlerConductor* player = soundHandlerConductor::Instance();
        player->Instantiate();
        return *player;
    }
    void say(Line line, float volume = 0.5f) {
        soundHandlerConductor::Instance()->playConductor(line, volume);
    }

    // The next 64 frames of the mix; the first sample's level.
    float heard() {
        std::vector<float> out(128);
        world.mixer().render(out.data(), 64);
        return out[0];
    }

    std::vector<nlohmann::json> events(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : trace)
            if (e["type"] == type) out.push_back(e);
        return out;
    }

    static TempAssets* assets;
    World world;
    // Declared after `world`, which it refers to: members are built in this order and destroyed in
    // reverse.
    World::Current scope;
    std::vector<nlohmann::json> trace;
};
TempAssets* ConductorVoice::assets = nullptr;

size_t objectsNamed(const World& w, const std::string& name) {
    size_t n = 0;
    for (const auto& o : w.objects())
        n += o->name() == name;
    return n;
}

} // namespace

TEST_F(ConductorVoice, EveryLineOfEveryLanguageComesFromItsOwnAsset) {
    setUp();
    for (const Language& l : kLanguages) {
        chooseLanguage(l.index);
        for (int line = 0; line < 21; ++line) {
            SCOPED_TRACE(std::string(l.prefix) + kLineNames[line]);
            // Leaves only the events of the line about to be said, so exactly one "voice" is
            // expected.
            trace.clear();
            say(static_cast<Line>(line));
            const auto voice = events("voice");
            ASSERT_EQ(voice.size(), 1u);
            EXPECT_EQ(voice[0]["id"], line);
            EXPECT_EQ(voice[0]["asset"], std::string("audio/") + l.prefix + kLineNames[line]);
            const bool present = !(l.index == 4 && line == Line::ESteps4);
            EXPECT_EQ(voice[0]["found"], present);
            // English "continue" at 0.5 gives 1/256 * 0.5; the missing Polish line gives exactly
            // 0.
            EXPECT_FLOAT_EQ(heard(), present ? levelOf(l.index, line) * l.volumeForHalf : 0.0f);
            // Otherwise the next line would be mixed on top of this one.
            soundHandlerConductor::Instance()->stopConductor();
        }
    }
}

TEST_F(ConductorVoice, SwedishAndFrenchSpeakAtFullVolumeWhateverTheCallerAsks) {
    setUp();
    for (const Language& l : kLanguages)
        for (float asked : {0.5f, 0.2f, 0.0f}) {
            SCOPED_TRACE(std::string(l.prefix) + " asked " + std::to_string(asked));
            chooseLanguage(l.index);
            trace.clear();
            say(Line::EWelcome, asked);
            // A volumeForHalf of 1.0 picks out Swedish and French: asked for 0.0 they still give
            // 1.0, while Finnish gives 0.0.
            const float expected = l.volumeForHalf == 1.0f ? 1.0f : asked;
            EXPECT_FLOAT_EQ(events("voice").at(0)["volume"].get<float>(), expected);
            EXPECT_FLOAT_EQ(heard(), levelOf(l.index, Line::EWelcome) * expected);
            soundHandlerConductor::Instance()->stopConductor();
        }
}

// The lines on both sides of the gap are checked: were the clips shifted to fill it, "steps5"
// would sound at another level than its own 103/256 * 0.5.
TEST_F(ConductorVoice, AMissingLineIsSilentAndTheOthersKeepTheirClips) {
    chooseLanguage(4);
    setUp();
    say(Line::ESteps4);
    EXPECT_EQ(heard(), 0.0f);
    say(Line::ESteps5);
    EXPECT_FLOAT_EQ(heard(), levelOf(4, Line::ESteps5) * 0.5f);
    soundHandlerConductor::Instance()->stopConductor();
    say(Line::ESteps3);
    EXPECT_FLOAT_EQ(heard(), levelOf(4, Line::ESteps3) * 0.5f);
}

TEST_F(ConductorVoice, AFlagTapIsHeardOnTheVeryNextLine) {
    chooseLanguage(2);
    auto& button = world.createObject("LanguageButton").addComponent<languageManager>();
    // One entry for each of the seven languages.
    button.flags.resize(7);
    setUp();
    say(Line::ESpin);
    EXPECT_FLOAT_EQ(heard(), levelOf(2, Line::ESpin) * 0.5f);
    soundHandlerConductor::Instance()->stopConductor();

    // Only the tap lies between the two lines; the player is not set up again. The level goes from
    // 49/256 * 0.5 to 70/256 at full volume.
    button.flagButtonClicked(); // Finnish -> French
    say(Line::ESpin);
    EXPECT_FLOAT_EQ(heard(), levelOf(3, Line::ESpin) * 1.0f);
}

TEST_F(ConductorVoice, LinesOverlapAndStopSilencesThemAll) {
    setUp();
    say(Line::EWelcome);
    EXPECT_FLOAT_EQ(heard(), levelOf(0, Line::EWelcome) * 0.5f);
    say(Line::ESpin); // while the welcome still sounds
    // Both lines add up: (21/256 + 7/256) * 0.5 = 14/256.
    EXPECT_FLOAT_EQ(heard(), (levelOf(0, Line::EWelcome) + levelOf(0, Line::ESpin)) * 0.5f);

    soundHandlerConductor::Instance()->stopConductor();
    EXPECT_EQ(heard(), 0.0f);
    // One stop silences both lines and is traced once.
    EXPECT_EQ(events("voice-stop").size(), 1u);

    // The read of Instance for the stop emptied the clips; the next line loads them again.
    say(Line::EChoose);
    EXPECT_FLOAT_EQ(heard(), levelOf(0, Line::EChoose) * 0.5f);
}

TEST_F(ConductorVoice, TheFirstReadCreatesThePlayerAndLaterReadsReturnIt) {
    EXPECT_EQ(world.find("soundHandlerConductorObj"), nullptr);
    soundHandlerConductor* first = soundHandlerConductor::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->gameObject(), world.find("soundHandlerConductorObj"));
    EXPECT_EQ(first->gameObject().getComponent<platform::AudioSource>(), nullptr);
    first->Instantiate();
    EXPECT_EQ(first->gameObject().getComponents<platform::AudioSource>().size(), 1u);
    // A second read must not make another object, so both the pointer and the count are checked.
    EXPECT_EQ(soundHandlerConductor::Instance(), first);
    EXPECT_EQ(objectsNamed(world, "soundHandlerConductorObj"), 1u);
}

TEST_F(ConductorVoice, AForgottenOrRemovedPlayerIsReplacedByAFreshOne) {
    struct Case {
        const char* what;
        void (*forget)(World&, soundHandlerConductor&);
    };
    const Case cases[] = {
        {"DestroyInstance", [](World&, soundHandlerConductor&) { soundHandlerConductor::DestroyInstance(); }},
        {"quit", [](World& w, soundHandlerConductor&) { w.quit(); }},
        {"removed", [](World&, soundHandlerConductor& p) { p.gameObject().removeComponent(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A World for each case, current in place of the fixture's until the end of the round.
        World w;
        World::Current s(w);
        w.log().setEcho(nullptr);
        w.begin();
        soundHandlerConductor::resetStatics();
        soundHandlerConductor* first = soundHandlerConductor::Instance();
        first->Instantiate();
        c.forget(w, *first);
        soundHandlerConductor* second = soundHandlerConductor::Instance();
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first);
        // The first player's object stays in the world in all three cases, so the fresh one makes
        // two.
        EXPECT_EQ(objectsNamed(w, "soundHandlerConductorObj"), 2u);
        // The fresh player has no audio source until it is prepared: its lines sound nowhere.
        EXPECT_EQ(second->gameObject().getComponent<platform::AudioSource>(), nullptr);
        second->playConductor(Line::EWelcome, 0.5f);
        std::vector<float> out(128);
        w.mixer().render(out.data(), 64);
        EXPECT_EQ(out[0], 0.0f);
        // Done while `w` still exists, so the statics do not keep a player of a destroyed World.
        soundHandlerConductor::resetStatics();
    }
}

TEST_F(ConductorVoice, AValueOutsideTheLinesPlaysNothing) {
    setUp();
    // -1 and 21 lie just outside the 21 lines, 0 to 20.
    for (int bad : {-1, 21, 1000}) {
        say(static_cast<Line>(bad));
        EXPECT_EQ(heard(), 0.0f);
    }
    EXPECT_TRUE(events("voice").empty());
}

TEST(soundHandlerConductorPaths, PrefixesOfTheVoiceFolders) {
    using L = platform::SystemLanguage;
    // Dutch and Russian have paths although the voice table above does not list them.
    EXPECT_EQ(soundHandlerConductor::assetPath(L::Dutch, Line::EWelcome), "audio/NED/ned_welcome");
    EXPECT_EQ(soundHandlerConductor::assetPath(L::Russian, Line::ESteps2), "audio/RUS/rus_steps2");
    // Any other language gets a folder that does not exist, so its lines are silent.
    const std::string other = soundHandlerConductor::assetPath(L::German, Line::EWelcome);
    for (const Language& l : kLanguages)
        EXPECT_EQ(other.find(l.prefix), std::string::npos);
    // rfind() from position 0 can match only at the start, so this asks whether the path begins
    // with "audio/".
    EXPECT_EQ(other.rfind("audio/", 0), 0u);
}
