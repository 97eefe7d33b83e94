#include "platform/backend/gles/mesh_visibility.h"

#include <algorithm>
#include <cmath>

namespace platform::gles {

bool meshMayShow(const MeshDraw& d, const Mat4& viewProj) {
    if (!d.mesh || d.mesh->vertices.empty()) return true;
    Vec3 lo = d.mesh->vertices[0].position, hi = lo;
    for (const Vertex& v : d.mesh->vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const Mat4 mvp = viewProj * d.model;
    // For each clip plane, whether every corner lies outside it (in clip space, before the
    // division, so that corners behind the eye count rightly too). A small margin keeps
    // rounding from dropping a mesh that touches the edge.
    bool allOut[6] = {true, true, true, true, true, true};
    for (int k = 0; k < 8; ++k) {
        const Vec4 p = mvp * Vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1.0f);
        const float margin = std::abs(p.w) * 1e-3f + 1e-5f;
        const float reach[6] = {p.x + p.w, p.w - p.x, p.y + p.w, p.w - p.y, p.z + p.w, p.w - p.z};
        for (int i = 0; i < 6; ++i)
            allOut[i] = allOut[i] && reach[i] < -margin; // NaN: not out
    }
    return std::none_of(allOut, allOut + 6, [](bool b) { return b; });
}

} // namespace platform::gles
