/*
 * Plays voice lines by number in the chosen language. A path is put together from the language's
 * folder and the line's asset name; the clip is loaded on first use, kept in m_locAudio and played
 * through m_audio. Instance() returns the one player of the current world, creating it when
 * needed, and Instantiate() gives that player its audio source.
 */
#include "audio/soundHandlerConductor.h"

#include "localisation/languageManager.h"
#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/registry.h"
#include "platform/world.h"

#include <algorithm>
#include <array>
#include <string>

using platform::SystemLanguage;

// Does not own the player and may outlast it, which is why Instance() tests it with alive() before
// use.
soundHandlerConductor* soundHandlerConductor::instance = nullptr;
std::vector<platform::AudioClipPtr> soundHandlerConductor::m_locAudio;

namespace {

// Asset names, by line.
constexpr std::array<std::string_view, soundHandlerConductor::kLineCount> kAssetNames{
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

// Names no voice folder: a language without voice lines is silent.
constexpr std::string_view kNoLanguagePrefix = "NONE";

bool validLine(int id) {
    return id >= 0 && id < soundHandlerConductor::kLineCount;
}

// True when `player` is still a live component of the current world.
bool alive(const soundHandlerConductor* player) {
    platform::World* w = platform::World::current();
    if (!player || !w) return false;
    // Compares addresses only, since `player` may point to a destroyed component and must not be
    // followed before it is found here.
    const auto& all = w->components();
    if (std::find(all.begin(), all.end(), player) == all.end()) return false;
    // Another component may have been put at the same address, so its object must also name this
    // one as its player.
    return player->gameObject().getComponent<soundHandlerConductor>() == player;
}

} // namespace

soundHandlerConductor* soundHandlerConductor::Instance() {
    if (!alive(instance)) {
        instance = nullptr;
        if (platform::World* w = platform::World::current())
            instance = &w->createObject("soundHandlerConductorObj").addComponent<soundHandlerConductor>();
    }
    // The slots do not record their language. Emptying them here keeps a line loaded in one
    // language from being played after a change to another.
    m_locAudio = {};
    return instance;
}

// Each call adds another audio source, so a player needs it once, before its first line.
void soundHandlerConductor::Instantiate() {
    gameObject().addComponent<platform::AudioSource>();
    m_audio = gameObject().getComponent<platform::AudioSource>();
    m_locAudio = {};
    populateAudios(languageManager::getCurrentLanguage());
}

// Only forgets the pointer; the object is left as it is, and the next Instance() makes a new
// player.
void soundHandlerConductor::DestroyInstance() {
    instance = nullptr;
}

void soundHandlerConductor::onApplicationQuit() {
    instance = nullptr;
}

void soundHandlerConductor::resetStatics() {
    instance = nullptr;
    m_locAudio = {};
}

std::string_view soundHandlerConductor::assetName(ECondAudioId aAudioId) {
    // A number out of range gives an empty name, so the path then stops at the folder.
    return validLine(aAudioId) ? kAssetNames[aAudioId] : std::string_view{};
}

// Adds no separators, so the folder constants must bring their own slashes.
std::string soundHandlerConductor::assetPath(SystemLanguage aLang, ECondAudioId aAudioId) {
    std::string path(c_audioPath);
    path += getLocaleAudioPath(aLang);
    path += assetName(aAudioId);
    return path;
}

std::string_view soundHandlerConductor::getLocaleAudioPath(SystemLanguage aLang) {
    switch (aLang) {
    case SystemLanguage::Danish:
        return c_DK_audioPrefix;
    case SystemLanguage::Dutch:
        return c_NL_audioPrefix;
    case SystemLanguage::English:
        return c_EN_audioPrefix;
    case SystemLanguage::Finnish:
        return c_FI_audioPrefix;
    case SystemLanguage::French:
        return c_FR_audioPrefix;
    case SystemLanguage::Norwegian:
        return c_NO_audioPrefix;
    case SystemLanguage::Polish:
        return c_PL_audioPrefix;
    case SystemLanguage::Russian:
        return c_RU_audioPrefix;
    case SystemLanguage::Swedish:
        return c_SE_audioPrefix;
    default:
        // Put before the asset name, this gives a path ending in, for example, "NONEwelcome".
        return kNoLanguagePrefix;
    }
}

// An empty slot means not loaded yet. The language plays no part here, as it enters only through
// the path at loading.
void soundHandlerConductor::populateAudios(SystemLanguage) {
    // Each line is loaded when it is first spoken (a language's lines are megabytes, and most
    // of them are not heard in one ride); the clip cache keeps what was loaded.
    m_locAudio.assign(kLineCount, nullptr);
}

void soundHandlerConductor::playConductor(ECondAudioId aAudioId, float aVolume) {
    if (!validLine(aAudioId)) {
        platform::log("voice line " + std::to_string(static_cast<int>(aAudioId)) +
                      " does not exist: nothing plays");
        return;
    }
    const SystemLanguage language = languageManager::getCurrentLanguage();
    // Instance() leaves the list empty, and the indexing below needs all its slots.
    if (m_locAudio.empty()) populateAudios(language);
    // Swedish and French lines ignore the caller's volume: 0.6 becomes 1.
    const float volume =
        (language == SystemLanguage::Swedish || language == SystemLanguage::French) ? 1.0f : aVolume;
    // A reference, so that the loaded clip stays in its slot. After a failed load the slot is
    // still null and the next call tries again.
    platform::AudioClipPtr& clip = m_locAudio[aAudioId];
    if (!clip) clip = platform::loadAudioClip(world(), assetPath(language, aAudioId));
    // Traced even when nothing can be heard; "found" tells the two cases apart.
    world().trace().emit("voice", {{"id", static_cast<int>(aAudioId)},
                                   {"asset", assetPath(language, aAudioId)},
                                   {"volume", volume},
                                   {"found", clip != nullptr}});
    if (m_audio && clip) m_audio->playOneShot(clip, volume);
}

void soundHandlerConductor::stopConductor() {
    world().trace().emit("voice-stop");
    if (m_audio) m_audio->stop();
}

namespace {
std::vector<std::string> voiceAssets() {
    // The languages the flag button offers; each needs its 21 lines.
    constexpr SystemLanguage spoken[] = {
        SystemLanguage::English, SystemLanguage::Swedish, SystemLanguage::Finnish,  SystemLanguage::French,
        SystemLanguage::Polish,  SystemLanguage::Danish,  SystemLanguage::Norwegian};
    std::vector<std::string> out;
    // Seven languages with 21 lines each give 147 paths. Dutch and Russian have folders above but
    // are not listed here.
    for (SystemLanguage language : spoken)
        for (int id = 0; id < soundHandlerConductor::kLineCount; ++id)
            out.push_back(soundHandlerConductor::assetPath(
                language, static_cast<soundHandlerConductor::ECondAudioId>(id)));
    return out;
}

// Built while statics are initialised, so voiceAssets() must not depend on a world or on the
// chosen language.
const platform::Registration<soundHandlerConductor> kReg{
    "soundHandlerConductor", {}, {.assets = voiceAssets()}};
const platform::StaticReset kReset{&soundHandlerConductor::resetStatics};
} // namespace
