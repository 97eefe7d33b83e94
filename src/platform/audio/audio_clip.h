// platform/audio/audio_clip.h -- an immutable, decoded sound: 16-bit samples at 48 kHz, mono or
// stereo as its file was.
//
// What it is for: the unit the mixer plays. Decoders (wav_decoder.h, vorbis_decoder.h) build one
// from a file's bytes; the clip loader (audio_clip_loader.h) caches them by asset path. Clips are
// shared read-only through std::shared_ptr<const AudioClip>, so the game, the cache and the mixer
// can all hold the same one.
//
// How to use it:
//     auto clip = platform::AudioClip::fromPcm("beep", samples, frames, /*channels*/ 1, 22050);
//     clip->frameCount();   // frames at 48 kHz after resampling
//     clip->channels();     // 1 or 2, as the source had
//     clip->data();         // 16-bit samples, interleaved when stereo: L0 R0 L1 R1 ...
//     clip->sample(i, 1);   // frame i of the right side as the mixer hears it, in [-1, 1)
//
// A clip keeps the channel count of its source and 16 bits a sample (a quarter of float stereo
// for a mono file); the mixer turns the samples into floats and a mono clip into the same
// signal on both sides as it mixes. fromPcm rounds float samples to 16 bits and resamples any
// rate to 48 kHz (resampler.h) once, here; the game's own assets are made at 48 kHz and 16 bits,
// so theirs pass unchanged. Its input must already be valid: 1 or 2 channels, a positive rate.
#pragma once

#include "platform/audio/audio_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
  public:
    static constexpr int kSampleRate = kAudioSampleRate; // audio_format.h

    // Takes interleaved 16-bit samples of `channels` (1 or 2) already at 48 kHz.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels);

    // Builds a clip from interleaved float PCM (full scale at +-1) of `channels` (1 or 2) at
    // `sampleRate` Hz.
    static std::shared_ptr<const AudioClip> fromPcm(std::string name, const float* samples,
                                                    std::size_t frames, int channels, int sampleRate);
    // The same from 16-bit samples: kept as they are at 48 kHz, resampled otherwise.
    static std::shared_ptr<const AudioClip> fromPcm16(std::string name, std::vector<std::int16_t> samples,
                                                      int channels, int sampleRate);

    // A 16-bit sample as the mixer hears it, in [-1, 1), and a float sample rounded to 16 bits
    // (clamped to the 16-bit range; NaN becomes 0).
    static float toFloat(std::int16_t s) { return float(s) * (1.0f / 32768.0f); }
    static std::int16_t fromFloat(float v);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    std::size_t frameCount() const { return m_samples.size() / std::size_t(m_channels); }
    double lengthSeconds() const { return double(frameCount()) / kSampleRate; }
    const std::int16_t* data() const { return m_samples.data(); }
    const std::vector<std::int16_t>& samples() const { return m_samples; }
    std::size_t byteSize() const { return m_samples.size() * sizeof(std::int16_t); }
    // Frame `frame` of `channel` (0 left, 1 right; a mono clip sounds the same on both).
    float sample(std::size_t frame, int channel) const {
        return toFloat(
            m_samples[frame * std::size_t(m_channels) + (m_channels == 2 && channel == 1 ? 1 : 0)]);
    }

  private:
    std::string m_name;
    std::vector<std::int16_t> m_samples;
    int m_channels;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace platform
