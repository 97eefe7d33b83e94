// A PNG file made in memory from RGBA pixels (top row first), for tests that load pictures.
#pragma once

#include <stb/stb_image_write.h>

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> pngBytes(int width, int height, const std::uint8_t* rgba) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, width, height, 4, rgba, width * 4);
    return out;
}
