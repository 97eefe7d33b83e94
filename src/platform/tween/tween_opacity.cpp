// The opacity of an object's renderer as a tween property: the alpha of the renderer's own
// material colour (material() copies the shared material on first use, so the fade touches
// no other renderer).
#include "platform/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tweens.h"

#include <algorithm>

namespace platform {

namespace {

constexpr FloatProperty kOpacity{
    [](const TweenTarget& t, float& v) {
        MeshRenderer* r = attachedAs<MeshRenderer>(t);
        if (!r) return false;
        v = r->material()->color.w;
        return true;
    },
    [](const TweenTarget& t, float v) {
        MeshRenderer* r = attachedAs<MeshRenderer>(t);
        if (!r) return false;
        r->material()->color.w = std::clamp(v, 0.0f, 1.0f);
        return true;
    },
};

} // namespace

TweenId Tweens::fadeTo(GameObject& obj, float opacity, const TweenOptions& options) {
    MeshRenderer* renderer = obj.getComponent<MeshRenderer>();
    if (!renderer) {
        logMissing("MeshRenderer on " + detail::quotedName(obj), "fadeTo");
        return {};
    }
    return startFloat({&obj, renderer}, kOpacity, opacity, options, "fade");
}

} // namespace platform
