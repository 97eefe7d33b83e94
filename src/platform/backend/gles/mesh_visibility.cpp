#include "platform/backend/gles/mesh_visibility.h"

#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

namespace platform::gles {

namespace {

struct Box {
    Vec3 lo, hi;
};

Box boundsOf(const Mesh& m) {
    Box b{m.vertices[0].position, m.vertices[0].position};
    for (const Vertex& v : m.vertices) {
        b.lo = glm::min(b.lo, v.position);
        b.hi = glm::max(b.hi, v.position);
    }
    return b;
}

// The depth range (z / w) of a box's corners; false when a corner is not in front of the eye.
bool depthRange(const Box& b, const Mat4& mvp, float& zmin, float& zmax) {
    zmin = INFINITY;
    zmax = -INFINITY;
    for (int k = 0; k < 8; ++k) {
        const Vec4 p =
            mvp * Vec4(k & 1 ? b.hi.x : b.lo.x, k & 2 ? b.hi.y : b.lo.y, k & 4 ? b.hi.z : b.lo.z, 1.0f);
        if (!(p.w > 1e-6f) || !std::isfinite(p.z)) return false;
        zmin = std::min(zmin, p.z / p.w);
        zmax = std::max(zmax, p.z / p.w);
    }
    return true;
}

} // namespace

bool drawOrderSuffices(const DrawList& list) {
    if (list.opaque.empty()) return true; // nothing but the cleared depth, which every fragment passes
    const Mat4 viewProj = list.view.projection * list.view.view;
    constexpr float kGap = 1e-4f; // in depth units, for rounding between this and the GPU
    float nearestOpaque = INFINITY;
    auto mesh = [&](const MeshDraw& d, bool opaque) {
        if (!d.mesh || d.mesh->vertices.empty() || !meshMayShow(d, viewProj)) return true;
        float zmin = 0, zmax = 0;
        if (!depthRange(boundsOf(*d.mesh), viewProj * d.model, zmin, zmax)) return false;
        if (!(zmax + kGap < nearestOpaque)) return false;
        if (opaque) nearestOpaque = std::min(nearestOpaque, zmin);
        return true;
    };
    for (const MeshDraw& d : list.opaque)
        if (!mesh(d, true)) return false;
    for (const TransparentDraw& t : list.transparent) {
        if (t.particles) {
            // Billboards turn about their centre: a cube around each of them holds it.
            for (const auto& p : t.particles->particles()) {
                const float h = t.particles->sizeOf(p) * 0.75f; // more than half the diagonal
                float zmin = 0, zmax = 0;
                if (!depthRange({p.position - Vec3(h), p.position + Vec3(h)}, viewProj, zmin, zmax) ||
                    !(zmax + kGap < nearestOpaque))
                    return false;
            }
        } else if (t.mesh >= 0 && size_t(t.mesh) < list.transparentMeshes.size()) {
            if (!mesh(list.transparentMeshes[size_t(t.mesh)], false)) return false;
        }
    }
    return true;
}

bool meshMayShow(const MeshDraw& d, const Mat4& viewProj) {
    if (!d.mesh || d.mesh->vertices.empty()) return true;
    const auto [lo, hi] = boundsOf(*d.mesh);
    const Mat4 mvp = viewProj * d.model;
    // For each clip plane, whether every corner lies outside it (in clip space, before the
    // division, so that corners behind the eye count rightly too). A small margin keeps
    // rounding from dropping a mesh that touches the edge.
    bool allOut[6] = {true, true, true, true, true, true};
    for (int k = 0; k < 8; ++k) {
        const Vec4 p = mvp * Vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1.0f);
        const float margin = std::abs(p.w) * 1e-5f + 1e-6f;
        const float reach[6] = {p.x + p.w, p.w - p.x, p.y + p.w, p.w - p.y, p.z + p.w, p.w - p.z};
        for (int i = 0; i < 6; ++i)
            allOut[i] = allOut[i] && reach[i] < -margin; // NaN: not out
    }
    return std::none_of(allOut, allOut + 6, [](bool b) { return b; });
}

} // namespace platform::gles
