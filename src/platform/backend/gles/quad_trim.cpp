#include "platform/backend/gles/quad_trim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::gles {

RowAlpha rowAlpha(int width, const std::uint8_t* row) {
    // Any alpha at all, and alpha everywhere, in one pass without branches (which the compiler
    // turns into vector code); then the ends of a non-empty row from its edges.
    unsigned any = 0, all = 255;
    for (int x = 0; x < width; ++x) {
        any |= row[size_t(x) * 4 + 3];
        all &= row[size_t(x) * 4 + 3];
    }
    RowAlpha r;
    r.any = any != 0;
    r.all = all == 255;
    if (r.any) {
        r.first = 0;
        r.last = width - 1;
        while (!row[size_t(r.first) * 4 + 3])
            ++r.first;
        while (!row[size_t(r.last) * 4 + 3])
            --r.last;
    }
    return r;
}

PictureBounds boundsOfRows(int width, int height, const RowAlpha* rows) {
    PictureBounds b;
    b.width = width;
    b.height = height;
    if (width <= 0 || height <= 0 || !rows) return b;
    b.x0 = width;
    b.y0 = height;
    int run = 0;
    for (int y = 0; y < height; ++y) {
        const RowAlpha& r = rows[y];
        if (r.any) {
            b.x0 = std::min(b.x0, r.first);
            b.x1 = std::max(b.x1, r.last + 1);
            b.y0 = std::min(b.y0, y);
            b.y1 = y + 1;
        }
        run = r.all ? run + 1 : 0;
        if (run > b.opaqueY1 - b.opaqueY0) {
            b.opaqueY0 = y + 1 - run;
            b.opaqueY1 = y + 1;
        }
    }
    if (b.x1 == 0) b.x0 = b.y0 = 0; // nothing at all
    return b;
}

PictureBounds pictureBounds(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return boundsOfRows(width, height, nullptr);
    std::vector<RowAlpha> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = rowAlpha(width, rgba + size_t(y) * size_t(width) * 4);
    return boundsOfRows(width, height, rows.data());
}

int quadPieces(const PictureBounds& b, const Material& m, float texelsPerPixel, bool white,
               QuadPiece out[3]) {
    out[0] = {{0, 0}, {1, 1}, false};
    if (!std::isfinite(texelsPerPixel) || b.width <= 0 || b.height <= 0) return 1;
    // Bilinear filtering reads one texel beyond a sample's own; at mipmap level k a texel
    // spans 2^k of level 0's (a little more where a size is odd); two texels of the coarsest
    // level that may be read, and then some, leave room to spare.
    const int level = texelsPerPixel > 1 ? int(std::ceil(std::log2(texelsPerPixel))) : 0;
    if (level > 12) return 1;
    const int margin = 4 << level;
    const bool rows = m.mainTextureScale.y == 1 && m.mainTextureOffset.y == 0;
    const bool cols = m.mainTextureScale.x == 1 && m.mainTextureOffset.x == 0;
    const float w = float(b.width), h = float(b.height);
    if (b.x1 <= b.x0 && rows && cols) return 0; // an empty picture
    const float u0 = cols ? float(std::max(0, b.x0 - margin)) / w : 0;
    const float u1 = cols ? float(std::min(b.width, b.x1 + margin)) / w : 1;
    const float v0 = rows ? float(std::max(0, b.y0 - margin)) / h : 0;
    const float v1 = rows ? float(std::min(b.height, b.y1 + margin)) / h : 1;
    if (!(u0 < u1 && v0 < v1)) return 0;

    // The opaque band runs from edge to edge, so it needs no columns cut; with the rows as the
    // picture has them (not offset) it is a band of the quad too.
    float o0 = float(b.opaqueY0 + (b.opaqueY0 > 0 ? margin : 0)) / h;
    float o1 = float(b.opaqueY1 - (b.opaqueY1 < b.height ? margin : 0)) / h;
    o0 = std::max(o0, v0);
    o1 = std::min(o1, v1);
    if (!white || !rows || !(o0 < o1)) {
        out[0] = {{u0, v0}, {u1, v1}, false};
        return 1;
    }
    int n = 0;
    if (v0 < o0) out[n++] = {{u0, v0}, {u1, o0}, false};
    out[n++] = {{u0, o0}, {u1, o1}, true};
    if (o1 < v1) out[n++] = {{u0, o1}, {u1, v1}, false};
    return n;
}

