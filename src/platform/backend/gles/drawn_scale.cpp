#include "platform/backend/gles/drawn_scale.h"

#include <algorithm>
#include <cmath>

namespace platform::gles {

namespace {

// Calls `step(texels per pixel, texel step per pixel across, texel step per pixel up)` for each
// triangle that shows pixels and whose corners lie at one distance from the eye (`w`): there
// screen position and texture position are affine to each other, and the texel steps per
// pixel are the same over the triangle, and exact (a triangle at a slant gives infinity and no
// steps). False when a corner lies behind the eye.
template <class Step>
bool eachTriangle(const MeshDraw& d, const Mat4& viewProj, const Vec2& viewport, const Vec2& textureSize,
                  Step step) {
    const Mesh& mesh = *d.mesh;
    const Mat4 mvp = viewProj * d.model;
    const Vec2 uvScale = d.material->mainTextureScale * textureSize;
    for (const Vertex& v : mesh.vertices)
        if (!((mvp * Vec4(v.position, 1.0f)).w > 1e-6f)) return false;
    auto clip = [&](std::uint16_t i) { return mvp * Vec4(mesh.vertices[i].position, 1.0f); };
    auto onScreen = [&](const Vec4& p) {
        return Vec2{(p.x / p.w * 0.5f + 0.5f) * viewport.x, (p.y / p.w * 0.5f + 0.5f) * viewport.y};
    };
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const Vec4 ca = clip(a), cb = clip(b), cc = clip(c);
        if (!(std::abs(cb.w - ca.w) <= 1e-5f * ca.w) || !(std::abs(cc.w - ca.w) <= 1e-5f * ca.w)) {
            step(INFINITY, Vec2(0), Vec2(0));
            continue;
        }
        const Vec2 sa = onScreen(ca), s1 = onScreen(cb) - sa, s2 = onScreen(cc) - sa;
        const float det = s1.x * s2.y - s2.x * s1.y;
        if (!(std::abs(det) > 1e-6f)) continue; // seen edge-on: no pixels
        const Vec2 t1 = (mesh.vertices[b].uv - mesh.vertices[a].uv) * uvScale;
        const Vec2 t2 = (mesh.vertices[c].uv - mesh.vertices[a].uv) * uvScale;
        // d(texel)/d(screen x) and d(texel)/d(screen y): the texel steps times the inverse of
        // the screen steps.
        const Vec2 perX = (t1 * s2.y - t2 * s1.y) / det;
        const Vec2 perY = (t2 * s1.x - t1 * s2.x) / det;
        step(std::max(glm::length(perX), glm::length(perY)), perX, perY);
    }
    return true;
}

} // namespace

float texelsPerPixel(const MeshDraw& d, const Mat4& viewProj, const Vec2& viewport, const Vec2& textureSize) {
    if (!d.mesh || !d.material || d.mesh->indices.size() < 3) return INFINITY;
    // Exact only where every corner lies at the same distance from the eye: then the division
    // by w is the same for all of them.
    const Mat4 mvp = viewProj * d.model;
    const float w0 = (mvp * Vec4(d.mesh->vertices.front().position, 1.0f)).w;
    for (const Vertex& v : d.mesh->vertices)
        if (!(std::abs((mvp * Vec4(v.position, 1.0f)).w - w0) <= 1e-5f * w0)) return INFINITY;
    float most = -1;
    if (!eachTriangle(d, viewProj, viewport, textureSize,
                      [&](float r, Vec2, Vec2) { most = std::max(most, r); }))
        return INFINITY;
    return most >= 0 && std::isfinite(most) ? most : INFINITY;
}

float fewestTexelsPerPixel(const MeshDraw& d, const Mat4& viewProj, const Vec2& viewport,
                           const Vec2& textureSize) {
    if (!d.mesh || !d.material || d.mesh->indices.size() < 3) return 0;
    float fewest = INFINITY;
    if (!eachTriangle(d, viewProj, viewport, textureSize,
                      [&](float r, Vec2, Vec2) { fewest = std::min(fewest, r); }))
        return 0;
    return std::isfinite(fewest) ? fewest : 0;
}

bool drawnUpright(const MeshDraw& d, const Mat4& viewProj, const Vec2& viewport, const Vec2& textureSize) {
    if (!d.mesh || !d.material || d.mesh->indices.size() < 3) return false;
    bool upright = true, any = false;
    Vec2 firstX{0}, firstY{0};
    const auto near = [](float a, float b, float scale) { return std::abs(a - b) <= 1e-4f * scale; };
    const bool seen = eachTriangle(d, viewProj, viewport, textureSize, [&](float r, Vec2 perX, Vec2 perY) {
        if (!std::isfinite(r)) {
            upright = false;
            return;
        }
        // The texture's axes along the screen's, or across them (a quarter turn).
        const float scale = r;
        const bool along = near(perX.y, 0, scale) && near(perY.x, 0, scale);
        const bool across = near(perX.x, 0, scale) && near(perY.y, 0, scale);
        if (!along && !across) upright = false;
        if (!any) {
            firstX = perX;
            firstY = perY;
            any = true;
        } else if (!near(perX.x, firstX.x, scale) || !near(perX.y, firstX.y, scale) ||
                   !near(perY.x, firstY.x, scale) || !near(perY.y, firstY.y, scale)) {
            upright = false;
        }
    });
    return seen && any && upright;
}

} // namespace platform::gles
