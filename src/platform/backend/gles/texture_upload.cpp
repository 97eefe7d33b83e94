/*
 * Turns a picture's straight RGBA8 pixels into mip levels ready for upload. prepareTexture fetches
 * a texture's pixels and hands them to preparePixels, which premultiplies them, resizes them to
 * the level 0 size, halves down to the first level kept and then, if asked, completes the chain.
 * levelZeroSize and levelSize work out the same sizes without touching pixels, so their halving
 * must stay in step with halve. The remaining functions alter a PreparedTexture already made, and
 * keep firstLevel, bounds and bgra in agreement with the levels it holds.
 */
#include "platform/backend/gles/texture_upload.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::gles {

namespace {

// Smallest power of two not below n: 600 gives 1024, 512 stays 512, and anything up to 1 gives 1.
int nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// Bilinear resize of RGBA8 pixels.
std::vector<std::uint8_t> resize(const std::vector<std::uint8_t>& src, int w, int h, int nw, int nh) {
    std::vector<std::uint8_t> out(size_t(nw) * size_t(nh) * 4);
    for (int y = 0; y < nh; ++y) {
        // Samples at pixel centres. Going from 2 rows to 4, output row 1 reads source position 1.5
        // * 2 / 4 - 0.5 = 0.25, a quarter of the way from row 0 to row 1. Row 0 would land at
        // -0.25, hence the clamp to 0.
        const float fy = std::max(0.0f, (float(y) + 0.5f) * float(h) / float(nh) - 0.5f);
        const int y0 = std::min(int(fy), h - 1), y1 = std::min(y0 + 1, h - 1);
        const float ty = fy - float(y0);
        for (int x = 0; x < nw; ++x) {
            const float fx = std::max(0.0f, (float(x) + 0.5f) * float(w) / float(nw) - 0.5f);
            const int x0 = std::min(int(fx), w - 1), x1 = std::min(x0 + 1, w - 1);
            const float tx = fx - float(x0);
            for (size_t c = 0; c < 4; ++c) {
                auto at = [&](int xx, int yy) {
                    return float(src[(size_t(yy) * size_t(w) + size_t(xx)) * 4 + c]);
                };
                const float top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx;
                const float bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
                out[(size_t(y) * size_t(nw) + size_t(x)) * 4 + c] =
                    std::uint8_t(std::lround(top * (1 - ty) + bottom * ty));
            }
        }
    }
    return out;
}

// Each 2 x 2 block averaged; the last row or column of an odd size joins the block before it.
void halve(const PreparedTexture::Level& src, PreparedTexture::Level& dst) {
    const int w = src.width, h = src.height;
    dst.width = std::max(1, w / 2);
    dst.height = std::max(1, h / 2);
    dst.rgba.resize(size_t(dst.width) * size_t(dst.height) * 4);
    const std::uint8_t* s = src.rgba.data();
    for (int y = 0; y < dst.height; ++y) {
        // The clamp matters where a side is 1: both indices become 0, so the single row counts
        // twice and the sum still has four terms.
        const size_t r0 = size_t(std::min(2 * y, h - 1)) * size_t(w),
                     r1 = size_t(std::min(2 * y + 1, h - 1)) * size_t(w);
        std::uint8_t* d = &dst.rgba[size_t(y) * size_t(dst.width) * 4];
        for (int x = 0; x < dst.width; ++x) {
            const size_t c0 = size_t(std::min(2 * x, w - 1)), c1 = size_t(std::min(2 * x + 1, w - 1));
            // Adding 2 before dividing by 4 rounds to nearest; four values of 255 give 1022 / 4 =
            // 255, so the byte cannot overflow.
            for (size_t c = 0; c < 4; ++c)
                d[size_t(x) * 4 + c] = std::uint8_t((unsigned(s[(r0 + c0) * 4 + c]) + s[(r0 + c1) * 4 + c] +
                                                     s[(r1 + c0) * 4 + c] + s[(r1 + c1) * 4 + c] + 2) /
                                                    4);
        }
    }
}

} // namespace

// Rounding up to powers of two comes before the size limit: without npot and with maxSize 2048,
// 3000 x 1000 becomes 4096 x 1024, then 2048 x 512.
void levelZeroSize(int width, int height, const TextureLimits& limits, int& nw, int& nh) {
    nw = limits.npot ? width : nextPowerOfTwo(width);
    nh = limits.npot ? height : nextPowerOfTwo(height);
    // Sides never drop below 1, so a limit of 0 or less would keep the loop running for ever.
    const int maxSize = std::max(1, limits.maxSize);
    while (nw > maxSize || nh > maxSize) { // keep the aspect, halve until it fits
        nw = std::max(1, nw / 2);
        nh = std::max(1, nh / 2);
    }
}