int scissorPieces(const QuadPiece* pieces, int n, const Mat4& mvp, const Vec2& viewport,
                  ScissorPiece out[3]) {
    if (n <= 0) return 0;
    bool inFront = true;
    auto at = [&](float u, float v) {
        const Vec4 p = mvp * Vec4(u - 0.5f, v - 0.5f, 0, 1);
        inFront = inFront && p.w > 1e-6f;
        return Vec2{(p.x / p.w * 0.5f + 0.5f) * viewport.x, (p.y / p.w * 0.5f + 0.5f) * viewport.y};
    };
    const Vec2 lo = pieces[0].uvMin, hi = pieces[n - 1].uvMax;
    const Vec2 c00 = at(lo.x, lo.y), c10 = at(hi.x, lo.y), c01 = at(lo.x, hi.y), c11 = at(hi.x, hi.y);
    if (!inFront) return -1;
    const Vec2 least = glm::min(glm::min(c00, c10), glm::min(c01, c11));
    const Vec2 most = glm::max(glm::max(c00, c10), glm::max(c01, c11));
    if (!std::isfinite(least.x) || !std::isfinite(least.y) || !std::isfinite(most.x) ||
        !std::isfinite(most.y))
        return -1;
    const int x0 = int(std::clamp(std::floor(least.x), 0.0f, viewport.x));
    const int x1 = int(std::clamp(std::ceil(most.x), 0.0f, viewport.x));
    const int y0 = int(std::clamp(std::floor(least.y), 0.0f, viewport.y));
    const int y1 = int(std::clamp(std::ceil(most.y), 0.0f, viewport.y));
    if (x0 >= x1 || y0 >= y1) return 0;

    // The opaque band as rows of pixels, where the quad lies square on the screen (its texture
    // rows along the screen's rows).
    int b0 = y1, b1 = y1;
    const bool square = std::abs(c10.y - c00.y) < 1e-3f && std::abs(c01.x - c00.x) < 1e-3f;
    for (int i = 0; i < n && square; ++i) {
        if (!pieces[i].opaque) continue;
        const float ya = at(lo.x, pieces[i].uvMin.y).y, yb = at(lo.x, pieces[i].uvMax.y).y;
        const float bottom = std::min(ya, yb), top = std::max(ya, yb);
        // Rows whose centres (r + 0.5) lie within.
        b0 = std::clamp(int(std::ceil(bottom - 0.5f)), y0, y1);
        b1 = std::clamp(int(std::floor(top - 0.5f)) + 1, y0, y1);
        if (b0 >= b1) b0 = b1 = y1;
    }
    const int inner0 = std::clamp(int(std::ceil(least.x - 0.5f)), x0, x1);
    const int inner1 = std::clamp(int(std::floor(most.x - 0.5f)) + 1, x0, x1);
    int k = 0;
    if (y0 < b0) out[k++] = {x0, y0, x1 - x0, b0 - y0, false};
    if (b0 < b1) out[k++] = {x0, b0, x1 - x0, b1 - b0, true, inner0, inner1};
    if (b1 < y1 && b0 < b1) out[k++] = {x0, b1, x1 - x0, y1 - b1, false};
    return k;
}

namespace {

// Whether the covers over row y span columns [x0, x1); and the next row at which the covers
// over it change.
bool rowCovered(int y, int x0, int x1, const std::vector<ScissorPiece>& covers, bool upward, int& next) {
    next = upward ? INT32_MAX : INT32_MIN;
    std::pair<int, int> spans[32];
    int n = 0;
    for (const ScissorPiece& c : covers) {
        const int top = c.y + c.height;
        if (c.y <= y && y < top) {
            if (n < 32) spans[n++] = {c.innerX0, c.innerX1};
            next = upward ? std::min(next, top) : std::max(next, c.y - 1);
        } else if (upward && c.y > y) {
            next = std::min(next, c.y);
        } else if (!upward && top <= y) {
            next = std::max(next, top - 1);
        }
    }
    std::sort(spans, spans + n);
    int reach = x0;
    for (int i = 0; i < n && spans[i].first <= reach; ++i)
        reach = std::max(reach, spans[i].second);
    return reach >= x1;
}

} // namespace

void trimCovered(ScissorPiece& r, const std::vector<ScissorPiece>& covers) {
    if (covers.empty() || r.width <= 0) return;
    int bottom = r.y, top = r.y + r.height, next = 0;
    while (bottom < top && rowCovered(bottom, r.x, r.x + r.width, covers, true, next))
        bottom = std::min(next, top);
    while (top > bottom && rowCovered(top - 1, r.x, r.x + r.width, covers, false, next))
        top = std::max(next + 1, bottom);
    r.y = bottom;
    r.height = top - bottom;
}

