#include "platform/render/texture.h"

#include "platform/world.h"

#include <stb/stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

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

} // namespace

std::shared_ptr<Texture> Texture::fromPixels(std::string name, int width, int height,
                                             std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return nullptr;
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    t->pixels.assign(rgba.begin(), rgba.end());
    t->hasAlpha = anyTranslucent(t->pixels);
    return t;
}

std::shared_ptr<Texture> Texture::decode(std::string name, std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // Reject absurd declared sizes before any allocation (16k x 16k is far beyond our art).
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > 16384 || h > 16384)
        return nullptr;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) return nullptr;
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    t->pixels.resize(size_t(w) * size_t(h) * 4);
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y) // the file's top row becomes our last row
        std::memcpy(t->pixels.data() + size_t(h - 1 - y) * row, data + size_t(y) * row, row);
    stbi_image_free(data);
    t->hasAlpha = anyTranslucent(t->pixels);
    return t;
}

std::shared_ptr<Texture> loadTexture(World& world, std::string_view assetPath) {
    TextureCache& cache = world.textures();
    if (auto hit = cache.find(assetPath)) return hit;
    if (cache.knownMissing(assetPath)) return nullptr;

    const auto file = world.assets().resolve(assetPath, {".png"});
    if (!file) {
        cache.storeMissing(std::string(assetPath));
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tex = in.bad() ? nullptr : Texture::decode(assetName(assetPath), bytes);
    if (!tex) {
        world.log().write("texture " + std::string(assetPath) + ": not a readable PNG");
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
    const Entry* e = lookup(assetPath);
    return e && !e->texture;
}

void TextureCache::store(std::string assetPath, std::shared_ptr<Texture> texture) {
    entries_.push_back({std::move(assetPath), std::move(texture)});
}

void TextureCache::storeMissing(std::string assetPath) {
    entries_.push_back({std::move(assetPath), nullptr});
}

void TextureCache::clear() {
    entries_.clear();
}

} // namespace platform
