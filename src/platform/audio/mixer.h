// platform/audio/mixer.h -- the software audio mixer: sources, voices, and a lock-free render.
//
// What it is for: everything the game hears. The game thread owns sources (one per audio
// source component) and sends them commands; render() mixes every playing voice into
// interleaved float stereo at 48 kHz for whoever pulls: the desktop audio device's callback
// thread, the headless driver's WAV writer, or a test. No device is needed to use or test it.
// Clips stay 16-bit mono or stereo (audio_clip.h); each sample becomes a float, and a mono one
// both sides, as it is mixed.
//
// How to use it (game thread):
//     platform::Mixer mixer;
//     platform::Mixer::SourceId s = mixer.createSource();  // volume 1, no loop
//     mixer.play(s, clip, 0.8f, /*loop*/ true);            // from the start; restarts if playing
//     mixer.playOneShot(s, clip2, 0.5f);                   // mixed with what already sounds
//     mixer.setVolume(s, 0.2f);                            // main clip and one-shots alike
//     mixer.isPlaying(s);                                  // true at once after a play
//     mixer.stop(s);                                       // silences the source, one-shots too
//     mixer.destroySource(s);
// and on the pulling thread, for each block:
//     mixer.render(interleavedStereo, frames);             // overwrites 2 * frames floats
//
// Threads. Every method except render() belongs to one thread, the game thread. render() may
// run concurrently on one other thread (or on the game thread itself, as headless runs and
// tests do). render() never allocates, never locks and never frees: commands cross to it
// through a fixed single-producer single-consumer ring (spsc_ring.h), volumes, loop flags and the
// master controls through atomics, and finished voices come back through a second ring so that
// the game thread, not the audio thread, drops the last reference to a clip. A command that
// finds the ring full waits, in order, in a game-side queue that the next call or update()
// moves on, so a stop is never lost behind a burst of plays. Someone must keep pulling: with no
// device, call advance() (or render(), discarding the output) from the frame loop; otherwise commands pile
// up and, past kCommandCapacity + kOverflowCapacity, are dropped (droppedCommands() counts them).
// Destroy the Mixer only after the pulling thread has stopped.
//
// Semantics.
// - A source has at most one main voice (play) and any number of one-shots (playOneShot).
//   A one-shot's gain is the source's volume times its volume scale; the volume is read each
//   block, so a fade of the volume moves the one-shots too. Volume changes ramp linearly over
//   one render block, so per-frame fades do not click.
// - isPlaying(s) is true while any voice of the source sounds: true right after play or
//   playOneShot, false right after stop, and false once the mixer has rendered past the end of a
//   clip that does not loop (the game thread learns that from the render that reached the end).
// - The voice pool holds kMaxVoices voices, allocated once. When it is full a new one-shot is
//   dropped; a new main voice takes the place of the oldest one-shot, or is dropped if all voices
//   are main voices. Dropped voices are counted by droppedVoices().
// - A voice fades in over its first few milliseconds, and a restart or a stop fades the voices
//   it cuts out over as long (setFadeFrames), so that nothing clicks. They are silent to
//   isPlaying at once; the fading voice still holds its clip until it has ended.
// - setMuted / setMasterGain scale the whole output (ramped); setPaused freezes every voice and
//   renders silence. The output is clamped to [-1, 1].
// - Commands to an id that was destroyed, or never created, do nothing; clips that are null or
//   empty play nothing.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_cache.h"
#include "platform/audio/audio_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class Mixer {
  public:
    static constexpr int kSampleRate = kAudioSampleRate; // audio_format.h
    static constexpr int kChannels = kAudioChannels;
    static constexpr std::size_t kMaxVoices = 64;
    static constexpr std::size_t kMaxSources = 1024;
    static constexpr std::size_t kCommandCapacity = 4096;   // the lock-free ring
    static constexpr std::size_t kOverflowCapacity = 65536; // game-side queue behind a full ring

    // A small handle: slot index in the low 16 bits, slot generation in the high 16. 0 is none.
    using SourceId = std::uint32_t;
    static constexpr SourceId kNoSource = 0;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // ---- game thread -------------------------------------------------------------------------

    // A new source with volume 1, no loop, nothing playing; kNoSource when kMaxSources are in use.
    SourceId createSource();
    // Stops the source and frees its id. Later commands to the id do nothing.
    void destroySource(SourceId id);
    bool isValid(SourceId id) const;

    // Sets the source's volume and loop flag and plays `clip` from its start as the main voice,
    // cutting the main voice that sounds (one-shots go on).
    void play(SourceId id, AudioClipPtr clip, float volume, bool loop);
    // Plays `clip` once at volumeScale x the source's volume, mixed with what already sounds.
    void playOneShot(SourceId id, AudioClipPtr clip, float volumeScale = 1.0f);
    // Silences everything on the source: the main voice and every one-shot.
    void stop(SourceId id);
    bool isPlaying(SourceId id) const;

    // Volume from 0 to 1 (clamped). Applies to the main voice and the one-shots.
    void setVolume(SourceId id, float volume);
    float volume(SourceId id) const;
    // Whether the main voice loops; takes effect on the voice that sounds.
    void setLoop(SourceId id, bool loop);
    bool loop(SourceId id) const;

    void setMasterGain(float gain); // >= 0; 1 by default
    float masterGain() const;
    void setMuted(bool muted);
    bool muted() const;
    void setPaused(bool paused);
    bool paused() const;
    // Every voice fades in over its first `frames` frames, and a voice that is cut (a restart
    // of its source, a stop) fades out over as many instead of falling silent between two
    // samples. The default, 5 ms, is too short to hear as a fade and long enough that a clip
    // that starts or is cut mid-waveform does not click; a clip that begins in silence sounds
    // the same to the bit. 0 starts and cuts voices on the sample. Voices started later use it.
    static constexpr std::uint32_t kDefaultFadeFrames = kSampleRate / 200;
    void setFadeFrames(std::uint32_t frames);

    // Moves queued commands into the ring, takes the render thread's notices of finished voices
    // and releases their clips. Call it once a frame (the calls above also do it as needed).
    void update();

    // The world's decoded clips by asset path (audio_clip_loader.h fills it).
    AudioClipCache& clipCache() { return m_clips; }
    // Expires when this mixer is destroyed: components that may outlive it (the world destroys
    // its facilities before its objects) check it before touching the mixer.
    std::weak_ptr<const void> lifetime() const { return m_alive; }

    // Frames rendered so far (any thread).
    std::uint64_t renderedFrames() const;
    // Commands lost because the ring and the overflow queue were full (game thread).
    std::size_t droppedCommands() const;
    // Voices refused because the pool was full (any thread).
    std::size_t droppedVoices() const;

    // ---- the pulling thread ------------------------------------------------------------------

    // Mixes the next `frames` frames into `interleavedStereo` (2 * frames floats, overwritten).
    // Lock-free and allocation-free; safe against concurrent game-thread calls.
    void render(float* interleavedStereo, std::size_t frames);
    // Moves on by `frames` frames exactly as render() would, without mixing them: for a puller
    // that throws the sound away (no device, no recording). Voices start, end and loop at the
    // same frames; the same thread rules hold.
    void advance(std::size_t frames);

  private:
    struct Impl;
    std::unique_ptr<Impl> m;
    AudioClipCache m_clips;
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

} // namespace platform
