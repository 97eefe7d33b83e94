/*
 * Checks that UTF-8 bytes decode to code points, that bytes which are not a font are refused, and
 * that a loaded font lays text out as glyph quads in a rectangle. The layout tests share a fixture
 * that loads the game's font through a world and skips them when there is none. Their rectangle
 * and text are fixed, so the expected edges, middle and line distance can be worked out by hand,
 * with y growing upward.
 */
#include "platform/render/font.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Utf8, DecodesAndReplacesWhatIsBroken) {
    // Some literals are split because a hex escape takes in following hex digits: "\xFFa" would be
    // read as one escape. The overlong pair C0 AF would spell '/', and gives one replacement per
    // byte instead.
    struct Case {
        std::string text;
        std::vector<char32_t> codes;
    } cases[] = {
        {"A z", {'A', ' ', 'z'}},
        {"\xC3\xA4\xC5\x81", {0xE4, 0x141}}, // ä Ł
        {"\xE2\x82\xAC", {0x20AC}},          // €
        {"\xF0\x9F\x9A\x82", {0x1F682}},     // a locomotive
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},    // not a lead byte
        {"\xC3", {0xFFFD}}, // cut short
        {"\xE2\x82"
         "a",
         {0xFFFD, 'a'}},                // cut short before an ASCII byte
        {"\xC0\xAF", {0xFFFD, 0xFFFD}}, // overlong
    };
    for (const auto& c : cases) {
        std::vector<char32_t> got;
        // nextCodepoint moves i forward itself, so it must advance on broken bytes too or this
        // loop would not end.
        for (size_t i = 0; i < c.text.size();)
            got.push_back(nextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codes) << c.text;
    }
}

TEST(Font, RejectsWhatIsNotAFont) {
    EXPECT_EQ(Font::fromMemory({}), nullptr);
    EXPECT_EQ(Font::fromMemory(std::vector<std::uint8_t>(4096, 0x5A)), nullptr);
    EXPECT_EQ(Font::fromFile("/nonexistent/font.ttf"), nullptr);
}

class Layout : public ::testing::Test {
  protected:
    void SetUp() override {
        world.log().setEcho(nullptr);
        world.log().capture(true);
        font = loadGameFont(world);
        // Skipping in SetUp keeps the test body from running, which is why lay() can use font
        // without a check.
        if (!font) GTEST_SKIP() << "no font on this machine";
    }
    std::vector<GlyphQuad> lay(std::string_view text, UIText::Align a, float size = 32) {
        std::vector<GlyphQuad> q;
        font->layout(text, size, rect, a, q);
        return q;
    }
    World world;
    std::shared_ptr<Font> font;
    Rect rect{{100, 100}, {500, 300}};
};

TEST_F(Layout, AlignsLinesInTheRectangle) {
    const auto left = lay("HHH", UIText::Align::Left);
    const auto centre = lay("HHH", UIText::Align::Center);
    const auto right = lay("HHH", UIText::Align::Right);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_NEAR(left.front().min.x, 100, 4);
    EXPECT_NEAR(right.back().max.x, 500, 4);
    EXPECT_NEAR((centre.front().min.x + centre.back().max.x) / 2, 300, 3);
    // One line, centred vertically: the capitals straddle the middle.
    EXPECT_LT(left[0].min.y, 200);
    EXPECT_GT(left[0].max.y, 200);
    for (const auto& g : left) {
        EXPECT_LT(g.uvMin.x, g.uvMax.x);
        EXPECT_LT(g.uvMin.y, g.uvMax.y);
    }
}

TEST_F(Layout, LinesStackDownwardAndUnknownCharactersAreSkipped) {
    const auto two = lay("H\nH", UIText::Align::Left);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_GT(two[0].min.y, two[1].max.y) << "the second line below the first";
    // 32 * 1.15 is 36.8, and the tolerance of 6.4 accepts 30.4 to 43.2.
    EXPECT_NEAR(two[0].min.y - two[1].min.y, 32 * 1.15f, 32 * 0.2f) << "a line height and its gap apart";
    EXPECT_TRUE(font->hasGlyph(0x141)) << "Polish letters are in the atlas";
    // Three code points give two quads, since the locomotive has no glyph.
    EXPECT_EQ(lay("H\xF0\x9F\x9A\x82H", UIText::Align::Left).size(), 2u);
    EXPECT_NEAR(font->lineWidth("HHHH", 64), 2 * font->lineWidth("HHHH", 32), 0.01f);
    EXPECT_TRUE(lay("HHH", UIText::Align::Left, 0).empty());
    EXPECT_TRUE(lay("HHH", UIText::Align::Left, std::nanf("")).empty());
}

} // namespace
