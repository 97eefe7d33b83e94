#include "platform/audio/vorbis_codebook_check.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Vorbis packs its fields from the low bit of each byte up. Past the end of the packet it reads
// zeros, as stb_vorbis does.
class BitReader {
  public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t bits(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++pos_) {
            const std::size_t byte = pos_ / 8;
            if (byte >= bytes_.size()) {
                ended_ = true;
                continue;
            }
            v |= std::uint32_t((bytes_[byte] >> (pos_ % 8)) & 1u) << i;
        }
        return v;
    }
    bool ended() const { return ended_; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

// The number of bits needed to hold n (0 for 0), as the decoder counts them.
int bitsFor(std::uint32_t n) {
    int b = 0;
    while (n != 0) {
        ++b;
        n >>= 1;
    }
    return b;
}

// A double made an int as the decoder's (int) casts come out on x86-64: a value out of range
// becomes INT_MIN, where C++ leaves the conversion undefined.
int truncated(double v) {
    if (!(v >= -2147483648.0 && v < 2147483648.0)) return INT_MIN;
    return int(v);
}

// The lookup table size of a type-1 codebook, computed with the decoder's own float steps so
// that the walk skips exactly the bits it reads; -1 where the decoder refuses the book.
int lookup1Values(int entries, int dim) {
    const float exponent = float(std::log(double(float(entries)))) / float(dim);
    int r = truncated(std::floor(std::exp(double(exponent))));
    if (truncated(std::floor(std::pow(double(float(r) + 1), double(dim)))) <= entries) ++r;
    if (std::pow(double(float(r) + 1), double(dim)) <= entries) return -1;
    if (truncated(std::floor(std::pow(double(float(r)), double(dim)))) > entries) return -1;
    return r;
}

} // namespace

std::string checkVorbisCodebooks(std::span<const std::uint8_t> packet, std::size_t maxValues) {
    if (packet.size() < 7 || packet[0] != 5 || std::memcmp(&packet[1], "vorbis", 6) != 0)
        return {}; // not a set-up header: the decoder refuses it
    BitReader in(packet.subspan(7));
    const int books = int(in.bits(8)) + 1;
    for (int book = 0; book < books; ++book) {
        if (in.bits(24) != 0x564342u || in.ended()) return {}; // no sync: refused
        const std::uint32_t dimensions = in.bits(16);
        const std::uint32_t entries = in.bits(24);
        if (in.ended()) return {};
        if (std::uint64_t(entries) * dimensions > maxValues)
            return "unsupported Ogg Vorbis: codebook " + std::to_string(book) + " declares " +
                   std::to_string(entries) + " entries of " + std::to_string(dimensions) +
                   " dimensions, more than a clip may need";
        if (dimensions == 0 && entries != 0) return {};
        const bool ordered = in.bits(1) != 0;
        if (ordered) {
            std::uint32_t entry = 0;
            std::uint32_t length = in.bits(5) + 1;
            while (entry < entries) {
                const std::uint32_t n = in.bits(bitsFor(entries - entry));
                if (length >= 32 || entry + n > entries || in.ended()) return {};
                entry += n;
                ++length;
            }
        } else {
            const bool sparse = in.bits(1) != 0;
            for (std::uint32_t j = 0; j < entries; ++j) {
                const bool present = sparse ? in.bits(1) != 0 : true;
                if (present && in.bits(5) + 1 == 32) return {};
                if (in.ended()) return {};
            }
        }
        const std::uint32_t lookup = in.bits(4);
        if (lookup > 2) return {};
        if (lookup == 0) continue;
        in.bits(32); // minimum
        in.bits(32); // delta
        const int valueBits = int(in.bits(4)) + 1;
        in.bits(1); // sequence flag
        std::uint64_t values = std::uint64_t(entries) * dimensions;
        if (lookup == 1) {
            const int v = lookup1Values(int(entries), int(dimensions));
            if (v < 0) return {};
            values = std::uint64_t(v);
        }
        if (values == 0 || in.ended()) return {};
        for (std::uint64_t j = 0; j < values && !in.ended(); ++j)
            in.bits(valueBits);
        if (in.ended()) return {}; // the decoder stops at the end of the packet
    }
    return {};
}

} // namespace platform
