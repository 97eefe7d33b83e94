// Meshes: triangles with positions and texture coordinates, in the object's local space.
//
// The built-in shapes are centred on the origin and one unit across:
//   quad      in the x-y plane, facing the camera (-z), uv (0,0) at the bottom-left corner
//   box       a unit cube, each face mapped 0..1
//   cylinder  a disk along local z (radius 0.5, from z = -0.5 to 0.5) whose caps are mapped
//             flat: u = 0.5 + x / (2r), v = 0.5 + y / (2r), so a wheel picture lies on the cap;
//             its side shows the picture's colour at kSideRadius of the radius at each
//             angle: a wheel's rim colour, not its face stretched around
//   sphere    radius 0.5, longitude along u, latitude along v
// A scene file may give its own simple meshes as flat arrays (fromArrays).
//
//   auto wheel = Mesh::cylinder();
//   auto plate = Mesh::fromArrays("plate", {0,0,0, 1,0,0, 0,1,0}, {0,0, 1,0, 0,1}, {0,1,2});
#pragma once

#include "platform/math.h"
#include "platform/render/gpu_resource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct Vertex {
    Vec3 position;
    Vec2 uv;
};

struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices; // triangles; 16-bit as every GL ES device can draw
    Vec3 boundsMin{0, 0, 0};
    Vec3 boundsMax{0, 0, 0};

    // Filled once by the renderer that uploads the mesh (see gpu_resource.h).
    mutable std::shared_ptr<GpuResource> gpu;

    static std::shared_ptr<Mesh> quad();
    static std::shared_ptr<Mesh> box();
    // Where the cylinder's side samples the cap picture, as a share of its radius.
    static constexpr float kSideRadius = 0.98f;
    static std::shared_ptr<Mesh> cylinder(int segments = 48);
    static std::shared_ptr<Mesh> sphere(int longitudes = 32, int latitudes = 16);
    // A mesh from flat arrays: 3 floats per position, 2 per uv (may be empty: all zero), and
    // 3 indices per triangle. nullptr when the arrays disagree, an index is out of range, a
    // value is not finite or there are more than 65,536 vertices.
    static std::shared_ptr<Mesh> fromArrays(std::string name, std::span<const float> positions,
                                            std::span<const float> uvs,
                                            std::span<const std::uint32_t> indices);
    // The built-in shape of that name ("quad", "box", "cylinder", "sphere"); nullptr otherwise.
    static std::shared_ptr<Mesh> builtin(std::string_view name);

    void computeBounds();
};

} // namespace platform
