#include "scenery/layerScroll.h"

#include "platform/render/camera.h"
#include "platform/world.h"

namespace scenery {

void slideAndWrap(platform::Component& layer, float speed, const platform::Vec3& start, float tileSizeX) {
    platform::World& w = layer.world();
    const platform::Camera* camera = platform::Camera::main(w);
    if (!camera) return;
    const float d = w.time().deltaTime * speed;
    platform::Transform& t = layer.transform();
    t.translate({d, 0, 0}, &camera->transform());
    // A tile of no width would put the end at the start itself: no jump at all, rather than
    // one every frame.
    if (tileSizeX > 0 && t.position().x >= start.x + tileSizeX) t.setPosition(start);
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
