// The slot in which a renderer keeps the GPU copy of a texture or mesh.
//
// A renderer uploads a texture or mesh once and parks its GPU object here, tagged with the
// renderer's own context id; a renderer with another id uploads its own copy in its place. When
// the texture or mesh goes away, so does the resource, and the renderer frees the GPU object at
// its next frame (the renderer's subclass knows how).
#pragma once

#include <cstdint>

namespace platform {

struct GpuResource {
    explicit GpuResource(std::uint64_t ctx) : context(ctx) {}
    virtual ~GpuResource() = default;
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;
    std::uint64_t context; // the id of the renderer that made it
};

} // namespace platform
