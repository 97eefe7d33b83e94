/*
 * Streams float samples to a WAV file as they come, without holding them in memory. open writes a
 * header that declares zero frames, write appends samples and counts the frames, and close goes
 * back to the start to write the header again with the final count. The first failure sticks:
 * later writes are refused until the next open.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

static_assert(std::endian::native == std::endian::little, "WAV samples are written in host order");
namespace {

void put16(std::uint8_t*& p, std::uint16_t v) {
    *p++ = std::uint8_t(v);
    *p++ = std::uint8_t(v >> 8);
}
void put32(std::uint8_t*& p, std::uint32_t v) {
    put16(p, std::uint16_t(v));
    put16(p, std::uint16_t(v >> 16));
}
void putId(std::uint8_t*& p, const char* id) {
    std::memcpy(p, id, 4);
    p += 4;
}

} // namespace

WavWriter::~WavWriter() {
    close();
}

// Keeps the first message, since m_error is set only while m_ok still holds. Returns false so that
// callers can pass it straight on.
bool WavWriter::fail(const std::string& what) {
    if (m_ok) m_error = m_path + ": " + what + (errno ? std::string(": ") + std::strerror(errno) : "");
    m_ok = false;
    return false;
}

bool WavWriter::open(const std::string& path, Format format) {
    // Must come before the fields change: finishing a file still open needs its own format and
    // frame count.
    close();
    m_path = path;
    m_format = format;
    m_frames = 0;
    m_ok = true;
    m_error.clear();
    errno = 0;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) return fail("cannot create the file");
    return writeHeader();
}

// Header layout: RIFF, fmt (16 bytes for PCM; 18 with cbSize for float), fact (float only), data.
bool WavWriter::writeHeader() {
    const bool isFloat = m_format == Format::Float32;
    const std::uint16_t bytesPerSample = isFloat ? 4 : 2;
    const std::uint16_t blockAlign = std::uint16_t(kChannels * bytesPerSample);
    // The header's sizes are 32-bit, so the declared count is capped with 64 bytes left over for
    // the header: at 8 bytes a frame, 536870903 frames.
    const std::uint64_t maxFrames = (std::numeric_limits<std::uint32_t>::max() - 64) / blockAlign;
    const std::uint32_t frames = std::uint32_t(std::min<std::uint64_t>(m_frames, maxFrames));
    const std::uint32_t dataBytes = frames * blockAlign;
    const std::uint32_t fmtSize = isFloat ? 18 : 16;
    // 44 bytes for PCM16 and 58 for Float32. It depends on the format alone, so the rewrite in
    // close covers the first header exactly and leaves the samples alone.
    const std::uint32_t headerBytes = 12 + 8 + fmtSize + (isFloat ? 12 : 0) + 8;

    std::uint8_t header[64];
    std::uint8_t* p = header;
    putId(p, "RIFF");
    put32(p, headerBytes - 8 + dataBytes);
    putId(p, "WAVE");
    putId(p, "fmt ");
    put32(p, fmtSize);
    put16(p, isFloat ? 3 : 1);
    put16(p, kChannels);
    put32(p, kSampleRate);
    put32(p, std::uint32_t(kSampleRate) * blockAlign);
    put16(p, blockAlign);
    put16(p, std::uint16_t(bytesPerSample * 8));
    if (isFloat) {
        put16(p, 0); // cbSize
        putId(p, "fact");
        put32(p, 4);
        put32(p, frames);
    }
    putId(p, "data");
    put32(p, dataBytes);

    if (std::fseek(m_file, 0, SEEK_SET) != 0) return fail("cannot seek");
    if (std::fwrite(header, 1, headerBytes, m_file) != headerBytes) return fail("cannot write the header");
    return true;
}

bool WavWriter::write(const float* in, std::size_t frames) {
    if (!m_file || !m_ok) return false;
    const std::size_t samples = frames * kChannels;
    errno = 0;
    if (m_format == Format::Float32) {
        if (std::fwrite(in, sizeof(float), samples, m_file) != samples) return fail("cannot write samples");
    } else {
        std::int16_t buf[1024];
        for (std::size_t done = 0; done < samples;) {
            const std::size_t n = std::min(samples - done, std::size(buf));
            for (std::size_t k = 0; k < n; ++k) {
                // Without the clamp a loud sample would overflow 16 bits: 2.0 becomes 32767, and
                // -1.0 becomes -32767.
                const float v = std::clamp(in[done + k], -1.0f, 1.0f);
                buf[k] = std::int16_t(std::lrint(v * 32767.0f));
            }
            if (std::fwrite(buf, sizeof(std::int16_t), n, m_file) != n) return fail("cannot write samples");
            done += n;
        }
    }
    m_frames += frames;
    return true;
}

bool WavWriter::close() {
    if (!m_file) return m_ok;
    // After a failure the sizes in the header are left as they were. fclose flushes what is still
    // buffered, so a write error may first show there.
    if (m_ok) writeHeader();
    if (std::fclose(m_file) != 0) fail("cannot close the file");
    m_file = nullptr;
    return m_ok;
}

} // namespace platform
