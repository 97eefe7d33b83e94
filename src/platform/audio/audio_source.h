// platform/audio/audio_source.h -- the audio source component: plays clips from a scene object.
//
// What it is for: the train's sound channels and the conductor's voice.
// Each source is one source of the world's mixer (mixer.h); this component keeps its settings
// and forwards to it.
//
// How to use it (game thread):
//     auto& src = obj.addComponent<platform::AudioSource>();   // volume 1, no loop, no clip
//     src.clip = platform::loadAudioClip(world, "audio/sfx/train_horn");
//     src.play();                                  // from the start; restarts if playing
//     src.playOneShot(voiceLine, 0.5f);            // at 0.5 x volume, mixed with what sounds
//     src.setVolume(0.2f);                         // the clip and the one-shots alike
//     src.isPlaying();                             // the clip or any one-shot sounds
//     src.stop();                                  // silences all of it
//
// As in mainstream engines: with playOnAwake (true by default) the clip starts whenever the
// component becomes enabled and active, if it has a clip; disabling the component or
// deactivating its object stops it; play and playOneShot do nothing while it is disabled or
// its object inactive. Setting `clip` does not affect what already sounds; the next play()
// uses it. Volume is clamped to [0, 1]; changes reach the sounding voices within one audio block.
// Registered for scene files as "AudioSource" with the fields "clip" (asset path or null),
// "volume", "loop" and "playOnAwake"; "play", "stop" and "setVolume" are callable by name.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/component.h"

#include <memory>

namespace platform {

class AudioSource : public Component {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    AudioClipPtr clip;       // played by play(); none by default
    bool playOnAwake = true; // play `clip` when the component becomes enabled and active

    void play();
    void playOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    void stop();
    bool isPlaying() const;

    float volume() const { return m_volume; }
    void setVolume(float volume);
    bool loop() const { return m_loop; }
    void setLoop(bool loop);

    // Its place among the audio sources of its object (0 for the first): the sound channel.
    int channel() const;

    // The mixer source behind this component (created on first use), for tools and tests.
    Mixer::SourceId sourceId() const { return m_id; }

    void onEnable() override;
    void onDisable() override;
    std::span<const Callable> callables() const override;

  private:
    Mixer* mixer() const; // nullptr once the world's mixer is gone
    // An `audio` trace event, when the trace is on (volumeScale < 0: none).
    void trace(const char* op, const AudioClip* played, float volumeScale);
    Mixer::SourceId ensureSource();

    float m_volume = 1.0f;
    bool m_loop = false;
    Mixer* m_mixer = nullptr;
    std::weak_ptr<const void> m_mixerAlive;
    Mixer::SourceId m_id = Mixer::kNoSource;
};

} // namespace platform
