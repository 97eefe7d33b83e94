/*
 * Builds 48 kHz 16-bit clips from float or 16-bit PCM. Both factories end in the constructor;
 * 16-bit input at another rate is widened to float, so that fromPcm can resample it and round it
 * back.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/resampler.h"

#include <cmath>

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_channels(channels == 2 ? 2 : 1) {
    // Keeps whole frames only: five stereo samples become four, or two frames.
    if (m_samples.size() % std::size_t(m_channels) != 0) m_samples.pop_back();
}

std::int16_t AudioClip::fromFloat(float v) {
    const float scaled = v * 32768.0f;
    // Must precede the range tests, which are both false for NaN and would let it reach lrint.
    if (!(scaled == scaled)) return 0; // NaN
    if (scaled <= -32768.0f) return -32768;
    // 1.0 scales to 32768, one above the 16-bit maximum, so full scale becomes 32767.
    if (scaled >= 32767.0f) return 32767;
    return std::int16_t(std::lrint(scaled));
}

std::shared_ptr<const AudioClip> AudioClip::fromPcm(std::string name, const float* samples,
                                                    std::size_t frames, int channels, int sampleRate) {
    std::vector<float> resampled;
    if (sampleRate != kSampleRate) {
        resampled = resample(samples, frames, channels, sampleRate, kSampleRate);
        // From here samples points into resampled, which must therefore outlive the rounding loop.
        samples = resampled.data();
        frames = resampled.size() / std::size_t(channels);
    }
    std::vector<std::int16_t> pcm(frames * std::size_t(channels));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = fromFloat(samples[i]);
    return std::make_shared<const AudioClip>(std::move(name), std::move(pcm), channels);
}

std::shared_ptr<const AudioClip> AudioClip::fromPcm16(std::string name, std::vector<std::int16_t> samples,
                                                      int channels, int sampleRate) {
    if (sampleRate == kSampleRate)
        return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels);
    std::vector<float> wide(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        wide[i] = toFloat(samples[i]);
    return fromPcm(std::move(name), wide.data(), wide.size() / std::size_t(channels), channels, sampleRate);
}

} // namespace platform
