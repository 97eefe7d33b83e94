#include "tools/audio_capture.h"

#include "platform/audio/mixer.h"

#include <algorithm>

namespace tools {

AudioCapture::AudioCapture(platform::Mixer& mixer, int fps) : mixer_(mixer), fps_(std::max(1, fps)) {}

bool AudioCapture::open(const std::string& wavFile) {
    return wav_.open(wavFile, platform::WavWriter::Format::Float32);
}

void AudioCapture::frame() {
    ++frames_;
    // The audio frames due by the end of this game frame, exactly: no drift over a long run.
    const std::uint64_t due = frames_ * platform::Mixer::kSampleRate / static_cast<std::uint64_t>(fps_);
    const std::size_t n = static_cast<std::size_t>(due - rendered_);
    rendered_ = due;
    if (n == 0) return;
    if (wav_.isOpen()) {
        buffer_.resize(n * platform::Mixer::kChannels);
        mixer_.render(buffer_.data(), n);
        wav_.write(buffer_.data(), n);
    } else {
        mixer_.advance(n); // nobody hears it: the voices move on without being mixed
    }
    mixer_.update();
}

bool AudioCapture::close() {
    return wav_.isOpen() ? wav_.close() : true;
}

} // namespace tools
