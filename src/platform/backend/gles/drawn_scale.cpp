#include "platform/backend/gles/drawn_scale.h"

#include <algorithm>
#include <cmath>

namespace platform::gles {

float texelsPerPixel(const MeshDraw& d, const Mat4& viewProj, const Vec2& viewport, const Vec2& textureSize) {
    if (!d.mesh || !d.material || d.mesh->indices.size() < 3) return INFINITY;
    const Mesh& mesh = *d.mesh;
    const Mat4 mvp = viewProj * d.model;
    const Vec2 uvScale = d.material->mainTextureScale * textureSize;

    // Where every corner lies at the same distance from the eye, the division by w is the same
    // for all of them, and screen position and texture position are affine to each other: the
    // texel step per pixel is the same over each triangle, and exact.
    float w0 = 0;
    for (const Vertex& v : mesh.vertices) {
        const float w = (mvp * Vec4(v.position, 1.0f)).w;
        if (&v == &mesh.vertices.front()) w0 = w;
        if (!(w > 1e-6f) || !(std::abs(w - w0) <= 1e-5f * w0)) return INFINITY;
    }
    auto onScreen = [&](std::uint16_t i) {
        const Vec4 p = mvp * Vec4(mesh.vertices[i].position, 1.0f);
        return Vec2{(p.x / p.w * 0.5f + 0.5f) * viewport.x, (p.y / p.w * 0.5f + 0.5f) * viewport.y};
    };

    float most = -1;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const Vec2 sa = onScreen(a), s1 = onScreen(b) - sa, s2 = onScreen(c) - sa;
        const float det = s1.x * s2.y - s2.x * s1.y;
        if (!(std::abs(det) > 1e-6f)) continue; // seen edge-on: no pixels
        const Vec2 t1 = (mesh.vertices[b].uv - mesh.vertices[a].uv) * uvScale;
        const Vec2 t2 = (mesh.vertices[c].uv - mesh.vertices[a].uv) * uvScale;
        // d(texel)/d(screen x) and d(texel)/d(screen y): the texel steps times the inverse of
        // the screen steps.
        const Vec2 perX = (t1 * s2.y - t2 * s1.y) / det;
        const Vec2 perY = (t2 * s1.x - t1 * s2.x) / det;
        most = std::max({most, glm::length(perX), glm::length(perY)});
    }
    return most >= 0 && std::isfinite(most) ? most : INFINITY;
}

} // namespace platform::gles
