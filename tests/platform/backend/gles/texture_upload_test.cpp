#include "platform/backend/gles/texture_upload.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::gles::PreparedTexture;
using platform::gles::prepareTexture;
using platform::gles::TextureLimits;

namespace {

std::shared_ptr<Texture> solid(int w, int h, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), rgba.begin(), rgba.end());
    return Texture::fromPixels("solid", w, h, px);
}

TEST(TextureUpload, PremultipliedWithAFullMipChainWithinTheLimits) {
    struct Case {
        int w, h;
        TextureLimits limits;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {4, 2, {.npot = true, .maxSize = 2048}, {{4, 2}, {2, 1}, {1, 1}}},
        {5, 3, {.npot = true, .maxSize = 2048}, {{5, 3}, {2, 1}, {1, 1}}},
        {5, 3, {.npot = false, .maxSize = 2048}, {{8, 4}, {4, 2}, {2, 1}, {1, 1}}},
        {64, 16, {.npot = true, .maxSize = 16}, {{16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        PreparedTexture p;
        ASSERT_TRUE(prepareTexture(*solid(c.w, c.h, {200, 100, 50, 128}), c.limits, p));
        ASSERT_EQ(p.levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const auto& l = p.levels[i];
            EXPECT_EQ(std::make_pair(l.width, l.height), c.sizes[i]) << c.w << "x" << c.h << " level " << i;
            ASSERT_EQ(l.rgba.size(), size_t(l.width) * size_t(l.height) * 4);
            // A flat colour stays flat at every level, premultiplied: 200 * 128 / 255 = 100.
            EXPECT_EQ(l.rgba[0], 100);
            EXPECT_EQ(l.rgba[1], 50);
            EXPECT_EQ(l.rgba[2], 25);
            EXPECT_EQ(l.rgba[3], 128);
        }
    }
}

TEST(TextureUpload, BgraLevelsSwapRedAndBlueAndCanBeTurnedBack) {
    PreparedTexture p;
    ASSERT_TRUE(
        prepareTexture(*solid(4, 2, {200, 100, 50, 128}), {.npot = true, .maxSize = 2048, .bgra = true}, p));
    EXPECT_TRUE(p.bgra);
    for (const auto& l : p.levels) {
        EXPECT_EQ(l.rgba[0], 25) << "blue first";
        EXPECT_EQ(l.rgba[1], 50);
        EXPECT_EQ(l.rgba[2], 100);
        EXPECT_EQ(l.rgba[3], 128);
    }
    // Made ready for a GPU that takes BGRA, uploaded to one that does not.
    gles::useChannelOrder(p, false);
    EXPECT_FALSE(p.bgra);
    for (const auto& l : p.levels)
        EXPECT_EQ(std::vector<int>(l.rgba.begin(), l.rgba.begin() + 4), (std::vector<int>{100, 50, 25, 128}));
    gles::useChannelOrder(p, false);
    EXPECT_EQ(p.levels[0].rgba[0], 100) << "already in that order: left alone";
}

TEST(TextureUpload, LevelsAverageTheirBlocks) {
    // A 2 x 2 of black and white: the 1 x 1 level is their mean.
    const std::vector<std::uint8_t> px = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    PreparedTexture p;
    ASSERT_TRUE(prepareTexture(*Texture::fromPixels("checks", 2, 2, px), {}, p));
    ASSERT_EQ(p.levels.size(), 2u);
    EXPECT_EQ(p.levels[1].rgba[0], 128);
    EXPECT_EQ(p.levels[1].rgba[3], 255);
}

TEST(TextureUpload, LeftOutLevelsLeaveTheRestOfTheWholeChain) {
    // A picture with detail at every level: the levels kept are byte for byte the whole chain's.
    const int w = 16, h = 8;
    std::vector<std::uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = std::uint8_t(i * 37 % 251);
    const auto t = Texture::fromPixels("noise", w, h, px);
    PreparedTexture whole;
    ASSERT_TRUE(prepareTexture(*t, {}, whole));
    ASSERT_EQ(whole.levels.size(), 5u);
    for (int skip : {1, 2, 4, 9}) {
        PreparedTexture p;
        ASSERT_TRUE(prepareTexture(*t, {}, p, skip));
        const int first = std::min(skip, 4); // the 1 x 1 level always stays
        EXPECT_EQ(p.firstLevel, first) << "skip " << skip;
        ASSERT_EQ(p.levels.size(), whole.levels.size() - size_t(first)) << "skip " << skip;
        for (size_t i = 0; i < p.levels.size(); ++i) {
            const auto& a = p.levels[i];
            const auto& b = whole.levels[i + size_t(first)];
            EXPECT_EQ(std::make_pair(a.width, a.height), std::make_pair(b.width, b.height));
            EXPECT_EQ(a.rgba, b.rgba) << "skip " << skip << " level " << i;
        }
        // Without its coarser levels: the first level kept, alone, the same bytes.
        PreparedTexture one;
        ASSERT_TRUE(prepareTexture(*t, {}, one, skip, false));
        EXPECT_EQ(one.firstLevel, first) << "skip " << skip;
        ASSERT_EQ(one.levels.size(), 1u) << "skip " << skip;
        EXPECT_EQ(one.levels[0].rgba, whole.levels[size_t(first)].rgba) << "skip " << skip;
    }
}

TEST(TextureUpload, BoundsAreThoseOfTheFirstLevelKept) {
    // An 8 x 8 picture, empty but for a 4 x 2 block at (2, 4): its bounds at full size, and at
    // half size (where the block covers 2 x 1 texels) when the first level is left out.
    const int w = 8, h = 8;
    std::vector<std::uint8_t> px(size_t(w) * h * 4, 0);
    for (int y = 4; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            for (int c = 0; c < 4; ++c)
                px[(size_t(y) * w + size_t(x)) * 4 + size_t(c)] = 255;
    const auto t = Texture::fromPixels("block", w, h, px);
    struct Case {
        int skip;
        int width, x0, x1, y0, y1;
    } cases[] = {{0, 8, 2, 6, 4, 6}, {1, 4, 1, 3, 2, 3}};
    for (const auto& c : cases) {
        PreparedTexture p;
        ASSERT_TRUE(prepareTexture(*t, {}, p, c.skip));
        const auto& b = p.bounds;
        EXPECT_EQ(std::make_pair(b.width, b.height), std::make_pair(c.width, c.width)) << "skip " << c.skip;
        EXPECT_EQ(std::make_pair(b.x0, b.x1), std::make_pair(c.x0, c.x1)) << "skip " << c.skip;
        EXPECT_EQ(std::make_pair(b.y0, b.y1), std::make_pair(c.y0, c.y1)) << "skip " << c.skip;
    }
    // A picture that cannot be prepared has no bounds left over from an earlier one.
    PreparedTexture p;
    ASSERT_TRUE(prepareTexture(*t, {}, p));
    EXPECT_FALSE(gles::preparePixels({1, 2, 3}, 8, 8, {}, p));
    EXPECT_EQ(p.bounds.width, 0);
}

} // namespace
