#include "platform/audio/vorbis_decoder.h"

#include "platform/audio/resampler.h"
#include "platform/audio/vorbis_codebook_check.h"

#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Declarations only: the implementation is compiled into libstb (linked through pkg-config stb).
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace platform {

std::uint32_t oggCrc(const std::uint8_t* p, std::size_t n, std::uint32_t crc) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    for (std::size_t i = 0; i < n; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
    return crc;
}

namespace {

// stb_vorbis decodes what it can and is silent about a cut or damaged file, so the Ogg framing
// is checked first: the pages must tile the file exactly, each with a valid checksum, and the
// last one must carry the end-of-stream flag. Returns the problem, or an empty string.
std::string checkOggPages(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* b = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t pos = 0;
    bool lastWasEnd = false;
    while (pos < size) {
        if (size - pos < 27) return "truncated Ogg: page header at byte " + std::to_string(pos) + " is cut";
        if (std::memcmp(b + pos, "OggS", 4) != 0 || b[pos + 4] != 0)
            return "bad Ogg: no page at byte " + std::to_string(pos);
        const std::size_t segments = b[pos + 26];
        if (size - pos < 27 + segments)
            return "truncated Ogg: segment table at byte " + std::to_string(pos) + " is cut";
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += b[pos + 27 + i];
        const std::size_t pageSize = 27 + segments + body;
        if (size - pos < pageSize)
            return "truncated Ogg: page at byte " + std::to_string(pos) + " needs " +
                   std::to_string(pageSize) + " bytes, " + std::to_string(size - pos) + " remain";
        const std::uint32_t stored = std::uint32_t(b[pos + 22]) | std::uint32_t(b[pos + 23]) << 8 |
                                     std::uint32_t(b[pos + 24]) << 16 | std::uint32_t(b[pos + 25]) << 24;
        const std::uint8_t zero[4] = {0, 0, 0, 0};
        std::uint32_t crc = oggCrc(b + pos, 22, 0);
        crc = oggCrc(zero, 4, crc);
        crc = oggCrc(b + pos + 26, pageSize - 26, crc);
        if (crc != stored) return "bad Ogg: checksum mismatch in the page at byte " + std::to_string(pos);
        lastWasEnd = (b[pos + 5] & 0x04) != 0;
        pos += pageSize;
    }
    if (!lastWasEnd) return "truncated Ogg: the last page does not end the stream";
    return {};
}

std::uint32_t le32(const std::vector<std::uint8_t>& p, std::size_t at) {
    return std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 |
           std::uint32_t(p[at + 3]) << 24;
}

// The header packets after the first as stb_vorbis reads them: the packet that begins the second
// page (the comment header, index 0) and the one that follows it (the set-up header, index 1),
// each carried on over the following pages while their segments are full; nothing when there is
// none or it does not end. The pages are known to tile the bytes (checkOggPages).
std::optional<std::vector<std::uint8_t>> headerPacket(std::span<const std::uint8_t> bytes, int index) {
    std::vector<std::uint8_t> packet;
    int packetNo = 0;
    std::size_t pos = 0;
    for (int page = 0; pos < bytes.size(); ++page) {
        const std::size_t segments = bytes[pos + 26];
        std::size_t at = pos + 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) {
            const std::size_t lace = bytes[pos + 27 + i];
            if (page >= 1) {
                if (packetNo == index)
                    packet.insert(packet.end(), bytes.begin() + long(at), bytes.begin() + long(at + lace));
                if (lace < 255 && packetNo++ == index) return packet;
            }
            at += lace;
        }
        pos = at;
    }
    return std::nullopt;
}

// stb_vorbis trusts the lengths in the comment header (the second packet): a vendor or comment
// length past the packet's end makes it write before its buffer or free pointers it never set.
// Every length must fit in what is left of the packet.
std::string checkVorbisComments(std::span<const std::uint8_t> bytes) {
    const auto packet = headerPacket(bytes, 0);
    if (!packet) return "bad Ogg Vorbis: no whole comment header on the second page";
    const std::vector<std::uint8_t>& p = *packet;
    if (p.size() < 7 || p[0] != 3 || std::memcmp(&p[1], "vorbis", 6) != 0)
        return {}; // not a comment header: stb_vorbis rejects it by itself
    const std::string bad = "bad Ogg Vorbis: the comment header's lengths run past its end";
    std::size_t at = 7;
    auto length = [&](std::size_t unit) -> std::optional<std::size_t> {
        if (p.size() - at < 4) return std::nullopt;
        const std::size_t n = le32(p, at);
        at += 4;
        if (n > (p.size() - at) / unit) return std::nullopt;
        return n;
    };
    const auto vendor = length(1);
    if (!vendor) return bad;
    at += *vendor;
    const auto comments = length(4);
    if (!comments) return bad;
    for (std::size_t i = 0; i < *comments; ++i) {
        const auto n = length(1);
        if (!n) return bad;
        at += *n;
    }
    return {};
}

// All of stb_vorbis's memory for one stream comes from one block of this size: the set-up tables
// (about 180 KiB for the game's own streams, more for long blocks) and the scratch of decoding.
// A stream that asks for more is refused instead of allocated, and whatever a broken header
// leaves behind goes with the block.
constexpr std::size_t kDecoderBytes = std::size_t(2) << 20;
// The largest codebook (entries x dimensions) whose value table fits in that block.
constexpr std::size_t kMaxCodebookValues = kDecoderBytes / sizeof(float);

} // namespace

