#include "platform/audio/mixer.h"

#include <algorithm>

namespace platform {

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

void Mixer::render(float* interleavedStereo, std::size_t frames)
{
    std::fill(interleavedStereo, interleavedStereo + frames * 2, 0.0f);
}

} // namespace platform
