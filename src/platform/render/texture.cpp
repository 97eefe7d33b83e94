/*
 * Loads PNG textures, checks the file up front and decodes it to RGBA8 only when pixels are
 * wanted. loadTexture() asks the cache, then reads the file and hands it to fromPng(), which keeps
 * the encoded bytes. pixels(), copyPixels() and prefetchPixels() decode from those bytes through
 * decodeFile(), and releasePixels() can drop the result because it can be made again. Textures
 * from fromPixels() and decode() hold no encoded bytes, so their pixels are the only copy. Several
 * const methods change the texture's state: pixels_, decoded_, failed_ and hasAlpha_.
 */
#include "platform/render/texture.h"

#include "platform/file_bytes.h"
#include "platform/render/picture_decode.h"
#include "platform/world.h"

#include <array>
#include <cstring>

namespace platform {

namespace {

// Keeps the last part of an asset path: "Textures/asema_red" -> "asema_red".
std::string assetName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool anyTranslucent(const std::vector<std::uint8_t>& px) {
    for (size_t i = 3; i < px.size(); i += 4)
        if (px[i] != 255) return true;
    return false;
}

constexpr int kMaxSide = Texture::kMaxSide;

// The chunk checksum (CRC-32 as zlib computes it), eight bytes a step: table k gives the
// remainder of a byte followed by k zero bytes, so the eight lookups of one step are independent
// of each other, where a byte at a time waits on the previous byte's lookup. The table is made
// when the program is compiled.
constexpr auto kCrcTables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (size_t k = 1; k < 8; ++k)
        for (size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}();

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The running remainder is mixed into the first four bytes of each step only. Bytes that do not
// fill a step go through table 0 singly: 20 bytes take two steps, then four single lookups.
std::uint32_t crc32(const std::uint8_t* p, size_t n) {
    const auto& t = kCrcTables;
    std::uint32_t c = 0xFFFFFFFFu;
    for (; n >= 8; p += 8, n -= 8) {
        const std::uint32_t a = c ^ le32(p), b = le32(p + 4);
        c = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^ t[3][b & 0xFF] ^
            t[2][(b >> 8) & 0xFF] ^ t[1][(b >> 16) & 0xFF] ^ t[0][b >> 24];
    }
    for (; n > 0; --n, ++p)
        c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

} // namespace

// Walks the chunks without inflating anything: checksums must match, IHDR must come first, and
// IEND must follow at least one IDAT. Bytes after IEND are not looked at. The output pointers may
// be null, and may already be written to when the answer is false.
bool Texture::pngLooksWhole(std::span<const std::uint8_t> b, int* width, int* height, bool* mayHaveAlpha) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The least size is 45 bytes: the signature, an IHDR chunk (12 bytes of framing, 13 of data)
    // and an empty IEND chunk.
    if (b.size() < 8 + 25 + 12 || std::memcmp(b.data(), sig, 8) != 0) return false;
    size_t at = 8;
    bool first = true, sawData = false;
    while (at + 12 <= b.size()) {
        const std::uint32_t len = be32(&b[at]);
        // The loop condition guarantees at + 12 <= b.size(), so this subtraction cannot wrap,
        // however large len is.
        if (len > b.size() - at - 12) return false;
        const std::uint8_t* type = &b[at + 4];
        if (be32(&b[at + 8 + len]) != crc32(type, len + 4)) return false;
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || len != 13) return false;
            const std::uint32_t w = be32(type + 4), h = be32(type + 8);
            if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
            if (width) *width = int(w);
            if (height) *height = int(h);
            const std::uint8_t colourType = type[4 + 9];
            // Colour types 4 (grey) and 6 (RGB) store an alpha channel; the others can gain
            // transparency from a tRNS chunk, found below.
            if (mayHaveAlpha) *mayHaveAlpha = colourType == 4 || colourType == 6;
            first = false;
        }
        if (std::memcmp(type, "tRNS", 4) == 0 && mayHaveAlpha) *mayHaveAlpha = true;
        if (std::memcmp(type, "IDAT", 4) == 0) sawData = true;
        if (std::memcmp(type, "IEND", 4) == 0) return sawData;
        at += 12 + len;
    }
    return false;
}

std::shared_ptr<Texture> Texture::fromPixels(std::string name, int width, int height,
                                             std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return nullptr;
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    t->pixels_.assign(rgba.begin(), rgba.end());
    t->hasAlpha_ = anyTranslucent(t->pixels_);
    t->decoded_ = true;
    return t;
}

std::shared_ptr<Texture> Texture::decode(std::string name, std::span<const std::uint8_t> bytes) {
    auto t = std::make_shared<Texture>();
    if (!decodePicture(bytes, t->pixels_, t->width, t->height, kMaxSide)) return nullptr;
    t->name = std::move(name);
    t->hasAlpha_ = anyTranslucent(t->pixels_);
    t->decoded_ = true;
    return t;
}

std::shared_ptr<Texture> Texture::fromPng(std::string name, std::vector<std::uint8_t> bytes,
                                          std::string* why) {
    int w = 0, h = 0;
    bool alpha = true;
    if (!pngLooksWhole(bytes, &w, &h, &alpha)) {
        if (why) *why = "not a readable PNG";
        return nullptr;
    }
    if (w > kMaxSide || h > kMaxSide) {
        if (why)
            *why = std::to_string(w) + "x" + std::to_string(h) + " pixels, larger than " +
                   std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide) + "; not loaded";
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    t->hasAlpha_ = alpha; // a first answer from the header
    t->encoded_ = std::move(bytes);
    return t;
}

