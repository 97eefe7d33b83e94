// Pictures prepared on a thread of their own come out as the renderer would prepare them,
// leave their texture as it was, and are asked for once.
#include "platform/backend/sdl/picture_preparer.h"
#include "png_bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace platform;

namespace {

// A picture 8 x 4 with a soft edge: half its pixels translucent.
std::vector<std::uint8_t> softPicture() {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            px.insert(px.end(),
                      {std::uint8_t(30 * x), std::uint8_t(60 * y), 200, std::uint8_t(x < 4 ? 255 : 40)});
    return px;
}

// Waits until the preparer is idle, then takes what it has.
std::vector<sdl::PicturePreparer::Ready> settle(sdl::PicturePreparer& p) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (p.busy() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return p.takeReady();
}

TEST(PicturePreparer, PreparesAsTheRendererWouldAndLeavesTheTextureAsItWas) {
    const auto file = pngBytes(8, 4, softPicture().data());
    std::shared_ptr<const Texture> asked = Texture::fromPng("soft", file);
    const auto same = Texture::fromPng("soft", file);
    ASSERT_TRUE(asked && same);
    const gles::TextureLimits limits{.npot = false, .maxSize = 2048};
    const bool headerAlpha = asked->hasAlpha();

    sdl::PicturePreparer preparer;
    preparer.want(asked, limits, 1, true);
    preparer.want(asked, limits, 0, false); // asked before: no second job
    EXPECT_TRUE(preparer.asked(asked.get()));
    const auto ready = settle(preparer);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].texture, asked);
    EXPECT_TRUE(ready[0].translucent);
    EXPECT_FALSE(asked->decoded()) << "the texture keeps no pixels";
    EXPECT_EQ(asked->hasAlpha(), headerAlpha) << "what it learnt is the caller's to hand on";

    gles::PreparedTexture want;
    ASSERT_TRUE(gles::prepareTexture(*same, limits, want, 1, true));
    const gles::PreparedTexture& got = ready[0].prepared;
    EXPECT_EQ(got.firstLevel, want.firstLevel);
    ASSERT_EQ(got.levels.size(), want.levels.size());
    for (size_t i = 0; i < want.levels.size(); ++i) {
        EXPECT_EQ(got.levels[i].width, want.levels[i].width) << i;
        EXPECT_EQ(got.levels[i].height, want.levels[i].height) << i;
        EXPECT_EQ(got.levels[i].rgba, want.levels[i].rgba) << i;
    }
}

TEST(PicturePreparer, OnlyAPictureWithAFileIsPrepared) {
    auto file = pngBytes(8, 4, softPicture().data());
    std::shared_ptr<const Texture> fine = Texture::fromPng("fine", file);
    // A texture made in code has no file to decode: its pixels are at hand already.
    std::vector<std::uint8_t> px(4 * 4, 255);
    std::shared_ptr<const Texture> made = Texture::fromPixels("made", 2, 2, px);
    ASSERT_TRUE(fine && made);

    sdl::PicturePreparer preparer;
    preparer.want(made, {}, 0, true);
    EXPECT_TRUE(settle(preparer).empty());
    EXPECT_TRUE(made->decoded());
    preparer.want(nullptr, {}, 0, true); // nothing asked, nothing done
    EXPECT_FALSE(preparer.busy());
    preparer.want(fine, {}, 0, true);
    EXPECT_EQ(settle(preparer).size(), 1u);
}

} // namespace
