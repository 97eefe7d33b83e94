#include "scenery/smoothSpeed.h"

#include "platform/input/input.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>

namespace {
// How far the object may go along x before it is put back.
constexpr float kReach = 100;
} // namespace

void smoothSpeed::start() {
    startPos = transform().position();
}

void smoothSpeed::update() {
    if (world().input().getMouseButtonUp(0)) {
        speeding = !speeding;
        startShit();
    }
    if (transform().position().x > startPos.x + kReach) transform().setPosition(startPos);
}

void smoothSpeed::startShit() {
    const float from = speeding ? 1.0f : 0.0f;
    world().tweens().value(gameObject(), from, 1.0f - from,
                           {.time = 3.0f,
                            .ease = platform::Ease::Linear,
                            .space = platform::Space::Local,
                            .onUpdate = "speedTween"});
}

void smoothSpeed::speedTween(float) {}

void smoothSpeed::MoveObject(platform::Transform& thisTransform, platform::Vec3 startPos,
                             platform::Vec3 endPos, float time) {
    const float step = world().time().deltaTime / time;
    // No frame time, or a time of zero, below zero or not a number: the fraction would never
    // reach 1 and the loop never end.
    if (!(std::isfinite(step) && step > 0)) {
        thisTransform.setPosition(endPos);
        return;
    }
    float i = 0;
    while (i < 1) {
        // A step too small to change the fraction any more would loop for good: finish instead.
        const float next = i + step;
        i = next > i ? next : 1.0f;
        thisTransform.setPosition(startPos + (endPos - startPos) * std::clamp(i, 0.0f, 1.0f));
    }
}

std::span<const platform::Callable> smoothSpeed::callables() const {
    static const platform::Callable table[] = {
        platform::method<&smoothSpeed::speedTween>("speedTween"),
    };
    return table;
}

namespace {
const platform::Registration<smoothSpeed> kReg{
    "smoothSpeed", {}, {.calls = {platform::sendsOwn("speedTween")}}};
} // namespace
