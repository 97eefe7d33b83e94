// The font for text labels: a TrueType font baked once into a glyph atlas, and the layout of
// a label's lines into glyph quads in screen pixels. Plain CPU code; a renderer draws the quads
// with the atlas texture.
//
// The atlas holds printable ASCII and the Latin-1 and Latin Extended-A letters (enough for
// every language of the game). Text is UTF-8; characters outside the atlas are skipped.
//
//   std::shared_ptr<Font> font = loadGameFont(world);         // null when no font is found
//   std::vector<GlyphQuad> quads;
//   font->layout("60.0 FPS", 32, rect, UIText::Align::Left, quads);
#pragma once

#include "platform/math.h"
#include "platform/render/rect_transform.h"
#include "platform/render/texture.h"
#include "platform/render/ui_text.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

class World;

struct GlyphQuad {
    Vec2 min, max;     // screen pixels
    Vec2 uvMin, uvMax; // in the atlas (v = 0 at the bottom)
};

class Font {
  public:
    // Bakes a TrueType font held in memory; nullptr when it cannot be read.
    static std::shared_ptr<Font> fromMemory(std::vector<std::uint8_t> ttf, float bakePixelHeight = 48);
    static std::shared_ptr<Font> fromFile(const std::filesystem::path& file, float bakePixelHeight = 48);

    // White glyphs with coverage in alpha.
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    bool hasGlyph(char32_t c) const { return glyph(c) != nullptr; }

    // Appends the quads of `text` with lines `lineHeight` pixels apart (the height from the
    // lowest descender to the highest ascender), aligned horizontally as asked and centred as
    // a block vertically in `rect`.
    void layout(std::string_view text, float lineHeight, const Rect& rect, UIText::Align align,
                std::vector<GlyphQuad>& out) const;
    // The width in pixels of one line of text at that line height.
    float lineWidth(std::string_view line, float lineHeight) const;

  private:
    struct Glyph {
        char32_t code;
        Vec2 atlasMin, atlasMax;   // atlas pixels, y down
        Vec2 offsetMin, offsetMax; // from the pen at the baseline, y down, at the baked size
        float advance;
    };
    const Glyph* glyph(char32_t c) const;

    std::vector<std::uint8_t> ttf_;
    std::vector<Glyph> glyphs_; // sorted by code
    std::shared_ptr<Texture> atlas_;
    float bakeSize_ = 48;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0; // at the baked size, pixels
};

// Decodes the next UTF-8 character of `s` from `i`, advancing `i`; invalid bytes give U+FFFD.
char32_t nextCodepoint(std::string_view s, size_t& i);

// The system's DejaVu Sans (Debian's fonts-dejavu-core), else "Fonts/DejaVuSans" or
// "fonts/DejaVuSans" from the packaged assets; nullptr when none can be read.
std::shared_ptr<Font> loadGameFont(World& world);

} // namespace platform
