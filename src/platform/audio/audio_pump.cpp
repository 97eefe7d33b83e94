/*
 * Renders one game frame's audio in blocks that fit m_block, handing each to the optional writer.
 */
#include "platform/audio/audio_pump.h"

#include "platform/audio/wav_writer.h"

#include <algorithm>

namespace platform {

AudioPump::AudioPump(Mixer& mixer, int framesPerSecond, WavWriter* out)
    : m_mixer(mixer), m_fps(std::uint64_t(std::max(1, framesPerSecond))), m_out(out) {}

std::size_t AudioPump::frame() {
    const std::uint64_t rate = Mixer::kSampleRate;
    // At 7 fps six frames get 6857 and the seventh 48000 - 41142 = 6858.
    const std::size_t due = std::size_t((m_frame + 1) * rate / m_fps - m_frame * rate / m_fps);
    ++m_frame;
    for (std::size_t done = 0; done < due;) {
        const std::size_t n = std::min(due - done, m_block.size() / 2);
        m_mixer.render(m_block.data(), n);
        if (m_out) m_out->write(m_block.data(), n);
        done += n;
    }
    // Rendering has emptied the command ring, so held-back commands now find room.
    m_mixer.update();
    return due;
}

} // namespace platform
