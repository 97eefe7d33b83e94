// The conductor's voice: one player, reached through Instance(), with one audio source and the
// 21 lines of the current language, each loaded from "audio/<LNG>/<lng>_<line>" when it is
// first spoken.
//
//   soundHandlerConductor::Instance()->Instantiate();   // once, at set-up
//   soundHandlerConductor::Instance()->playConductor(soundHandlerConductor::EWelcome, 0.5f);
//   soundHandlerConductor::Instance()->stopConductor();
//
// Every read of Instance() empties the clip list, so the next line is loaded afresh in the
// language stored at that moment: a flag tap is heard from the very next line.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/locale.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AudioSource;
}

class soundHandlerConductor : public platform::Component {
  public:
    enum ECondAudioId : std::int32_t {
        EContinue = 0,
        EFullSpeed = 1,
        EFullSpeedTapStop = 2,
        EChoose = 3,
        EEnter = 4,
        ESleep = 5,
        ESpin = 6,
        EBlue = 7,
        EBlueMove = 8,
        EGreen = 9,
        EGreenMove = 10,
        ERed = 11,
        ERedMove = 12,
        EYellow = 13,
        EYellowMove = 14,
        ESteps2 = 15,
        ESteps3 = 16,
        ESteps4 = 17,
        ESteps5 = 18,
        ESteps6 = 19,
        EWelcome = 20,
    };
    static constexpr int kLineCount = 21;

  private:
    static soundHandlerConductor* instance;
    static std::vector<platform::AudioClipPtr> m_locAudio;
    platform::AudioSource* m_audio = nullptr;
    static constexpr std::string_view c_audioPath = "audio/";
    static constexpr std::string_view c_FI_audioPrefix = "FIN/fin_";
    static constexpr std::string_view c_FR_audioPrefix = "FRA/fra_";
    static constexpr std::string_view c_PL_audioPrefix = "POL/pol_";
    static constexpr std::string_view c_NL_audioPrefix = "NED/ned_";
    static constexpr std::string_view c_DK_audioPrefix = "DNK/dnk_";
    static constexpr std::string_view c_SE_audioPrefix = "SWE/swe_";
    static constexpr std::string_view c_NO_audioPrefix = "NOR/nor_";
    static constexpr std::string_view c_EN_audioPrefix = "ENG/eng_";
    static constexpr std::string_view c_RU_audioPrefix = "RUS/rus_";

  public:
    // The player, created on first use on a new object "soundHandlerConductorObj" of the current
    // world. Empties the clip list on every read. Null only when no world is current.
    static soundHandlerConductor* Instance();
    // Adds the audio source to the player's object; the lines load as they are spoken.
    void Instantiate();
    // Forgets the player; its object and component stay in the scene.
    static void DestroyInstance();

    // Plays a line once, mixed over any line still sounding; Swedish and French at volume 1.
    void playConductor(ECondAudioId aAudioId, float aVolume);
    // Silences every line still sounding.
    void stopConductor();

    void onApplicationQuit() override;

    // The asset name of a line ("welcome"), empty for a value outside the enumeration.
    static std::string_view assetName(ECondAudioId aAudioId);
    // The asset path of a line in a language ("audio/ENG/eng_welcome").
    static std::string assetPath(platform::SystemLanguage aLang, ECondAudioId aAudioId);

    // A fresh game: no player and no clips.
    static void resetStatics();

  private:
    void populateAudios(platform::SystemLanguage aLang);
    static std::string_view getLocaleAudioPath(platform::SystemLanguage aLang);
};
