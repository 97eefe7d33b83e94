/*
 * Changes a label's text or colour and, when the world has an action trace, emits the label's
 * resulting state as one event.
 */
#include "platform/render/ui_text.h"

#include "platform/game_object.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {
// "#rrggbbaa", as a scene file writes colours.
std::string hex(const Vec4& c) {
    // A NaN would pass through clamp, so non-finite values become 0 first. 0.5 gives 127.5,
    // rounded to 128: "80".
    const auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255));
    };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c.x), byte(c.y), byte(c.z), byte(c.w));
    return buf;
}
} // namespace

void UIText::trace() {
    if (Trace* t = world().actionTrace())
        t->emit("text", {{"object", gameObject().name()}, {"text", text}, {"colour", hex(color)}});
}

void UIText::setText(std::string value) {
    text = std::move(value);
    trace();
}

void UIText::setColor(const Vec4& value) {
    color = value;
    trace();
}

} // namespace platform
