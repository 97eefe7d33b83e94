#include "platform/render/picture_decode.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(TRAINSPIN_HAVE_SPNG)
#include <spng.h>
#endif

namespace platform {

namespace {

bool looksLikePng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, bytes.begin());
}

} // namespace

bool builtWithSpng() {
#if defined(TRAINSPIN_HAVE_SPNG)
    return true;
#else
    return false;
#endif
}

bool decodeWithStb(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, int& w, int& h,
                   int maxSide) {
    out.clear();
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return false;
    int channels = 0;
    // Absurd declared sizes are refused before any allocation.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > maxSide || h > maxSide)
        return false;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) return false;
    out.resize(size_t(w) * size_t(h) * 4);
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y) // the file's top row becomes our last row
        std::memcpy(out.data() + size_t(h - 1 - y) * row, data + size_t(y) * row, row);
    stbi_image_free(data);
    return true;
}

#if defined(TRAINSPIN_HAVE_SPNG)
namespace {

struct SpngFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Spng = std::unique_ptr<spng_ctx, SpngFree>;

// A decoder over `bytes` with its header read, set to decode RGBA8 rows in file order; null when
// the header is not one or a side passes `maxSide`. Checksums are not checked, as stb_image does
// not check them: a texture's file had every chunk's checked when it loaded (Texture::fromPng),
// and the data's own is a tenth of the decoding time.
Spng openRows(std::span<const std::uint8_t> bytes, int maxSide, spng_ihdr& ihdr) {
    Spng ctx(spng_ctx_new(0));
    size_t size = 0;
    if (!ctx || spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE) ||
        spng_set_image_limits(ctx.get(), std::uint32_t(maxSide), std::uint32_t(maxSide)) ||
        spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) || spng_get_ihdr(ctx.get(), &ihdr) ||
        ihdr.width < 1 || ihdr.height < 1 || spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) ||
        size != size_t(ihdr.width) * ihdr.height * 4)
        return nullptr;
    // With the transparency chunk applied, as stb_image does, and colours as they are stored
    // (no gamma), as stb_image reads them.
    if (spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE))
        return nullptr;
    return ctx;
}

} // namespace
#endif

bool decodePngWithSpng(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, int& w, int& h,
                       int maxSide) {
    out.clear();
#if defined(TRAINSPIN_HAVE_SPNG)
    spng_ihdr ihdr{};
    Spng ctx = openRows(bytes, maxSide, ihdr);
    if (!ctx) return false;
    out.resize(size_t(ihdr.width) * ihdr.height * 4);
    // Each row into its place the other way up (an interlaced file's passes too): no pass
    // afterwards to turn the picture over.
    const size_t row = size_t(ihdr.width) * 4;
    int err = 0;
    for (spng_row_info info{}; !err;) {
        if ((err = spng_get_row_info(ctx.get(), &info))) break;
        err = spng_decode_row(ctx.get(), out.data() + size_t(ihdr.height - 1 - info.row_num) * row, row);
    }
    if (err != SPNG_EOI) {
        std::vector<std::uint8_t>().swap(out);
        return false;
    }
    w = int(ihdr.width);
    h = int(ihdr.height);
    return true;
#else
    (void)bytes, (void)w, (void)h, (void)maxSide;
    return false;
#endif
}

bool decodePngRows(std::span<const std::uint8_t> bytes, int maxSide, int& w, int& h,
                   const std::function<bool(int fileRow, std::uint8_t* rgba)>& row) {
#if defined(TRAINSPIN_HAVE_SPNG)
    spng_ihdr ihdr{};
    Spng ctx = openRows(bytes, maxSide, ihdr);
    if (!ctx || ihdr.interlace_method != SPNG_INTERLACE_NONE) return false;
    w = int(ihdr.width);
    h = int(ihdr.height);
    std::vector<std::uint8_t> buffer(size_t(ihdr.width) * 4);
    int err = 0;
    for (spng_row_info info{}; !err;) {
        if ((err = spng_get_row_info(ctx.get(), &info))) break;
        if ((err = spng_decode_row(ctx.get(), buffer.data(), buffer.size())) && err != SPNG_EOI) break;
        if (!row(int(info.row_num), buffer.data())) return false;
    }
    return err == SPNG_EOI;
#else
    (void)bytes, (void)maxSide, (void)w, (void)h, (void)row;
    return false;
#endif
}

bool decodePicture(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out, int& w, int& h,
                   int maxSide) {
    if (builtWithSpng() && looksLikePng(bytes) && decodePngWithSpng(bytes, out, w, h, maxSide)) return true;
    return decodeWithStb(bytes, out, w, h, maxSide);
}

} // namespace platform
