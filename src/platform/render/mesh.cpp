#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

std::shared_ptr<Mesh> make(std::string name) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    return m;
}

// Corners are not shared between quads, because each face needs its own uv there: a box has 24
// vertices, not 8. The triangles are a b c and a c d, so a second quad (base 4) gets indices 4 5 6
// and 4 6 7.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // a b c d counter-clockwise as seen from outside, starting bottom-left.
    const auto base = std::uint16_t(m.vertices.size());
    m.vertices.push_back({a, {0, 0}});
    m.vertices.push_back({b, {1, 0}});
    m.vertices.push_back({c, {1, 1}});
    m.vertices.push_back({d, {0, 1}});
    for (int i : {0, 1, 2, 0, 2, 3})
        m.indices.push_back(std::uint16_t(base + i));
}

} // namespace

void Mesh::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = {0, 0, 0};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the bounds: x positions
    // 2 and 3 give 2..3, not 0..3.
    boundsMin = boundsMax = vertices.front().position;
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

std::shared_ptr<Mesh> Mesh::quad() {
    auto m = make("quad");
    addQuad(*m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
    m->computeBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::box() {
    auto m = make("box");
    const float h = 0.5f;
    addQuad(*m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}); // front (-z), faces the camera
    addQuad(*m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h});     // back
    addQuad(*m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}); // left
    addQuad(*m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h});     // right
    addQuad(*m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h});     // top
    addQuad(*m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}); // bottom
    m->computeBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(int segments) {
    segments = std::clamp(segments, 3, 1024);
    auto m = make("cylinder");
    const float r = 0.5f, h = 0.5f;
    const float step = 2.0f * std::numbers::pi_v<float> / float(segments);
    // Caps: a centre vertex and a ring, mapped flat. The -z cap faces the camera of a wheel
    // seen head-on; its triangles come last, after the back cap and the side, so that a
    // picture drawn without the depth test (a transparent one, in index order) shows its
    // own face in front and not the back cap's face or the side over it.
    const auto cap = [&](float z) {
        const auto centre = std::uint16_t(m->vertices.size());
        m->vertices.push_back({{0, 0, z}, {0.5f, 0.5f}});
        for (int i = 0; i < segments; ++i) {
            const float x = r * std::cos(step * float(i)), y = r * std::sin(step * float(i));
            m->vertices.push_back({{x, y, z}, {0.5f + x / (2 * r), 0.5f + y / (2 * r)}});
        }
        for (int i = 0; i < segments; ++i) {
            const auto a = std::uint16_t(centre + 1 + i), b = std::uint16_t(centre + 1 + (i + 1) % segments);
            m->indices.insert(m->indices.end(), {centre, a, b});
        }
    };
    cap(h);
    // Side: the cap picture's rim colour at the same angle, so that the rim seen in perspective
    // shows the edge colour of the picture and none of its face; the seam repeats its first column.
    const auto side = std::uint16_t(m->vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float c = std::cos(step * float(i)), s = std::sin(step * float(i));
        const Vec2 rim{0.5f + 0.5f * kSideRadius * c, 0.5f + 0.5f * kSideRadius * s};
        m->vertices.push_back({{r * c, r * s, -h}, rim});
        m->vertices.push_back({{r * c, r * s, h}, rim});
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = std::uint16_t(side + 2 * i);
        m->indices.insert(m->indices.end(), {a, std::uint16_t(a + 2), std::uint16_t(a + 3), a,
                                             std::uint16_t(a + 3), std::uint16_t(a + 1)});
    }
    cap(-h);
    m->computeBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::sphere(int longitudes, int latitudes) {
    longitudes = std::clamp(longitudes, 3, 200);
    // The largest sphere has 201 * 201 = 40,401 vertices, which still fits 16-bit indices.
    latitudes = std::clamp(latitudes, 2, 200);
    auto m = make("sphere");
    const float pi = std::numbers::pi_v<float>;
    for (int j = 0; j <= latitudes; ++j) {
        const float v = float(j) / float(latitudes);
        const float phi = pi * (v - 0.5f); // -pi/2 (bottom) .. pi/2 (top)
        for (int i = 0; i <= longitudes; ++i) {
            const float u = float(i) / float(longitudes);
            const float theta = 2 * pi * u;
            m->vertices.push_back({{0.5f * std::cos(phi) * std::cos(theta), 0.5f * std::sin(phi),
                                    0.5f * std::cos(phi) * std::sin(theta)},
                                   {u, v}});
        }
    }
    // One more than longitudes because of the seam column. With 32 longitudes row is 33, so the
    // cell at j = 1, i = 0 has a = 33, b = 34, c = 66, d = 67.
    const int row = longitudes + 1;
    for (int j = 0; j < latitudes; ++j)
        for (int i = 0; i < longitudes; ++i) {
            const auto a = std::uint16_t(j * row + i), b = std::uint16_t(a + 1), c = std::uint16_t(a + row),
                       d = std::uint16_t(c + 1);
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    m->computeBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::fromArrays(std::string name, std::span<const float> positions,
                                       std::span<const float> uvs, std::span<const std::uint32_t> indices) {
    // An empty index array passes, as 0 is divisible by 3; the mesh then has vertices but no
    // triangles.
    if (positions.empty() || positions.size() % 3 != 0 || indices.size() % 3 != 0) return nullptr;
    const size_t count = positions.size() / 3;
    if (count > 65536 || (!uvs.empty() && uvs.size() != count * 2)) return nullptr;
    for (float f : positions)
        if (!std::isfinite(f)) return nullptr;
    for (float f : uvs)
        if (!std::isfinite(f)) return nullptr;
    // Tested while still 32-bit: after narrowing, 65,537 would have become 1 and named a wrong
    // vertex.
    for (auto i : indices)
        if (i >= count) return nullptr;
    auto m = make(std::move(name));
    m->vertices.resize(count);
    for (size_t i = 0; i < count; ++i) {
        m->vertices[i].position = {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
        m->vertices[i].uv = uvs.empty() ? Vec2{0, 0} : Vec2{uvs[2 * i], uvs[2 * i + 1]};
    }
    m->indices.reserve(indices.size());
    for (auto i : indices)
        m->indices.push_back(std::uint16_t(i));
    m->computeBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::builtin(std::string_view name) {
    if (name == "quad") return quad();
    if (name == "box" || name == "cube") return box();
    if (name == "cylinder") return cylinder();
    if (name == "sphere") return sphere();
    return nullptr;
}

} // namespace platform