// Decodes the file into out and replaces the header's guess in hasAlpha_ with the answer from the
// pixels. A picture whose size differs from the header's counts as a failure. With report on, a
// failure is logged once and failed_ blocks later tries; with it off, nothing is recorded.
bool Texture::decodeFile(std::vector<std::uint8_t>& out, bool report) const {
    int w = 0, h = 0;
    if (failed_ || encoded_.empty() || !decodePicture(encoded_, out, w, h, kMaxSide) || w != width ||
        h != height) {
        if (!report) {
            out.clear();
            return false;
        }
        if (!failed_ && !encoded_.empty())
            platform::log("texture " + (path.empty() ? name : path) + ": not a readable PNG");
        failed_ = true;
        out.clear();
        hasAlpha_ = false;
        return false;
    }
    hasAlpha_ = anyTranslucent(out);
    return true;
}

bool Texture::decodeNow() const {
    if (decoded_) return true;
    decoded_ = decodeFile(pixels_);
    return decoded_;
}

// A failure here stays silent and leaves failed_ unset, so the next decodeNow() tries again and
// reports it.
void Texture::prefetchPixels() const {
    if (!decoded_ && !failed_) decoded_ = decodeFile(pixels_, false);
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    decodeNow();
    return pixels_;
}

bool Texture::copyPixels(std::vector<std::uint8_t>& out) const {
    // With the file still held, the decoded buffer is handed over rather than copied; the second
    // swap frees what out held before. The next pixels() decodes again.
    if (decoded_ && !encoded_.empty()) {
        out.swap(pixels_);
        std::vector<std::uint8_t>().swap(pixels_);
        decoded_ = false;
        return true;
    }
    if (decoded_) {
        out.assign(pixels_.begin(), pixels_.end());
        return true;
    }
    return decodeFile(out);
}

// Leaves the texture's state untouched: translucency goes to the caller, and failed_ is neither
// read nor set.
bool Texture::decodeCopy(std::vector<std::uint8_t>& out, bool& translucent) const {
    int w = 0, h = 0;
    if (encoded_.empty() || !decodePicture(encoded_, out, w, h, kMaxSide) || w != width || h != height) {
        out.clear();
        return false;
    }
    translucent = anyTranslucent(out);
    return true;
}

bool Texture::hasAlpha() const {
    return hasAlpha_;
}

// Rows go to the caller with nothing stored. A size other than the header's makes the wrapper
// answer false at the first row, which stops the decoder before row is called.
bool Texture::decodeRows(const std::function<bool(int fileRow, std::uint8_t* rgba)>& row) const {
    int w = 0, h = 0;
    return !failed_ && !encoded_.empty() &&
           decodePngRows(encoded_, kMaxSide, w, h,
                         [&](int r, std::uint8_t* px) { return w == width && h == height && row(r, px); });
}

void Texture::releasePixels() const {
    // Without encoded bytes the pixels could not be made again, so they stay.
    if (encoded_.empty() || !decoded_) return;
    std::vector<std::uint8_t>().swap(pixels_);
    decoded_ = false; // hasAlpha_ stays known
}

// Failures are cached too, so a bad path costs one search and at most one log line until the cache
// is cleared. A file that was not found is logged only when resolve() filled in damaged.
std::shared_ptr<Texture> loadTexture(World& world, std::string_view assetPath) {
    TextureCache& cache = world.textures();
    if (auto hit = cache.find(assetPath)) return hit;
    if (cache.knownMissing(assetPath)) return nullptr;

    std::string damaged;
    const auto file = world.assets().resolve(assetPath, {".png"}, &damaged);
    if (!file) {
        if (!damaged.empty()) world.log().write("texture " + std::string(assetPath) + ": " + damaged);
        cache.storeMissing(std::string(assetPath));
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    std::string why = "not a readable PNG";
    auto tex = readFileBytes(*file, bytes) ? Texture::fromPng(assetName(assetPath), std::move(bytes), &why)
                                           : nullptr;
    if (!tex) {
        world.log().write("texture " + std::string(assetPath) + ": " + why);
        cache.storeMissing(std::string(assetPath));
        return nullptr;
    }
    tex->path = std::string(assetPath);
    cache.store(std::string(assetPath), tex);
    return tex;
}

const TextureCache::Entry* TextureCache::lookup(std::string_view assetPath) const {
    for (const auto& e : entries_)
        if (e.path == assetPath) return &e;
    return nullptr;
}

std::shared_ptr<Texture> TextureCache::find(std::string_view assetPath) const {
    const Entry* e = lookup(assetPath);
    return e ? e->texture : nullptr;
}

bool TextureCache::knownMissing(std::string_view assetPath) const {
    // An entry with a null texture marks a failed load. find() returns null for that and for an
    // unknown path alike; this tells them apart.
    const Entry* e = lookup(assetPath);
    return e && !e->texture;
}

void TextureCache::store(std::string assetPath, std::shared_ptr<Texture> texture) {
    // Does not check for a path already present: lookup() returns the earliest entry, so
    // loadTexture() searches before it stores.
    entries_.push_back({std::move(assetPath), std::move(texture)});
}

void TextureCache::storeMissing(std::string assetPath) {
    entries_.push_back({std::move(assetPath), nullptr});
}

void TextureCache::clear() {
    entries_.clear();
}

} // namespace platform
