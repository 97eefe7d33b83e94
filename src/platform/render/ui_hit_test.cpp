/*
 * Turns pointer input into button clicks: a scan over the world finds the button under the point,
 * and the update pair remembers the pressed button until a release decides.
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
        // No early exit: a later match replaces an earlier one.
        if (rt && rt->screenRect(screenSize).contains(screenPoint)) top = &b;
    });
    return top;
}

UIButton* UIClicks::update(World& world) {
    const Input& in = world.input();
    if (!in.getMouseButtonDown(0) && !in.getMouseButtonUp(0)) return nullptr;
    const Vec2 screen{float(in.screenWidth()), float(in.screenHeight())};
    return update(in, uiButtonAt(world, in.mousePosition(), screen));
}

UIButton* UIClicks::update(const Input& in, UIButton* under) {
    // Stored before the release is tested, so a press and release in one frame still click.
    if (in.getMouseButtonDown(0)) pressed_ = under;
    if (!in.getMouseButtonUp(0)) return nullptr;
    UIButton* over = under;
    const bool same = over && over == pressed_;
    // Each release forgets the press, whether it clicked or not.
    pressed_ = nullptr;
    if (!same) return nullptr;
    over->click();
    return over;
}

} // namespace platform
