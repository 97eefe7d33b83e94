// PNG reading: the structure checks, then the decoding on first use. Any bytes give a texture
// or nothing, never a crash; a texture's pixels fit its size and no side passes the cap.
#include "platform/render/texture.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto t = platform::Texture::fromPng("fuzz", std::vector<std::uint8_t>(data, data + size));
    if (!t) return 0;
    if (t->width < 1 || t->height < 1 || t->width > platform::Texture::kMaxSide ||
        t->height > platform::Texture::kMaxSide)
        std::abort();
    std::vector<std::uint8_t> pixels;
    if (t->copyPixels(pixels) && pixels.size() != std::size_t(t->width) * std::size_t(t->height) * 4)
        std::abort();
    return 0;
}
