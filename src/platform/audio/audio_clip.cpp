#include "platform/audio/audio_clip.h"

#include "platform/audio/resampler.h"

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<float> stereoFrames)
    : m_name(std::move(name)), m_frames(std::move(stereoFrames)) {
    if (m_frames.size() % kChannels != 0) m_frames.pop_back();
}

std::shared_ptr<const AudioClip> AudioClip::fromPcm(std::string name, const float* samples,
                                                    std::size_t frames, int channels, int sampleRate) {
    std::vector<float> stereo(frames * kChannels);
    if (channels == 1) {
        for (std::size_t i = 0; i < frames; ++i)
            stereo[2 * i] = stereo[2 * i + 1] = samples[i];
    } else {
        stereo.assign(samples, samples + frames * kChannels);
    }
    if (sampleRate != kSampleRate) stereo = resampleStereo(stereo.data(), frames, sampleRate, kSampleRate);
    return std::make_shared<const AudioClip>(std::move(name), std::move(stereo));
}

} // namespace platform