void levelSize(int width, int height, int level, const TextureLimits& limits, int& nw, int& nh) {
    levelZeroSize(width, height, limits, nw, nh);
    for (int k = 0; k < level && (nw > 1 || nh > 1); ++k) {
        nw = std::max(1, nw / 2);
        nh = std::max(1, nh / 2);
    }
}

bool prepareTexture(const Texture& t, const TextureLimits& limits, PreparedTexture& out, int skipLevels,
                    bool coarserLevels) {
    out.levels.clear();
    out.firstLevel = 0;
    std::vector<std::uint8_t> rgba;
    if (!t.copyPixels(rgba)) return false;
    return preparePixels(std::move(rgba), t.width, t.height, limits, out, skipLevels, coarserLevels);
}

bool preparePixels(std::vector<std::uint8_t> rgba, int width, int height, const TextureLimits& limits,
                   PreparedTexture& out, int skipLevels, bool coarserLevels) {
    out.levels.clear();
    out.firstLevel = 0;
    out.bounds = {};
    out.bgra = false;
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
    PreparedTexture::Level base;
    base.rgba = std::move(rgba);
    base.width = width;
    base.height = height;
    // Premultiplied, and in the GPU's channel order in the same pass: every later step treats
    // the colour channels alike.
    out.bgra = limits.bgra;
    // Must precede the resize and the halving: averaging straight colours would let the unseen
    // colour of transparent pixels bleed into their neighbours.
    premultiplyPixels(base.rgba.data(), base.rgba.size() / 4, out.bgra);
    int nw = 0, nh = 0;
    levelZeroSize(base.width, base.height, limits, nw, nh);
    if (nw != base.width || nh != base.height) {
        base.rgba = resize(base.rgba, base.width, base.height, nw, nh);
        base.width = nw;
        base.height = nh;
    }
    // Halve down to the first level kept, holding only the level in hand, then keep the rest.
    PreparedTexture::Level next;
    // firstLevel counts the halvings really done: a 4 x 4 picture with skipLevels 5 stops at 1 x 1
    // with firstLevel 2.
    while (out.firstLevel < skipLevels && (base.width > 1 || base.height > 1)) {
        halve(base, next);
        std::swap(base, next);
        ++out.firstLevel;
    }
    // Swapping with an empty vector frees the memory, where clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(next.rgba);
    // Has to be read before base is moved into the list.
    out.bounds = pictureBounds(base.width, base.height, base.rgba.data());
    out.levels.push_back(std::move(base));
    if (coarserLevels) completeMipChain(out);
    return true;
}

// Only ever moves towards coarser levels. A lone 1024 x 512 level 0 asked to start at level 2 is
// halved twice, to 256 x 128.
void startAtLevel(PreparedTexture& p, int level) {
    if (p.levels.empty() || p.firstLevel >= level) return;
    while (p.firstLevel < level && (p.levels.front().width > 1 || p.levels.front().height > 1)) {
        if (p.levels.size() > 1) {
            p.levels.erase(p.levels.begin());
        } else {
            PreparedTexture::Level smaller;
            halve(p.levels.front(), smaller);
            p.levels.front() = std::move(smaller);
        }
        ++p.firstLevel;
    }
    // The bounds describe levels[0], which has just changed.
    const auto& first = p.levels.front();
    p.bounds = pictureBounds(first.width, first.height, first.rgba.data());
}

void completeMipChain(PreparedTexture& p) {
    while (!p.levels.empty() && (p.levels.back().width > 1 || p.levels.back().height > 1)) {
        PreparedTexture::Level smaller;
        halve(p.levels.back(), smaller);
        p.levels.push_back(std::move(smaller));
    }
}

void premultiplyPixels(std::uint8_t* px, size_t pixels, bool bgra) {
    const size_t red = bgra ? 2 : 0, blue = bgra ? 0 : 2;
    for (size_t i = 0; i < pixels * 4; i += 4) {
        const unsigned a = px[i + 3];
        // All three are read before any is written, since in BGRA order red lands on blue's byte.
        const std::uint8_t r = px[i], g = px[i + 1], b = px[i + 2];
        px[i + red] = std::uint8_t((r * a + 127) / 255);
        px[i + 1] = std::uint8_t((g * a + 127) / 255);
        px[i + blue] = std::uint8_t((b * a + 127) / 255);
    }
}

void useChannelOrder(PreparedTexture& p, bool bgra) {
    // Swapping red and blue is its own inverse, so one loop serves both directions, and a repeated
    // call must do nothing.
    if (p.bgra == bgra) return;
    for (auto& l : p.levels)
        for (size_t i = 0; i + 3 < l.rgba.size(); i += 4)
            std::swap(l.rgba[i], l.rgba[i + 2]);
    p.bgra = bgra;
}

} // namespace platform::gles
