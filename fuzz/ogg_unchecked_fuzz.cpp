// Ogg Vorbis decoding behind the page checks: the input's page checksums are made right before
// it is decoded, so that a mutation of the stream reaches stb_vorbis instead of stopping at a
// checksum mismatch.
#include "platform/audio/vorbis_decoder.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Marks the last whole page as the end of the stream and writes the right checksum into each
// page that fits in the bytes.
void fixPages(std::vector<std::uint8_t>& b) {
    std::vector<std::pair<std::size_t, std::size_t>> pages; // where, how long
    std::size_t pos = 0;
    while (pos + 27 <= b.size() && std::memcmp(&b[pos], "OggS", 4) == 0) {
        const std::size_t segments = b[pos + 26];
        if (pos + 27 + segments > b.size()) break;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += b[pos + 27 + i];
        const std::size_t pageSize = 27 + segments + body;
        if (pos + pageSize > b.size()) break;
        pages.emplace_back(pos, pageSize);
        pos += pageSize;
    }
    if (!pages.empty()) b[pages.back().first + 5] |= 0x04;
    for (const auto& [at, length] : pages) {
        std::memset(&b[at + 22], 0, 4);
        const std::uint32_t crc = platform::oggCrc(&b[at], length, 0);
        for (int i = 0; i < 4; ++i)
            b[at + 22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    fixPages(bytes);
    const auto r = platform::decodeVorbis(bytes, "fuzz");
    if (r.clip == nullptr && r.error.empty()) std::abort();
    return 0;
}
