#include "scenery/layerScroll.h"

#include "platform/render/camera.h"
#include "platform/world.h"
#include "scenery/slideStep.h"

#include <cmath>

namespace scenery {

namespace {
// Shared by every layer: a step is the same for all layers of a speed, and depends on nothing
// but the question.
SlideStep g_steps;
} // namespace

void slideAndWrap(platform::Component& layer, float speed, const platform::Vec3& start, float tileSizeX) {
    platform::World& w = layer.world();
    const platform::Camera* camera = platform::Camera::main(w);
    if (!camera) return;
    const float d = w.time().deltaTime * speed;
    platform::Transform& t = layer.transform();
    // The step along the camera's right-hand axis, put on a grid of 1/65536 unit: sums of such
    // steps are exact within 256 units of the origin, so the tiles of a layer, which add the
    // same steps at different places, stay exactly a tile apart and reach their ends together.
    t.translateWorld(g_steps.along(camera->transform().rotation(), d));
    // A tile of no width would put the end at the start itself: no jump at all, rather than
    // one every frame.
    if (!(tileSizeX > 0)) return;
    const float x = t.position().x;
    if (x < start.x + tileSizeX) return;
    // Back by whole tiles, keeping what the layer went past the end: put back on the start
    // itself, it would lose up to a frame's way at every jump, a visible hitch at speed. y and z
    // go back to the start.
    t.setPosition({start.x + std::fmod(x - start.x, tileSizeX), start.y, start.z});
}

platform::Routine speedRamp(float* speed, Ramp ramp) {
    std::int32_t counter = 0;
    *speed += ramp.change;
    co_await platform::nextFrame();
    while (++counter < ramp.steps) {
        *speed += ramp.change;
        co_await platform::nextFrame();
    }
}

} // namespace scenery
