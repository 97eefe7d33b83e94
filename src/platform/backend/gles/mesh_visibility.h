// Whether a mesh of a draw list can show at all: false only when its bounding box lies wholly
// beyond one side of the view (left, right, below, above, nearer than the near plane or beyond
// the far one), so that leaving it out changes no pixel. The renderer skips such meshes, and
// their textures are neither decoded nor uploaded until they come into view.
//
//   if (meshMayShow(draw, list.view.projection * list.view.view)) draw it;
#pragma once

#include "platform/render/draw_list.h"

namespace platform::gles {

bool meshMayShow(const MeshDraw& d, const Mat4& viewProj);

} // namespace platform::gles
