#include "scenery/MovingDecal.h"

#include "platform/scene/registry.h"
#include "platform/world.h"

#include <algorithm>

namespace {
// How far a target lies from the start, at most, in x and in y.
constexpr float kReach = 0.3f;
// The up axis the decal keeps as nearly as it can.
constexpr platform::Vec3 kUp{0, 0, -1};
} // namespace

void MovingDecal::start() {
    origin = transform().position();
    const int k = world().random().range(200, 300);
    invokeRepeating("ChangeTarget", 0.01f, static_cast<float>(k) / 100.0f);
}

void MovingDecal::update() {
    const platform::Vec3 p = transform().position();
    const platform::Vec3 moved = p + std::clamp(rate, 0.0f, 1.0f) * (target - p);
    transform().setPosition(moved);
    const platform::Vec3 d = target - moved;
    if (platform::dot(d, d) < 1e-10f) return;
    // Along the up axis itself there is no way to keep up up: the decal keeps its rotation
    // rather than take an arbitrary one.
    const platform::Vec3 side = platform::cross(kUp, d);
    if (platform::dot(side, side) < 1e-10f * platform::dot(d, d)) return;
    transform().setRotation(platform::lookRotation(d, kUp));
}

void MovingDecal::ChangeTarget() {
    const float r1 = world().random().range(-kReach, kReach);
    const float r2 = world().random().range(-kReach, kReach);
    target = {origin.x + r1, origin.y + r2, origin.z};
}

std::span<const platform::Callable> MovingDecal::callables() const {
    static const platform::Callable table[] = {
        platform::method<&MovingDecal::ChangeTarget>("ChangeTarget"),
    };
    return table;
}

namespace {
const platform::Registration<MovingDecal> kReg{
    "MovingDecal", {}, {.calls = {platform::sendsOwn("ChangeTarget")}}};
} // namespace
