#include "platform/backend/gles/texture_detail.h"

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

float meshTexelsPerPixel(const MeshDraw& d, const Mat4& viewProj, float viewportWidth, float viewportHeight,
                         int textureWidth, int textureHeight) {
    if (!d.mesh || d.mesh->vertices.empty() || !d.material) return 0;
    Vec3 lo = d.mesh->vertices[0].position, hi = lo;
    Vec2 uvLo = d.mesh->vertices[0].uv, uvHi = uvLo;
    for (const Vertex& v : d.mesh->vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        uvLo = glm::min(uvLo, v.uv);
        uvHi = glm::max(uvHi, v.uv);
    }
    const Mat4 mvp = viewProj * d.model;
    auto pixel = [&](const Vec3& p, Vec2& out) {
        const Vec4 c = mvp * Vec4(p, 1.0f);
        if (!(c.w > 1e-6f)) return false;
        out = {c.x / c.w * viewportWidth * 0.5f, c.y / c.w * viewportHeight * 0.5f};
        return std::isfinite(out.x) && std::isfinite(out.y);
    };
    // The mesh's width and height on screen, measured through its centre, on whichever of its
    // faces (a disk's caps) shows larger.
    const Vec3 mid = (lo + hi) * 0.5f;
    float across = 0, up = 0;
    for (const float z : {lo.z, hi.z}) {
        Vec2 left, right, bottom, top;
        if (!pixel({lo.x, mid.y, z}, left) || !pixel({hi.x, mid.y, z}, right) ||
            !pixel({mid.x, lo.y, z}, bottom) || !pixel({mid.x, hi.y, z}, top))
            return 0;
        across = std::max(across, glm::length(right - left));
        up = std::max(up, glm::length(top - bottom));
    }
    if (!(across > 0) || !(up > 0)) return 0;
    const Vec2 scale = d.material->mainTextureScale;
    const float texelsAcross = (uvHi.x - uvLo.x) * std::abs(scale.x) * float(textureWidth);
    const float texelsUp = (uvHi.y - uvLo.y) * std::abs(scale.y) * float(textureHeight);
    return std::max(texelsAcross / across, texelsUp / up);
}

float rectTexelsPerPixel(Vec2 pixels, int textureWidth, int textureHeight) {
    if (!(pixels.x > 0) || !(pixels.y > 0)) return 0;
    return std::max(float(textureWidth) / pixels.x, float(textureHeight) / pixels.y);
}

} // namespace platform::gles
