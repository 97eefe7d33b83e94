#include "platform/render/picture_decode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every kind of PNG the two decoders must read alike (data/make_png_fixtures.sh), and the
// game's own pictures where they are built.
std::vector<fs::path> pictures() {
    std::vector<fs::path> out;
    for (const auto& e :
         fs::directory_iterator(fs::path(TRAINSPIN_SOURCE_DIR) / "tests/platform/render/data"))
        if (e.path().extension() == ".png") out.push_back(e.path());
    if (const char* assets = std::getenv("TRAINSPIN_ASSETS");
        assets && fs::is_directory(fs::path(assets) / "Textures"))
        for (const auto& e : fs::directory_iterator(fs::path(assets) / "Textures"))
            if (e.path().extension() == ".png") out.push_back(e.path());
    return out;
}

} // namespace

// The window's pictures come from libspng and the browser's from stb_image: the same file must
// give the same pixels, the same way up, through either.
TEST(PictureDecode, BothDecodersGiveTheSamePixels) {
    if (!builtWithSpng()) GTEST_SKIP() << "built without libspng";
    const auto files = pictures();
    ASSERT_GE(files.size(), 9u);
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        const auto bytes = readFile(f);
        std::vector<std::uint8_t> a, b;
        int aw = 0, ah = 0, bw = 0, bh = 0;
        ASSERT_TRUE(decodeWithStb(bytes, a, aw, ah, 4096));
        ASSERT_TRUE(decodePngWithSpng(bytes, b, bw, bh, 4096));
        EXPECT_EQ(aw, bw);
        EXPECT_EQ(ah, bh);
        ASSERT_EQ(a.size(), size_t(aw) * size_t(ah) * 4);
        EXPECT_TRUE(a == b);

        // Row by row, top first, where the file is not interlaced.
        std::vector<std::uint8_t> rows(a.size());
        int rw = 0, rh = 0, next = 0;
        const bool streamed = decodePngRows(bytes, 4096, rw, rh, [&](int r, std::uint8_t* px) {
            EXPECT_EQ(r, next++);
            std::memcpy(&rows[size_t(ah - 1 - r) * size_t(aw) * 4], px, size_t(aw) * 4);
            return true;
        });
        const bool interlaced = bytes[28] != 0; // the header's last field
        EXPECT_EQ(streamed, !interlaced);
        if (streamed) {
            EXPECT_EQ(next, ah);
            EXPECT_TRUE(rows == a);
        }
    }
}

// A fixture with a known pixel: the gradient runs from transparent red on the left to opaque
// blue on the right, and the circle's yellow is in the upper half, which is stored last.
TEST(PictureDecode, RowsComeBottomFirst) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(decodePicture(
        readFile(fs::path(TRAINSPIN_SOURCE_DIR) / "tests/platform/render/data/rgba.png"), px, w, h, 4096));
    ASSERT_EQ(w, 37);
    ASSERT_EQ(h, 23);
    auto at = [&](int x, int y) { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; };
    EXPECT_LT(at(0, 0)[3], 20) << "left edge: nearly transparent";
    EXPECT_GT(at(36, 0)[2], 200) << "right edge: blue";
    EXPECT_GT(at(12, 11)[0], 150) << "the circle's centre: yellow over the gradient";
    EXPECT_GT(at(12, 11)[1], 150);
}

// Sides past the cap, and bytes that are no picture, give nothing through every way in, and
// nothing is left in the buffer.
TEST(PictureDecode, RefusesWhatItCannotOrMayNotRead) {
    const auto rgba = readFile(fs::path(TRAINSPIN_SOURCE_DIR) / "tests/platform/render/data/rgba.png");
    std::vector<std::uint8_t> truncated(rgba.begin(), rgba.begin() + long(rgba.size() / 2));
    const std::vector<std::uint8_t> noise = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};
    struct Case {
        const char* what;
        const std::vector<std::uint8_t>* bytes;
        int maxSide;
    } cases[] = {{"wider than the cap", &rgba, 36},
                 {"cut in half", &truncated, 4096},
                 {"a signature alone", &noise, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto decode : {decodePicture, decodeWithStb, decodePngWithSpng}) {
            std::vector<std::uint8_t> out(16, 7);
            int w = 0, h = 0;
            EXPECT_FALSE(decode(*c.bytes, out, w, h, c.maxSide));
            EXPECT_TRUE(out.empty());
        }
    }
}
