#include "platform/render/texture.h"
#include "platform/world.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct TextureFolder : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("trainspin-tex-" + std::to_string(::getpid()));
    World world;
    void SetUp() override {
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
        ASSERT_TRUE(stbi_write_png((root / "Textures" / (name + ".png")).c_str(), 2, 2, 4, px, 8));
    }
    void writeBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(root / "Textures" / (name + ".png"), std::ios::binary) << bytes;
    }
};

TEST_F(TextureFolder, LoadsByPathKeepsItsNameAndStoresRowsBottomFirst) {
    writePng("asema_red");
    auto t = loadTexture(world, "Textures/asema_red");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "asema_red");
    EXPECT_EQ(t->path, "Textures/asema_red");
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(t->height, 2);
    EXPECT_TRUE(t->hasAlpha);
    // Row 0 is the bottom row of the picture: blue, then half-transparent white.
    EXPECT_EQ(t->pixels[2], 255);
    EXPECT_EQ(t->pixels[0], 0);
    EXPECT_EQ(t->pixels[7], 128);
    EXPECT_EQ(t->pixels[8], 255); // top-left: red
    EXPECT_EQ(loadTexture(world, "Textures/asema_red"), t) << "cached per world";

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
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"empty", ""},
             {"garbage", "not a picture at all"},
             {"truncated", png + std::string("\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 16)},
             {"huge", png + std::string("\0\0\0\rIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff\x08\x06\0\0\0", 21)},
         }) {
        writeBytes(name, bytes);
        world.log().clear();
        EXPECT_EQ(loadTexture(world, "Textures/" + name), nullptr) << name;
        EXPECT_EQ(loadTexture(world, "Textures/" + name), nullptr) << name;
        EXPECT_EQ(world.log().lines().size(), 1u) << name;
    }
}

TEST_F(TextureFolder, PathsOutsideTheAssetsNeverLoad) {
    writePng("asema_red");
    std::ofstream(root.parent_path() / "outside.png") << "x";
    for (const char* p : {"../outside", "/Textures/asema_red", "Textures/../Textures/asema_red", ""})
        EXPECT_EQ(loadTexture(world, p), nullptr) << p;
}

TEST(Texture, FromPixelsChecksTheSize) {
    EXPECT_EQ(Texture::fromPixels("x", 2, 2, std::vector<std::uint8_t>(15)), nullptr);
    EXPECT_EQ(Texture::fromPixels("x", 0, 0, {}), nullptr);
    auto t = Texture::fromPixels("x", 2, 1, std::vector<std::uint8_t>{0, 0, 0, 255, 0, 0, 0, 255});
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->hasAlpha);
}

} // namespace
