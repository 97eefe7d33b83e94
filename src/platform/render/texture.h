// Textures: RGBA8 pictures loaded from the packaged assets by path, and shared by materials,
// interface images and particle systems.
//
// A texture keeps its asset name (the last part of its path, "asema_red"), which the game
// reads to tell the stations apart. Pixels are straight (not premultiplied) RGBA8, row 0 at
// the bottom so that texture coordinate v = 0 is the bottom edge of the picture.
//
// A PNG from the assets is checked when it loads (signature, header, every chunk's checksum,
// the end chunk) but decoded only when its pixels are needed, which is when it is first drawn:
// a scene names many more pictures than one screen shows. The renderer decodes it straight
// into its upload buffer (copyPixels) and keeps no copy. Until a PNG has been decoded,
// hasAlpha() answers from its header (an alpha channel or a transparency chunk: maybe); after
// that, from its pixels. A file whose checked chunks still fail to decode logs one line at that
// moment and reads as a texture without pixels, which draws as plain white.
//
//   std::shared_ptr<Texture> t = loadTexture(world, "Textures/asema_red"); // cached per world
//   if (t) renderer.material()->mainTexture = t;                          // absent -> nullptr
#pragma once

#include "platform/render/gpu_resource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

struct Texture {
    // The largest side a picture may have: what the GPU path is sure to take, and more than
    // this game's art needs. A larger picture is refused before its pixels are allocated.
    static constexpr int kMaxSide = 4096;

    std::string name; // asset name without folder or extension ("asema_red")
    std::string path; // asset path it was loaded from ("Textures/asema_red"), empty if made in code
    int width = 0;
    int height = 0;

    // width * height * 4 bytes, bottom row first (decoded and kept on first use; empty if the
    // decoding fails).
    const std::vector<std::uint8_t>& pixels() const;
    // The pixels into `out` (resized to fit), keeping none here when they can be decoded again:
    // the kept ones are moved out (or copied, for a texture made from pixels), or they are
    // decoded from the file. False (and `out` empty) when there are none.
    bool copyPixels(std::vector<std::uint8_t>& out) const;
    // Some pixel is not fully opaque (before the first decoding: some pixel may not be).
    bool hasAlpha() const;
    bool decoded() const { return decoded_; }
    // Decodes and keeps the pixels ahead of their first use, quietly: a failure is left for
    // that first use to find and report. May run on another thread while nothing else uses
    // this texture (the desktop decodes the first frame's pictures while its window opens).
    void prefetchPixels() const;
    // Frees the kept pixels if they can be decoded again from the file's bytes.
    void releasePixels() const;
    // The file's pixels decoded into `out`, and whether some pixel is not fully opaque, with
    // nothing of this texture read but its file and size or written at all: another thread
    // may do it while this one draws the texture. False (`out` empty) for a texture made in
    // code or a file that does not decode; its first use finds that out as before.
    bool decodeCopy(std::vector<std::uint8_t>& out, bool& translucent) const;
    // The file's rows one at a time, top row first (straight RGBA8, in a buffer that is only
    // lent to `row`), keeping nothing here: for an upload a strip at a time. False, with nothing
    // learnt, where the rows cannot be had one by one (a texture made in code, a file that is
    // no PNG or is interlaced, a build without a PNG decoder that reads rows) or the file does
    // not decode; the caller then decodes it whole, which reports the failure as before.
    bool decodeRows(const std::function<bool(int fileRow, std::uint8_t* rgba)>& row) const;
    // What decodeCopy found out about the pixels' alpha, as decoding here would learn it.
    void learnAlpha(bool translucent) const { hasAlpha_ = translucent; }

    // Filled once by the renderer that uploads the texture (see gpu_resource.h).
    mutable std::shared_ptr<GpuResource> gpu;

    // A texture from pixels made in code (tests, generated sprites). `rgba` holds
    // width * height * 4 bytes, bottom row first; a size mismatch gives nullptr.
    static std::shared_ptr<Texture> fromPixels(std::string name, int width, int height,
                                               std::span<const std::uint8_t> rgba);
    // Decodes a picture (PNG, or any format stb_image reads) held in memory at once; nullptr
    // when it is corrupt.
    static std::shared_ptr<Texture> decode(std::string name, std::span<const std::uint8_t> bytes);
    // A PNG held in memory, checked now and decoded on first use; nullptr (and the reason in
    // `why`) when the checks fail or it is larger than kMaxSide.
    static std::shared_ptr<Texture> fromPng(std::string name, std::vector<std::uint8_t> bytes,
                                            std::string* why = nullptr);
    // The structure of a PNG: signature, a sane header first, intact chunks up to the end chunk.
    static bool pngLooksWhole(std::span<const std::uint8_t> bytes, int* width = nullptr,
                              int* height = nullptr, bool* mayHaveAlpha = nullptr);

  private:
    bool decodeNow() const;
    bool decodeFile(std::vector<std::uint8_t>& out, bool report = true) const;
    std::vector<std::uint8_t> encoded_; // the file, kept for decoding on demand
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool decoded_ = false;
    mutable bool failed_ = false;
    mutable bool hasAlpha_ = false;
};

// The texture at an asset path without extension (".png" is tried), cached per world by path.
// An absent asset gives nullptr silently; a corrupt or too large file gives nullptr and one log line.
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
