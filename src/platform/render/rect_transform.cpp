/*
 * Turns anchor, pivot, size and offset into a rectangle in screen pixels. screenRect() climbs to
 * the nearest ancestor with a RectTransform, resolves that one first by calling itself, and places
 * this element inside the result.
 */
#include "platform/render/rect_transform.h"

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>

namespace platform {

float uiScale(const Vec2& screenSize) {
    const float s = screenSize.y / kUIReferenceHeight;
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

Rect RectTransform::placeIn(const Rect& parent, float scale) const {
    const Vec2 anchorPoint = parent.min + anchor * parent.size();
    const Vec2 sz = size * scale;
    Rect r;
    r.min = anchorPoint + offset * scale - pivot * sz;
    r.max = r.min + sz;
    return r;
}

Rect RectTransform::screenRect(const Vec2& screenSize) const {
    Rect parentRect{{0, 0}, screenSize};
    bool root = true;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* prt = p->getComponent<RectTransform>()) {
            parentRect = prt->screenRect(screenSize);
            root = false;
            break;
        }
    if (root) {
        const Input& input = world().input();
        // The insets belong to the input model's own screen, so a caller asking about another size
        // gets that whole screen as parent.
        if (screenSize == Vec2(float(input.screenWidth()), float(input.screenHeight()))) {
            const Vec4& in = input.safeInsets();
            parentRect = {{in.x, in.y}, {screenSize.x - in.z, screenSize.y - in.w}};
        }
    }
    // On a 720x1280 portrait screen shorterSide gives 1 instead of about 1.78. Each ancestor picks
    // its scale by its own flag.
    const float scale =
        shorterSide ? uiScale(Vec2(std::min(screenSize.x, screenSize.y))) : uiScale(screenSize);
    return placeIn(parentRect, scale);
}

} // namespace platform
