// Textures: decoded RGBA8 pictures loaded from the packaged assets by path, and shared by
// materials, interface images and particle systems.
//
// A texture keeps its asset name (the last part of its path, "asema_red"), which the game
// reads to tell the stations apart. Pixels are straight (not premultiplied) RGBA8, row 0 at
// the bottom so that texture coordinate v = 0 is the bottom edge of the picture.
//
//   std::shared_ptr<Texture> t = loadTexture(world, "Textures/asema_red"); // cached per world
//   if (t) renderer.material()->mainTexture = t;                          // absent -> nullptr
#pragma once

#include "platform/render/gpu_resource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

struct Texture {
    std::string name; // asset name without folder or extension ("asema_red")
    std::string path; // asset path it was loaded from ("Textures/asema_red"), empty if made in code
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes, bottom row first
    bool hasAlpha = false;            // some pixel is not fully opaque

    // Filled once by the renderer that uploads the texture (see gpu_resource.h).
    mutable std::shared_ptr<GpuResource> gpu;

    // A texture from pixels made in code (tests, generated sprites). `rgba` holds
    // width * height * 4 bytes, bottom row first; a size mismatch gives nullptr.
    static std::shared_ptr<Texture> fromPixels(std::string name, int width, int height,
                                               std::span<const std::uint8_t> rgba);
    // Decodes a PNG (or any format stb_image reads) held in memory; nullptr when corrupt.
    static std::shared_ptr<Texture> decode(std::string name, std::span<const std::uint8_t> bytes);
};

// The texture at an asset path without extension (".png" is tried), cached per world by path.
// An absent asset gives nullptr silently; a corrupt file gives nullptr and one log line.
std::shared_ptr<Texture> loadTexture(World& world, std::string_view assetPath);

// The world's cache of loaded textures by asset path (held by the world).
class TextureCache {
  public:
    std::shared_ptr<Texture> find(std::string_view assetPath) const;
    void store(std::string assetPath, std::shared_ptr<Texture> texture);
    // True when the path was looked up before and gave nothing (absent or corrupt).
    bool knownMissing(std::string_view assetPath) const;
    void storeMissing(std::string assetPath);
    void clear();
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::string path;
        std::shared_ptr<Texture> texture; // null: looked up and missing
    };
    const Entry* lookup(std::string_view assetPath) const;
    std::vector<Entry> entries_;
};

} // namespace platform
