/*
 * Turns WAV and PNG files on disk into plain values that tests can check. The WAV and full PNG
 * readers first load the whole file into memory and then parse it, while the PNG size reader takes
 * in only the first 24 bytes. Readers return false with a reason in `error`, and the output may
 * already be partly filled by then. The level functions work on the decoded samples alone and give
 * 0 when there is nothing to measure.
 */
#include "asset_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

// The PNG decoder of Debian's stb library, which the game links too; these tests call it
// directly, so they read the pictures whatever the game's own loader does.
#include <stb/stb_image.h>

namespace content_test {

namespace {

// Finds the size by seeking to the end, then reads that many bytes in one go; a short read sets
// the stream's fail state. An empty file succeeds with no bytes, so callers must check the length
// themselves.
bool readFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    in.seekg(0, std::ios::end);
    bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    return true;
}

// The top byte is widened before its shift because a value such as 0x80 moved up 24 bits does not
// fit a signed int; the lower bytes do fit.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

} // namespace

// `samples` counts every channel's values, so 96000 samples in 2 channels at 48000 Hz last 1
// second.
double WavFile::seconds() const {
    if (channels <= 0 || sampleRate <= 0) return 0.0;
    return static_cast<double>(samples.size()) / channels / sampleRate;
}

bool readWav(const std::filesystem::path& file, WavFile& wav, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(file, bytes, error)) return false;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    bool haveData = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::uint32_t size = le32(chunk + 4);
        // The loop condition guarantees that pos + 8 fits, so this subtraction cannot wrap,
        // whereas adding a huge declared size to pos could where size_t has 32 bits.
        if (size > bytes.size() - pos - 8) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' runs past the end";
            return false;
        }
        const std::uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                error = "fmt chunk too short";
                return false;
            }
            wav.format = le16(body);
            // The sub-format field begins at byte 24 with the actual format code, and the 40-byte
            // minimum keeps that read inside the chunk.
            if (wav.format == 0xFFFE && size >= 40) wav.format = le16(body + 24); // extensible: sub-format
            wav.channels = le16(body + 2);
            wav.sampleRate = static_cast<int>(le32(body + 4));
            wav.bitsPerSample = le16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before fmt chunk";
                return false;
            }
            // Other encodings still read successfully but leave `samples` untouched, so callers
            // must check format and bit depth before measuring.
            if (wav.format == 1 && wav.bitsPerSample == 16) {
                wav.samples.resize(size / 2);
                for (std::size_t i = 0; i < wav.samples.size(); ++i)
                    wav.samples[i] = static_cast<std::int16_t>(le16(body + 2 * i));
            }
            haveData = true;
        }
        // A 5-byte chunk advances 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1); // chunks are padded to an even length
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no fmt chunk";
        return false;
    }
    return true;
}

double peakLevel(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0;
}

double rmsLevel(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count) {
    if (first >= samples.size()) return 0.0;
    // Trims the window to what is left: with 100 samples, first 90 and count 20, only 10 are
    // measured.
    count = std::min(count, samples.size() - first);
    if (count == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t i = first; i < first + count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / count) / 32768.0;
}

double rmsStep(const std::vector<std::int16_t>& samples) {
    if (samples.size() < 2) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double d = double(samples[i]) - samples[i - 1];
        sum += d * d;
    }
    // There is one difference fewer than samples: 0, 16384, 0 gives two steps of 16384, hence 0.5.
    return std::sqrt(sum / (samples.size() - 1)) / 32768.0;
}

bool readPngSize(const std::filesystem::path& file, PngSize& size, std::string& error) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    std::uint8_t head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // A file shorter than 24 bytes also ends here, even if its signature is right.
    if (in.gcount() != sizeof head || std::memcmp(head, signature, 8) != 0) {
        error = "no PNG signature";
        return false;
    }
    if (be32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        error = "the first chunk is not a 13-byte IHDR";
        return false;
    }
    size.width = be32(head + 16);
    size.height = be32(head + 20);
    return true;
}

bool readPng(const std::filesystem::path& file, Image& image, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(file, bytes, error)) return false;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes the output RGBA whatever the file stores; n receives the file's
    // own channel count.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!pixels) {
        error = std::string("cannot decode: ") + stbi_failure_reason();
        return false;
    }
    image.width = w;
    image.height = h;
    // The pixels are copied because the decoder's buffer is released right after.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

} // namespace content_test
