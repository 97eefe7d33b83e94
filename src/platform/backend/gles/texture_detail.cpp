#include "platform/backend/gles/texture_detail.h"

#include "platform/backend/gles/drawn_scale.h"

#include <algorithm>
#include <cmath>

namespace platform::gles {

namespace {

// In levels of detail: a quarter of a level covers the rounding of GL's own estimate, which may
// approximate the length of a texel step where the picture is turned or seen at a slant. Drawn
// upright, the step is the GL's figure exactly, and a sixteenth covers the float arithmetic.
constexpr float kMargin = 0.25f, kExactMargin = 0.0625f;

} // namespace

int finestLevelShown(float texelsPerPixel, bool exact) {
    if (!(texelsPerPixel > 0) || !std::isfinite(texelsPerPixel)) return 0;
    // GL reads level floor(lod + 0.5) (level 0 up to lod 0.5), lod = log2(texels per pixel).
    const float lod = std::log2(texelsPerPixel) - (exact ? kExactMargin : kMargin);
    return std::clamp(int(std::floor(lod + 0.5f)), 0, 30);
}

int finestLevelShown(const Texture& t, float texelsPerPixel, const TextureLimits& limits, bool exact) {
    if (t.width <= 0 || t.height <= 0) return 0;
    // GL measures texels on level 0 as uploaded: the lesser factor of a resize, so as not to
    // leave out a level that shows.
    int w = 0, h = 0;
    levelZeroSize(t.width, t.height, limits, w, h);
    // A resize that keeps the aspect keeps the figure exact.
    const float sx = float(w) / float(t.width), sy = float(h) / float(t.height);
    return finestLevelShown(texelsPerPixel * std::min(sx, sy), exact && std::abs(sx - sy) <= 1e-6f);
}

float rectTexelsPerPixel(Vec2 pixels, int textureWidth, int textureHeight) {
    if (!(pixels.x > 0) || !(pixels.y > 0)) return 0;
    return std::max(float(textureWidth) / pixels.x, float(textureHeight) / pixels.y);
}

int finestLevelOfMesh(const MeshDraw& d, const Mat4& viewProj, Vec2 viewport, const TextureLimits& limits) {
    const Texture* t = d.material->mainTexture.get();
    if (!t) return 0;
    const Vec2 size{float(t->width), float(t->height)};
    return finestLevelShown(*t, fewestTexelsPerPixel(d, viewProj, viewport, size), limits,
                            drawnUpright(d, viewProj, viewport, size));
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
    return finestLevelShown(t, rectTexelsPerPixel(pixels, t.width, t.height), limits, true);
}

} // namespace platform::gles
