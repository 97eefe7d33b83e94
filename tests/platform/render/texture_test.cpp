/*
 * Checks how PNG files become textures: which are refused on loading, what is logged, and when
 * pixels are decoded. Loading looks at the path, the header and the chunk checksums; decoding
 * waits until pixels are wanted and can be repeated after a release. The fixture gives the tests a
 * temporary asset folder and a world whose log is captured, so they can count lines. Helpers write
 * real pictures, then damage or rebuild them byte by byte with correct checksums, so that a
 * refusal can be tied to one cause.
 */
#include "platform/render/texture.h"
#include "platform/world.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct TextureFolder : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("trainspin-tex-" + std::to_string(::getpid()));
    World world;
    void SetUp() override {
        // A folder left behind by an earlier process with the same id would otherwise mix its
        // files into this test.
        fs::remove_all(root);
        fs::create_directories(root / "Textures");
        world.assets().setRoot(root);
        world.log().capture(true);
        world.log().setEcho(nullptr);
    }
    void TearDown() override { fs::remove_all(root); }
    // A 2x2 picture: top row red, green; bottom row blue, half-transparent white.
    void writePng(const std::string& name) {
        const std::uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on. The
        // last argument is the row stride: 2 pixels of 4 bytes.
        ASSERT_TRUE(stbi_write_png((root / "Textures" / (name + ".png")).c_str(), 2, 2, 4, px, 8));
    }
    void writeBytes(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // can be loaded right after.
        std::ofstream(root / "Textures" / (name + ".png"), std::ios::binary) << bytes;
    }
    std::string readBytes(const std::string& name) {
        std::ifstream in(root / "Textures" / (name + ".png"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// The CRC-32 that PNG chunks carry, worked out one bit at a time. It is written apart from the
// loader's own checksum, so the two check each other.
std::uint32_t crc32(const std::string& s) {
    std::uint32_t c = 0xFFFFFFFFu;
    // The bytes must be unsigned: a negative char would be sign-extended by the XOR and disturb
    // the upper bits of c.
    for (unsigned char ch : s) {
        c ^= ch;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// Overwrites a byte inside the first IDAT chunk; with `fixCrc` the chunk's checksum is made
// right again, so only the compressed data is broken.
std::string breakImageData(std::string png, bool fixCrc) {
    const size_t idat = png.find("IDAT");
    // A chunk is length, type, data, checksum, so the length sits in the four bytes before the
    // type, highest byte first: 00 00 00 14 means 20. The casts stop bytes above 0x7F from being
    // sign-extended.
    const auto len = size_t(std::uint8_t(png[idat - 4])) << 24 | size_t(std::uint8_t(png[idat - 3])) << 16 |
                     size_t(std::uint8_t(png[idat - 2])) << 8 | size_t(std::uint8_t(png[idat - 1]));
    png[idat + 4 + len / 2] ^= 0x5A;
    png[idat + 4] = char(0xFF); // no valid zlib header
    if (fixCrc) {
        // Taken after the damage, over the type and the data but not the length, hence 4 + len
        // bytes starting at the type.
        const std::uint32_t crc = crc32(png.substr(idat, 4 + len));
        for (int i = 0; i < 4; ++i)
            png[idat + 4 + len + size_t(i)] = char(crc >> (24 - 8 * i));
    }
    return png;
}

TEST_F(TextureFolder, LoadsByPathKeepsItsNameAndStoresRowsBottomFirst) {
    writePng("asema_red");
    auto t = loadTexture(world, "Textures/asema_red");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "asema_red");
    EXPECT_EQ(t->path, "Textures/asema_red");
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(t->height, 2);
    EXPECT_TRUE(t->hasAlpha());
    // Row 0 is the bottom row of the picture: blue, then half-transparent white.
    EXPECT_EQ(t->pixels()[2], 255);
    // Pixels are four bytes each in RGBA order: index 0 is the red of the blue pixel, 7 the alpha
    // of its neighbour, and 8 starts the upper row.
    EXPECT_EQ(t->pixels()[0], 0);
    EXPECT_EQ(t->pixels()[7], 128);
    EXPECT_EQ(t->pixels()[8], 255); // top-left: red
    EXPECT_EQ(loadTexture(world, "Textures/asema_red"), t) << "cached per world";

    // The cache belongs to the world, so the same file gives a second object here.
    World other;
    other.assets().setRoot(root);
    auto t2 = loadTexture(other, "Textures/asema_red");
    ASSERT_NE(t2, nullptr);
    EXPECT_NE(t2, t) << "another world loads its own";
}

TEST_F(TextureFolder, AbsentIsSilentCorruptIsLoggedOnce) {
    EXPECT_EQ(loadTexture(world, "Textures/text_xxx_drumvalk"), nullptr);
    EXPECT_TRUE(world.log().lines().empty());

    const std::string png = "\x89PNG\r\n\x1a\n";
    // These files exist, unlike the one above, so their failure is reported. The explicit lengths
    // 16 and 21 are needed because the literals contain zero bytes, at which a plain conversion to
    // a string would stop. "truncated" announces 13 header bytes and has 8; "huge" declares
    // 0x7fffffff for both sides.
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"empty", ""},
             {"garbage", "not a picture at all"},
             {"truncated", png + std::string("\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 16)},
             {"huge", png + std::string("\0\0\0\rIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff\x08\x06\0\0\0", 21)},
         }) {
        writeBytes(name, bytes);
        world.log().clear();
        EXPECT_EQ(loadTexture(world, "Textures/" + name), nullptr) << name;
        // The second try fails as well but adds no line, which the count below confirms.
        EXPECT_EQ(loadTexture(world, "Textures/" + name), nullptr) << name;
        EXPECT_EQ(world.log().lines().size(), 1u) << name;
    }
}

// A whole PNG whose header declares another size (checksum made right): the size is refused
// from the header, before any pixel is decoded.
std::string withDeclaredSize(std::string png, std::uint32_t w, std::uint32_t h) {
    const size_t ihdr = png.find("IHDR");
    for (int i = 0; i < 4; ++i) {
        // Width and height follow the type as big-endian numbers: 4097 is stored as 00 00 10 01.
        png[ihdr + 4 + size_t(i)] = char(w >> (24 - 8 * i));
        png[ihdr + 8 + size_t(i)] = char(h >> (24 - 8 * i));
    }
    // The header has 13 data bytes, so the checksum covers 17 with the type and is stored at ihdr
    // + 17.
    const std::uint32_t crc = crc32(png.substr(ihdr, 4 + 13));
    for (int i = 0; i < 4; ++i)
        png[ihdr + 17 + size_t(i)] = char(crc >> (24 - 8 * i));
    return png;
}

TEST_F(TextureFolder, PicturesLargerThanTheCapAreRefusedWithOneLogLine) {
    writePng("small");
    const std::string png = readBytes("small");
    struct Case {
        std::uint32_t w, h;
        bool loads;
    };
    // The limit includes 4096 and applies to either side: 4097x16 is refused although it has far
    // fewer pixels than 4096x4096. The accepted case still carries the data of a 2x2 picture,
    // which passes because loading does not decode it.
    for (const Case& c :
         {Case{4096, 4096, true}, Case{4097, 16, false}, Case{16, 4097, false}, Case{16384, 16384, false}}) {
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        const std::string name = "picture" + size;
        writeBytes(name, withDeclaredSize(png, c.w, c.h));
        world.log().clear();
        auto t = loadTexture(world, "Textures/" + name);
        EXPECT_EQ(t != nullptr, c.loads) << name;
        if (c.loads) {
            EXPECT_EQ(t->width, int(c.w));
            EXPECT_TRUE(world.log().lines().empty());
            // An accepted picture logs nothing, so the checks of the log line below do not apply
            // to it.
            continue;
        }
        ASSERT_EQ(world.log().lines().size(), 1u) << name;
        EXPECT_NE(world.log().lines()[0].find(size + " pixels, larger than 4096x4096"), std::string::npos)
            << world.log().lines()[0];
    }
}

TEST_F(TextureFolder, DecodedOnFirstUseAndAgainAfterRelease) {
    writePng("asema_red");
    auto t = loadTexture(world, "Textures/asema_red");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->decoded()) << "loading only checks the file";
    EXPECT_EQ(t->width, 2);
    t->prefetchPixels();
    EXPECT_TRUE(t->decoded());
    // Has to be a copy, since the release on the next line drops the texture's own pixels.
    const auto first = t->pixels();
    t->releasePixels();
    EXPECT_FALSE(t->decoded());
    EXPECT_EQ(t->pixels(), first);
    std::vector<std::uint8_t> copy;
    // Released again so that copyPixels() must decode for itself; otherwise it could simply copy
    // what pixels() had left there.
    t->releasePixels();
    EXPECT_TRUE(t->copyPixels(copy));
    EXPECT_EQ(copy, first);
    EXPECT_FALSE(t->decoded()) << "a copy keeps nothing";

    // A texture made from memory has no file to decode again, so releasing it must keep the pixels
    // or they would be lost.
    auto made = Texture::fromPixels("x", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    made->releasePixels();
    EXPECT_EQ(made->pixels().size(), 4u) << "nothing to decode from: kept";
}

// Until the pixels have been seen, an alpha channel in the header counts as alpha. Decoding
// settles it by the values: "solid" has the channel but holds 255 throughout, so its answer turns
// from true to false.
TEST_F(TextureFolder, AlphaFromTheHeaderUntilDecoded) {
    const std::uint8_t rgb[] = {10, 20, 30, 40, 50, 60};
    ASSERT_TRUE(stbi_write_png((root / "Textures" / "rgb.png").c_str(), 2, 1, 3, rgb, 6));
    const std::uint8_t solid[] = {10, 20, 30, 255, 40, 50, 60, 255};
    ASSERT_TRUE(stbi_write_png((root / "Textures" / "solid.png").c_str(), 2, 1, 4, solid, 8));
    writePng("translucent");
    struct Case {
        const char* name;
        bool before, after;
    } cases[] = {{"rgb", false, false}, {"solid", true, false}, {"translucent", true, true}};
    for (const auto& c : cases) {
        auto t = loadTexture(world, std::string("Textures/") + c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->hasAlpha(), c.before) << c.name;
        EXPECT_FALSE(t->decoded()) << c.name;
        std::vector<std::uint8_t> px;
        // copyPixels() keeps no pixels in the texture, yet what it learned about alpha stays.
        ASSERT_TRUE(t->copyPixels(px)) << c.name;
        EXPECT_EQ(t->hasAlpha(), c.after) << c.name;
    }
}

TEST_F(TextureFolder, BrokenImageDataWithIntactChunksFailsWhenFirstUsed) {
    writePng("good");
    writeBytes("badcrc", breakImageData(readBytes("good"), false));
    writeBytes("badzlib", breakImageData(readBytes("good"), true));
    // pixels() and copyPixels() are given no world, yet their message is expected in this world's
    // log. The scope has to last until those calls are done.
    World::Current scope(world);

    EXPECT_EQ(loadTexture(world, "Textures/badcrc"), nullptr) << "a damaged chunk is caught at once";
    EXPECT_EQ(world.log().lines().size(), 1u);

    world.log().clear();
    auto t = loadTexture(world, "Textures/badzlib");
    ASSERT_NE(t, nullptr) << "its chunks are whole";
    // Decoding ahead fails quietly; the message is held back until something really asks for the
    // pixels.
    t->prefetchPixels();
    EXPECT_FALSE(t->decoded());
    EXPECT_TRUE(world.log().lines().empty()) << "decoding ahead reports nothing";
    EXPECT_TRUE(t->pixels().empty());
    // Starts with one byte so that the empty result shows a failed copy clears the caller's
    // buffer.
    std::vector<std::uint8_t> px{1};
    EXPECT_FALSE(t->copyPixels(px));
    EXPECT_TRUE(px.empty());
    // The header has an alpha channel, but after the failed decode the answer is false. Three uses
    // have failed by now, and the log still gets one line.
    EXPECT_FALSE(t->hasAlpha());
    EXPECT_EQ(world.log().lines().size(), 1u) << "one line, when first used";
}

TEST_F(TextureFolder, PathsOutsideTheAssetsNeverLoad) {
    writePng("asema_red");
    std::ofstream(root.parent_path() / "outside.png") << "x";
    // The second and third paths would lead to the existing picture if joined to the root or
    // normalised, so it is their form that is refused.
    for (const char* p : {"../outside", "/Textures/asema_red", "Textures/../Textures/asema_red", ""})
        EXPECT_EQ(loadTexture(world, p), nullptr) << p;
}

// A PNG put together chunk by chunk, each with its checksum: the header of a 1x1 picture, one
// data chunk of `size` bytes (not image data: only the structure is checked on loading), the end.
std::string chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, so an empty chunk such as IEND still takes 12 bytes.
    std::string c;
    for (int i = 0; i < 4; ++i)
        c += char(data.size() >> (24 - 8 * i));
    c += type + data;
    const std::uint32_t crc = crc32(type + data);
    for (int i = 0; i < 4; ++i)
        c += char(crc >> (24 - 8 * i));
    return c;
}

std::string pngWithData(size_t size) {
    std::string data(size, '\0');
    // The pattern 11, 48, 85 and so on runs through 256 different values before repeating, so the
    // checksum works on varied bytes and not on a run of zeros.
    for (size_t i = 0; i < size; ++i)
        data[i] = char((i * 37 + 11) & 0xFF);
    return std::string("\x89PNG\r\n\x1a\n") +
           chunk("IHDR", std::string("\0\0\0\1\0\0\0\1\x08\x06\0\0\0", 13)) + chunk("IDAT", data) +
           chunk("IEND", "");
}

bool looksWhole(const std::string& png) {
    // The view points into the string and is used during this call, so nothing has to be copied.
    return Texture::pngLooksWhole({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
}

// The checksum goes eight bytes a step and the rest one at a time: chunks of lengths around
// those steps pass whole, and one flipped bit anywhere in a chunk's type, data or checksum fails.
TEST(Texture, AChunkWithOneFlippedBitIsRefused) {
    // 8 + 25 + 8 is 41. The header chunk takes 25 bytes: 4 length, 4 type, 13 data, 4 checksum.
    constexpr size_t kData = 8 + 25 + 8; // signature, header chunk, the data chunk's length and type
    for (size_t size : {0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 4099}) {
        const std::string png = pngWithData(size);
        EXPECT_TRUE(looksWhole(png)) << size << " bytes of data";
        // Starts at the type, four bytes before the data, and ends with the last checksum byte.
        // The length field is left alone, as the checksum does not cover it.
        for (size_t at = kData - 4; at < kData + size + 4; ++at) {
            // For 4099 bytes this skips offsets 106 to 4075, which would repeat the same inner
            // steps thousands of times; the short sizes are tested in full.
            if (size > 64 && at > kData + 64 && at < kData + size - 64) continue; // the middle of a long one
            for (int bit : {0, 7}) {
                std::string broken = png;
                broken[at] = char(broken[at] ^ (1 << bit));
                EXPECT_FALSE(looksWhole(broken)) << size << " bytes of data, byte " << at << " bit " << bit;
            }
        }
    }
}

TEST_F(TextureFolder, AChecksumThatDoesNotMatchIsLoggedAsUnreadable) {
    std::string png = pngWithData(4099);
    writeBytes("whole", png);
    // Offset 2041, data byte 2000, lies in the stretch that the test above skips.
    png[8 + 25 + 8 + 2000] ^= 0x10;
    writeBytes("flipped", png);
    EXPECT_NE(loadTexture(world, "Textures/whole"), nullptr);
    EXPECT_EQ(loadTexture(world, "Textures/flipped"), nullptr);
    EXPECT_EQ(world.log().lines(), std::vector<std::string>{"texture Textures/flipped: not a readable PNG"});
}

TEST(Texture, FromPixelsChecksTheSize) {
    // 2x2 needs 16 bytes, so 15 are refused. An empty picture is refused too, although its empty
    // data would fit.
    EXPECT_EQ(Texture::fromPixels("x", 2, 2, std::vector<std::uint8_t>(15)), nullptr);
    EXPECT_EQ(Texture::fromPixels("x", 0, 0, {}), nullptr);
    auto t = Texture::fromPixels("x", 2, 1, std::vector<std::uint8_t>{0, 0, 0, 255, 0, 0, 0, 255});
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->hasAlpha());
}

} // namespace
