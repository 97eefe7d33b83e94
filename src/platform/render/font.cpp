/*
 * Bakes a TrueType font into one texture at a fixed size, then lays out text of other sizes by
 * scaling the baked measurements by line height over baked size. Baking leaves a table of glyphs
 * sorted by code, which measuring and layout search for each decoded character. Both skip
 * characters that are not in the table, so a measured width agrees with the space the line takes.
 */
#include "platform/render/font.h"

#include "platform/file_bytes.h"
#include "platform/world.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Range {
    char32_t first;
    int count;
};
// Codes 32 to 126 and 160 to 383; the control codes between them are left out.
constexpr Range kRanges[] = {{32, 95}, {160, 224}}; // ASCII, Latin-1 supplement and Latin Extended-A

} // namespace

// The caller must ensure i < s.size(). At least one byte is consumed on each call, so loops over a
// text end even on invalid input.
char32_t nextCodepoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 && b0 < 0xF8 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : -1;
    if (extra < 0) return kReplacement;
    // Keeps the payload bits of the lead byte. For C3 A9 the lead gives 3, and 3 * 64 + 0x29 is
    // 0xE9, an e with an acute accent.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so it is decoded next as a character of
        // its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

std::shared_ptr<Font> Font::fromMemory(std::vector<std::uint8_t> ttf, float bakePixelHeight) {
    if (ttf.size() < 12 || !(bakePixelHeight >= 8 && bakePixelHeight <= 256)) return nullptr;
    auto font = std::shared_ptr<Font>(new Font());
    // Moved into the font before its address is taken: stb_truetype keeps pointing into these
    // bytes and does not copy them.
    font->ttf_ = std::move(ttf);
    font->bakeSize_ = bakePixelHeight;
    const unsigned char* data = font->ttf_.data();
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) return nullptr;
    // Makes ascent minus descent span the baked height. With ascent 1900 and descent -500 in font
    // units, a height of 48 gives a scale of 0.02, so 38 and -10 pixels.
    const float scale = stbtt_ScaleForPixelHeight(&info, bakePixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = float(ascent) * scale;
    font->descent_ = float(descent) * scale;
    font->lineGap_ = float(gap) * scale;

    int glyphCount = 0;
    for (const auto& r : kRanges)
        glyphCount += r.count;
    std::vector<stbtt_packedchar> packed(static_cast<size_t>(glyphCount));
    std::vector<unsigned char> coverage;
    int width = 512, height = 256;
    // Packs everything again on a larger atlas until all glyphs fit, doubling the shorter side, or
    // the width when they are equal: 512x256, 512x512, 1024x512 and so on. It gives up after
    // 4096x2048.
    for (bool done = false; !done;) {
        coverage.assign(size_t(width) * size_t(height), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, coverage.data(), width, height, 0, 1, nullptr)) return nullptr;
        std::vector<stbtt_pack_range> ranges;
        int at = 0;
        for (const auto& r : kRanges) {
            stbtt_pack_range pr{};
            pr.font_size = bakePixelHeight;
            pr.first_unicode_codepoint_in_range = int(r.first);
            pr.num_chars = r.count;
            pr.chardata_for_range = packed.data() + at;
            ranges.push_back(pr);
            at += r.count;
        }
        done = stbtt_PackFontRanges(&pc, data, 0, ranges.data(), int(ranges.size())) != 0;
        stbtt_PackEnd(&pc);
        if (!done) {
            if (width >= 4096) return nullptr;
            (height < width ? height : width) *= 2;
        }
    }

    int at = 0;
    for (const auto& r : kRanges)
        for (int k = 0; k < r.count; ++k, ++at) {
            const auto& p = packed[size_t(at)];
            const char32_t code = r.first + char32_t(k);
            // Index 0 is the font's "missing" box; leaving it out makes glyph() return null, so
            // text skips the character. The position in packed still advances, keeping later codes
            // matched to their slots.
            if (stbtt_FindGlyphIndex(&info, int(code)) == 0) continue; // the font lacks it
            font->glyphs_.push_back({code,
                                     {float(p.x0), float(p.y0)},
                                     {float(p.x1), float(p.y1)},
                                     {p.xoff, p.yoff},
                                     {p.xoff2, p.yoff2},
                                     p.xadvance});
        }
    std::sort(font->glyphs_.begin(), font->glyphs_.end(),
              [](const Glyph& a, const Glyph& b) { return a.code < b.code; });

    // White RGBA with the coverage in alpha, bottom row first.
    std::vector<std::uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // stb writes the top row first, so rows are flipped: with height 256, row 0 goes to
            // row 255. The texture coordinates in layout() rely on this flip.
            const size_t dst = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
            rgba[dst] = rgba[dst + 1] = rgba[dst + 2] = 255;
            rgba[dst + 3] = coverage[size_t(y) * size_t(width) + size_t(x)];
        }
    font->atlas_ = Texture::fromPixels("font_atlas", width, height, rgba);
    if (!font->atlas_) return nullptr;
    return font;
}

