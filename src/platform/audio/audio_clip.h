// platform/audio/audio_clip.h -- an immutable, decoded sound: interleaved float stereo at 48 kHz.
//
// What it is for: the unit the mixer plays. Decoders (wav_decoder.h, vorbis_decoder.h) build one
// from a file's bytes; the clip loader (audio_clip_loader.h) caches them by asset path. Clips are
// shared read-only through std::shared_ptr<const AudioClip>, so the game, the cache and the mixer
// can all hold the same one.
//
// How to use it:
//     auto clip = platform::AudioClip::fromPcm("beep", samples, frames, /*channels*/ 1, 22050);
//     clip->frameCount();   // frames at 48 kHz after resampling
//     clip->data();         // L0 R0 L1 R1 ...
//
// fromPcm converts mono to stereo (the same signal on both sides) and resamples any rate to
// 48 kHz (resampler.h). Its input must already be valid: 1 or 2 channels, a positive rate.
#pragma once

#include "platform/audio/audio_format.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
  public:
    static constexpr int kSampleRate = kAudioSampleRate; // audio_format.h
    static constexpr int kChannels = kAudioChannels;

    // Takes interleaved stereo frames already at 48 kHz.
    AudioClip(std::string name, std::vector<float> stereoFrames);

    // Builds a clip from interleaved PCM of `channels` (1 or 2) at `sampleRate` Hz.
    static std::shared_ptr<const AudioClip> fromPcm(std::string name, const float* samples,
                                                    std::size_t frames, int channels, int sampleRate);

    const std::string& name() const { return m_name; }
    std::size_t frameCount() const { return m_frames.size() / kChannels; }
    double lengthSeconds() const { return double(frameCount()) / kSampleRate; }
    const float* data() const { return m_frames.data(); }
    const std::vector<float>& frames() const { return m_frames; }

  private:
    std::string m_name;
    std::vector<float> m_frames;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace platform
