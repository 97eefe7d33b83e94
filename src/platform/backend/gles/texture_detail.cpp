#include "platform/backend/gles/texture_detail.h"

#include "platform/backend/gles/drawn_scale.h"

#include <algorithm>
#include <cmath>

namespace platform::gles {

namespace {

// In levels of detail: a quarter of a level covers the rounding of GL's own estimate.
constexpr float kMargin = 0.25f;

} // namespace

int finestLevelShown(float texelsPerPixel) {
    if (!(texelsPerPixel > 0) || !std::isfinite(texelsPerPixel)) return 0;
    // GL reads level floor(lod + 0.5) (level 0 up to lod 0.5), lod = log2(texels per pixel).
    const float lod = std::log2(texelsPerPixel) - kMargin;
    return std::clamp(int(std::floor(lod + 0.5f)), 0, 30);
}

int finestLevelShown(const Texture& t, float texelsPerPixel, const TextureLimits& limits) {
    if (t.width <= 0 || t.height <= 0) return 0;
    // GL measures texels on level 0 as uploaded: the lesser factor of a resize, so as not to
    // leave out a level that shows.
    int w = 0, h = 0;
    levelZeroSize(t.width, t.height, limits, w, h);
    return finestLevelShown(texelsPerPixel * std::min(float(w) / float(t.width), float(h) / float(t.height)));
}

float rectTexelsPerPixel(Vec2 pixels, int textureWidth, int textureHeight) {
    if (!(pixels.x > 0) || !(pixels.y > 0)) return 0;
    return std::max(float(textureWidth) / pixels.x, float(textureHeight) / pixels.y);
}

int finestLevelOfMesh(const MeshDraw& d, const Mat4& viewProj, Vec2 viewport, const TextureLimits& limits) {
    const Texture* t = d.material->mainTexture.get();
    if (!t) return 0;
    return finestLevelShown(
        *t, fewestTexelsPerPixel(d, viewProj, viewport, {float(t->width), float(t->height)}), limits);
}

bool meshNeedsMipmaps(const MeshDraw& d, const Mat4& viewProj, Vec2 viewport, const TextureLimits& limits,
                      int finest) {
    const Texture* t = d.material->mainTexture.get();
    if (!t) return false;
    int w = 0, h = 0;
    levelSize(t->width, t->height, finest, limits, w, h);
    return !(texelsPerPixel(d, viewProj, viewport, {float(w), float(h)}) <= kBilinearEnoughBelow);
}

int finestLevelOfRect(const Texture& t, Vec2 pixels, const TextureLimits& limits) {
    return finestLevelShown(t, rectTexelsPerPixel(pixels, t.width, t.height), limits);
}

} // namespace platform::gles
