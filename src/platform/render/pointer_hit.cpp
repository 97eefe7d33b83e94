#include "platform/render/pointer_hit.h"

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/world.h"

#include <limits>

namespace platform {

namespace {

// A press, a release or a touch that began: the moments someone asks what the pointer is on.
bool pointerActs(const Input& in) {
    if (in.getMouseButtonDown(0) || in.getMouseButtonUp(0)) return true;
    for (int i = 0; i < in.touchCount(); ++i)
        if (in.getTouch(i).phase == TouchPhase::Began) return true;
    return false;
}

} // namespace

void PointerHits::update(World& world) {
    const Input& in = world.input();
    hit_ = {};
    if (!pointerActs(in)) return;
    const Vec2 screen{float(in.screenWidth()), float(in.screenHeight())};
    hit_.button = uiButtonAt(world, in.mousePosition(), screen);
    clicks_.update(in, hit_.button);
    // Any distance: each reader has its own reach.
    if (const Camera* camera = Camera::main(world))
        hit_.hit = world.physics().raycast(camera->screenPointToRay(in.mousePosition()),
                                           std::numeric_limits<float>::infinity(), hit_.ray);
}

} // namespace platform
