/*
 * Finds buttons by walking the world's UIButton components, and makes a click out of a press and a
 * release whose hits agree.
 */
#include "platform/render/ui_hit_test.h"

#include "platform/input/input.h"
#include "platform/render/rect_transform.h"
#include "platform/render/ui_button.h"
#include "platform/world.h"

namespace platform {

UIButton* uiButtonAt(World& world, const Vec2& screenPoint, const Vec2& screenSize) {
    if (!isFinite(screenPoint)) return nullptr;
    UIButton* top = nullptr;
    world.forEachOfType<UIButton>([&](UIButton& b) {
        if (!b.enabled() || !b.interactable) return;
        const auto* rt = b.gameObject().getComponent<RectTransform>();
        // A later hit replaces an earlier one, so the last button visited wins.
        if (rt && rt->screenRect(screenSize).contains(screenPoint)) top = &b;
    });
    return top;
}

UIButton* UIClicks::update(World& world) {
    const Input& in = world.input();
    const Vec2 screen{float(in.screenWidth()), float(in.screenHeight())};
    // The press is handled before the release, so both in one frame still make a click.
    if (in.getMouseButtonDown(0)) pressed_ = uiButtonAt(world, in.mousePosition(), screen);
    if (!in.getMouseButtonUp(0)) return nullptr;
    UIButton* over = uiButtonAt(world, in.mousePosition(), screen);
    const bool same = over && over == pressed_;
    // Cleared before click() runs and also after a miss: one press serves one release at most.
    pressed_ = nullptr;
    if (!same) return nullptr;
    over->click();
    return over;
}

} // namespace platform