std::shared_ptr<Font> Font::fromFile(const std::filesystem::path& file, float bakePixelHeight) {
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(file, bytes)) return nullptr;
    return fromMemory(std::move(bytes), bakePixelHeight);
}

const Font::Glyph* Font::glyph(char32_t c) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), c,
                               [](const Glyph& g, char32_t code) { return g.code < code; });
    return it != glyphs_.end() && it->code == c ? &*it : nullptr;
}

float Font::lineWidth(std::string_view line, float lineHeight) const {
    const float s = lineHeight / bakeSize_;
    float w = 0;
    for (size_t i = 0; i < line.size();)
        if (const Glyph* g = glyph(nextCodepoint(line, i))) w += g->advance * s;
    return w;
}

void Font::layout(std::string_view text, float lineHeight, const Rect& rect, UIText::Align align,
                  std::vector<GlyphQuad>& out) const {
    if (!(lineHeight > 0) || !std::isfinite(lineHeight) || !atlas_) return;
    const float s = lineHeight / bakeSize_;
    const float step = (ascent_ - descent_ + lineGap_) * s;
    const int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    const float blockHeight = step * float(lines - 1) + (ascent_ - descent_) * s;
    // The first baseline lies one ascent below the top of the centred block. With ascent 38,
    // descent -10, no gap, baked size 48, line height 24 and a centre at 100, two lines make a
    // block of 48 and baselines at 105 and 81.
    float baseline = rect.centre().y + blockHeight * 0.5f - ascent_ * s;
    const Vec2 atlasSize{float(atlas_->width), float(atlas_->height)};

    size_t start = 0;
    // The test includes text.size() so that a text ending in a newline gets its empty last line,
    // as the line count above assumes.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const float w = lineWidth(line, lineHeight);
        float pen = align == UIText::Align::Left    ? rect.min.x
                    : align == UIText::Align::Right ? rect.max.x - w
                                                    : rect.centre().x - w * 0.5f;
        // Whole-pixel starts keep glyph edges sharp. The running baseline itself stays unrounded,
        // so rounding errors do not add up from line to line.
        pen = std::round(pen);
        const float base = std::round(baseline);
        for (size_t i = 0; i < line.size();) {
            const Glyph* g = glyph(nextCodepoint(line, i));
            if (!g) continue;
            if (g->atlasMax.x > g->atlasMin.x) {
                GlyphQuad q;
                // Offsets run downwards and the screen upwards, so the lower edge comes from
                // offsetMax: offsets -35 to 2 around a baseline of 100 give 98 to 135 at scale 1.
                q.min = {pen + g->offsetMin.x * s, base - g->offsetMax.y * s};
                q.max = {pen + g->offsetMax.x * s, base - g->offsetMin.y * s};
                q.uvMin = {g->atlasMin.x / atlasSize.x, 1 - g->atlasMax.y / atlasSize.y};
                q.uvMax = {g->atlasMax.x / atlasSize.x, 1 - g->atlasMin.y / atlasSize.y};
                out.push_back(q);
            }
            pen += g->advance * s;
        }
        baseline -= step;
        start = end + 1;
    }
}

// A file that exists but cannot be baked is passed over like an absent one, and the next place is
// tried. The log line is written only when every place has failed.
std::shared_ptr<Font> loadGameFont(World& world) {
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (auto f = Font::fromFile(system)) return f;
    for (const char* p : {"Fonts/DejaVuSans", "fonts/DejaVuSans"})
        if (auto file = world.assets().resolve(p, {".ttf"}))
            if (auto f = Font::fromFile(*file)) return f;
    world.log().write("no font found (DejaVuSans.ttf): text labels are not drawn");
    return nullptr;
}

} // namespace platform