int cutQuads(const ScissorPiece& r, const Mat4& mvp, const Vec2& viewport, Vec2 uvScale, Vec2 uvOffset,
             CutQuad out[kMaxCutQuads]) {
    Vec2 px[4]; // the corners in pixels: (0,0), (1,0), (0,1), (1,1) of the quad's texture
    float w[4];
    for (int k = 0; k < 4; ++k) {
        const Vec4 p = mvp * Vec4(float(k & 1) - 0.5f, float(k >> 1) - 0.5f, 0, 1);
        if (!(p.w > 1e-6f)) return -1;
        w[k] = p.w;
        px[k] = {(p.x / p.w * 0.5f + 0.5f) * viewport.x, (p.y / p.w * 0.5f + 0.5f) * viewport.y};
    }
    // Square on the screen, and at one depth, so that the texture runs evenly across it.
    for (int k = 1; k < 4; ++k)
        if (!(std::abs(w[k] - w[0]) <= 1e-6f * w[0])) return -1;
    if (!(std::abs(px[1].y - px[0].y) < 1e-3f && std::abs(px[2].x - px[0].x) < 1e-3f)) return -1;
    const float ax = px[1].x - px[0].x, ay = px[2].y - px[0].y; // pixels per unit of u and of v
    if (!(std::abs(ax) > 1e-6f && std::abs(ay) > 1e-6f)) return 0;
    const float x0 = std::max(float(r.x), std::min(px[0].x, px[1].x));
    const float x1 = std::min(float(r.x + r.width), std::max(px[0].x, px[1].x));
    const float y0 = std::max(float(r.y), std::min(px[0].y, px[2].y));
    const float y1 = std::min(float(r.y + r.height), std::max(px[0].y, px[2].y));
    if (!(x0 < x1 && y0 < y1)) return 0;
    const auto uAt = [&](float x) { return (x - px[0].x) / ax * uvScale.x + uvOffset.x; };
    const auto vAt = [&](float y) { return (y - px[0].y) / ay * uvScale.y + uvOffset.y; };
    const auto ndcX = [&](float x) { return x / viewport.x * 2 - 1; };
    const float nY0 = y0 / viewport.y * 2 - 1, nY1 = y1 / viewport.y * 2 - 1;
    const float v0 = vAt(y0), v1 = vAt(y1);

    // Cut where u passes a whole number, left to right.
    const float uLeft = uAt(x0), uRight = uAt(x1);
    const float lo = std::min(uLeft, uRight), hi = std::max(uLeft, uRight);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return -1;
    const float first = std::floor(lo);
    const float seams = std::max(0.0f, std::ceil(hi) - first - 1); // whole numbers strictly inside
    if (seams + 1 > float(kMaxCutQuads)) return -1;
    const float step = uRight >= uLeft ? 1.0f : -1.0f;
    const float startRepeat = uRight >= uLeft ? first : std::ceil(hi) - 1;
    float xa = x0;
    int n = 0;
    for (int i = 0; i <= int(seams); ++i) {
        const float repeat = startRepeat + step * float(i); // the repeat this piece lies in
        float xb = x1;
        if (i < int(seams)) {
            const float seamU = uRight >= uLeft ? repeat + 1 : repeat;
            xb = px[0].x + (seamU - uvOffset.x) / uvScale.x * ax;
        }
        // Texture coordinates within this repeat: at the seam itself exactly 0 or 1.
        const auto inRepeat = [&](float x, bool seam, float seamEdge) {
            return seam ? seamEdge : std::clamp(uAt(x) - repeat, 0.0f, 1.0f);
        };
        const bool leftSeam = i > 0, rightSeam = i < int(seams);
        const float ua = inRepeat(xa, leftSeam, uRight >= uLeft ? 0.0f : 1.0f);
        const float ub = inRepeat(xb, rightSeam, uRight >= uLeft ? 1.0f : 0.0f);
        out[n++] = {{ndcX(xa), nY0}, {ndcX(xb), nY1}, {ua, v0}, {ub, v1}};
        xa = xb;
    }
    return n;
}

bool isUnitQuad(const Mesh& mesh) {
    if (mesh.vertices.size() != 4 || mesh.indices.size() != 6) return false;
    for (const Vertex& v : mesh.vertices)
        if (v.position.z != 0 || std::abs(v.position.x) != 0.5f || std::abs(v.position.y) != 0.5f ||
            v.uv.x != v.position.x + 0.5f || v.uv.y != v.position.y + 0.5f)
            return false;
    return true;
}

} // namespace platform::gles
