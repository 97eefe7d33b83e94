// The train's sound channels: every audio source on the "soundHandler" object is a channel,
// addressed by its index in the order the object holds them. Channels are started and faded
// linearly; the second travel sound on "traintravel2" moves between three levels (on, low,
// off), each fade starting from the volume last applied to it.
//
//   m_soundHandler->play(0);                 // the horn, from the start of its clip
//   m_soundHandler->volumeTo(1, 0.2f, 2.0f); // rolling sound to 0.2 over 2 s
//   m_soundHandler->volumeToTrain2LOW(4.0f);
#pragma once

#include "platform/component.h"

#include <span>
#include <vector>

namespace platform {
class AudioSource;
class GameObject;
} // namespace platform

class soundHandler : public platform::Component {
  public:
    // Channel n is the n-th audio source of this component's object; filled on creation.
    static std::vector<platform::AudioSource*> m_audios;

  private:
    // The volume last applied to the second travel sound.
    float train2Volume = 0;
    // The object "traintravel2", whose audio source is the second travel sound.
    platform::GameObject* train2go = nullptr;

  public:
    void awake() override;
    void start() override;

    // Starts channel `aAudioId` from the beginning of its clip (a playing channel restarts).
    void play(int aAudioId);
    // Fades channel `aID` linearly from its present volume to `vol` over `time` seconds.
    void volumeTo(int aID, float vol, float time);

    // Fade the second travel sound from its last volume to 0.25, 0.15 or 0 over `time` seconds.
    void volumeToTrain2ON(float time);
    void volumeToTrain2LOW(float time);
    void volumeToTrain2OFF(float time);

    std::span<const platform::Callable> callables() const override;

    // A fresh game: no channels collected yet.
    static void resetStatics();

  private:
    void volumeToTrain2To(float target, float time);
    // Each step of a second-travel-sound fade: applies and remembers the volume.
    void volumeToTrain2Update(float t2vol);
};
