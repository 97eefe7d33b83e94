// The draw list: everything one picture shows, in the order the renderer draws it.
//
//   1. opaque meshes (depth-tested and written), in scene order
//   2. transparent meshes and particle systems, back to front by camera depth; at equal
//      depth the lower sorting order first, then scene order
//   3. interface images and text labels on top, in scene order (later on top)
// Visible means: an enabled renderer (or UI element, or particle system) on an active object,
// with a mesh; a material whose colour has zero alpha shows nothing and is left out. A
// renderer without a material draws plain white.
//
// The list points into the world's objects; use it before the world changes.
//
//   View view = perspectiveView(camera.transform(), 60, 0.3f, 1000, {w, h});
//   DrawList list = buildDrawList(world, view);
//   renderer.draw(list);
#pragma once

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/rect_transform.h"
#include "platform/render/view.h"

#include <vector>

namespace platform {

class World;
class ParticleSystem;
class UIText;

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    float depth = 0; // camera-space z of the object's origin
    int sortingOrder = 0;
};

struct TransparentDraw {
    int mesh = -1;                             // index into DrawList::transparentMeshes, or
    const ParticleSystem* particles = nullptr; // a particle system
    float depth = 0;
    int sortingOrder = 0;
};

struct UIDraw {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Rect rect; // screen pixels, origin bottom-left
    Vec4 color{1, 1, 1, 1};
    const Texture* texture = nullptr; // image sprite (null: plain colour)
    const UIText* text = nullptr;     // text label
    float scale = 1;                  // interface pixels -> screen pixels
};

struct DrawList {
    View view;
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparentMeshes; // storage; drawn through `transparent`
    std::vector<TransparentDraw> transparent;
    std::vector<UIDraw> ui;
};

DrawList buildDrawList(World& world, const View& view);
// Fills an existing list, reusing its storage (no allocation once it has grown).
void buildDrawList(World& world, const View& view, DrawList& out);

} // namespace platform
