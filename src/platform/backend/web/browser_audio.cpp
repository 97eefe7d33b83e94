/*
 * Connects the page's audio node to the mixer: the node's request enters through the exported C
 * function, which casts self back to the object, and fill() has the converter pull from the mixer.
 * open() must have succeeded before fill() runs, since only it makes the converter.
 */
#include "platform/backend/web/browser_audio.h"

#include "platform/audio/mixer.h"

#include <emscripten/emscripten.h>

#include <algorithm>

extern "C" {
int trainspin_audio_open(void* self, int blockFrames);
int trainspin_audio_running();
void trainspin_audio_pause(int paused);

EMSCRIPTEN_KEEPALIVE float* trainspin_audio_fill(void* self, int frames) {
    return static_cast<platform::web::BrowserAudio*>(self)->fill(frames);
}
}

namespace platform::web {

namespace {
constexpr int kBlockFrames = 2048; // about 43 ms at 48 kHz: steady on phones
}

BrowserAudio::BrowserAudio(Mixer& mixer) : mixer_(mixer) {}

BrowserAudio::~BrowserAudio() = default;

bool BrowserAudio::open() {
    rate_ = trainspin_audio_open(this, kBlockFrames);
    if (rate_ <= 0) return false;
    converter_ = std::make_unique<RateConverter>(
        Mixer::kSampleRate, rate_, [this](float* out, std::size_t n) { mixer_.render(out, n); });
    block_.resize(std::size_t(kBlockFrames) * 2);
    return true;
}

bool BrowserAudio::running() const {
    return rate_ > 0 && trainspin_audio_running() != 0;
}

void BrowserAudio::setPaused(bool paused) {
    if (rate_ > 0) trainspin_audio_pause(paused ? 1 : 0);
}

// The result points into block_, so it holds only until a larger request resizes the block or the
// object is destroyed.
float* BrowserAudio::fill(int frames) {
    const auto n = std::size_t(std::max(frames, 0));
    if (block_.size() < n * 2) block_.resize(n * 2);
    converter_->render(block_.data(), n);
    return block_.data();
}

} // namespace platform::web
