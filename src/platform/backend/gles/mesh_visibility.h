// Two questions the renderer asks of a draw list, answered from bounding boxes.
//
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

// Whether drawing the list in its order, without a depth test, gives the very same picture:
// true when everything drawn lies, by its bounding box, in front of every opaque mesh drawn
// before it (a mesh at the same depth, or one crossing the eye's plane, answers false). Then
// the test would never turn a fragment away.
bool drawOrderSuffices(const DrawList& list);

} // namespace platform::gles
