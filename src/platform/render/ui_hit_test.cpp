#include "platform/render/ui_hit_test.h"

#include "platform/render/rect_transform.h"
#include "platform/render/ui_button.h"
#include "platform/world.h"

namespace platform {

UIButton* uiButtonAt(World& world, const Vec2& screenPoint, const Vec2& screenSize) {
    if (!isFinite(screenPoint)) return nullptr;
    UIButton* top = nullptr;
    for (UIButton* b : world.findObjectsOfType<UIButton>()) {
        if (!b->enabled() || !b->interactable) continue;
        const auto* rt = b->gameObject().getComponent<RectTransform>();
        if (rt && rt->screenRect(screenSize).contains(screenPoint)) top = b;
    }
    return top;
}

} // namespace platform