AudioDecodeResult decodeVorbis(std::span<const std::uint8_t> bytes, std::string_view name) {
    if (bytes.size() > std::size_t(INT_MAX)) return {nullptr, "unsupported Ogg Vorbis: file too large"};
    if (std::string problem = checkOggPages(bytes); !problem.empty()) return {nullptr, std::move(problem)};
    if (std::string problem = checkVorbisComments(bytes); !problem.empty())
        return {nullptr, std::move(problem)};
    if (const auto setup = headerPacket(bytes, 1)) {
        if (std::string problem = checkVorbisCodebooks(*setup, kMaxCodebookValues); !problem.empty())
            return {nullptr, std::move(problem)};
    }
    const std::unique_ptr<char[]> memory(new char[kDecoderBytes]); // left unwritten: stb_vorbis fills it
    const stb_vorbis_alloc block{memory.get(), int(kDecoderBytes)};
    int openError = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &openError, &block);
    if (!v && openError == VORBIS_outofmem)
        return {nullptr, "unsupported Ogg Vorbis: the stream needs more than " +
                             std::to_string(kDecoderBytes >> 20) + " MiB to decode"};
    if (!v)
        return {nullptr, "bad Ogg Vorbis: cannot open the stream (stb_vorbis error " +
                             std::to_string(openError) + ")"};
    struct Closer {
        stb_vorbis* v;
        ~Closer() { stb_vorbis_close(v); }
    } closer{v};

    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const int channels = info.channels;
    const int rate = int(info.sample_rate);
    if (channels <= 0) return {nullptr, "bad Ogg Vorbis: zero channels"};
    if (channels > 2)
        return {nullptr,
                "unsupported Ogg Vorbis: " + std::to_string(channels) + " channels (mono or stereo only)"};
    if (rate < kMinSourceRate || rate > kMaxSourceRate)
        return {nullptr, "unsupported Ogg Vorbis: sample rate " + std::to_string(rate) + " Hz"};

    // The declared length comes from the granule position of the last page; 0 when unknown.
    const std::size_t declared = stb_vorbis_stream_length_in_samples(v);
    const std::size_t maxFrames = std::size_t(kMaxClipSeconds) * std::size_t(rate);
    if (declared > maxFrames)
        return {nullptr, "unsupported Ogg Vorbis: longer than " + std::to_string(kMaxClipSeconds) + " s"};
    // stream_length seeks; go back to the start before decoding.
    if (!stb_vorbis_seek_start(v)) return {nullptr, "bad Ogg Vorbis: cannot seek to the start"};

    std::vector<float> samples;
    samples.reserve(declared * std::size_t(channels));
    float chunk[4096];
    for (;;) {
        const int got = stb_vorbis_get_samples_float_interleaved(v, channels, chunk, int(std::size(chunk)));
        if (got <= 0) break;
        samples.insert(samples.end(), chunk, chunk + std::size_t(got) * std::size_t(channels));
        if (samples.size() / std::size_t(channels) > maxFrames)
            return {nullptr, "unsupported Ogg Vorbis: longer than " + std::to_string(kMaxClipSeconds) + " s"};
    }
    const int decodeError = stb_vorbis_get_error(v);
    const std::size_t frames = samples.size() / std::size_t(channels);
    if (decodeError != VORBIS__no_error && decodeError != VORBIS_need_more_data)
        return {nullptr, "bad Ogg Vorbis: decode error " + std::to_string(decodeError) + " after " +
                             std::to_string(frames) + " frames"};
    if (frames == 0) return {nullptr, "bad Ogg Vorbis: no audio frames"};
    if (declared != 0 && frames < declared)
        return {nullptr, "truncated Ogg Vorbis: " + std::to_string(frames) + " of " +
                             std::to_string(declared) + " frames decoded"};
    return {AudioClip::fromPcm(std::string(name), samples.data(), frames, channels, rate), {}};
}

} // namespace platform
