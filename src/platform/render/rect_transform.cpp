/*
 * Turns anchors, pivots and interface pixels into screen rectangles, computed afresh on each call.
 */
#include "platform/render/rect_transform.h"

#include "platform/game_object.h"

#include <cmath>

namespace platform {

float uiScale(const Vec2& screenSize) {
    const float s = screenSize.y / kUIReferenceHeight;
    // A zero, negative or non-finite height falls back to 1.
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

Rect RectTransform::placeIn(const Rect& parent, float scale) const {
    const Vec2 anchorPoint = parent.min + anchor * parent.size();
    const Vec2 sz = size * scale;
    Rect r;
    // On a 1280x720 screen with anchor and pivot (1, 0), size 160x160 and offset (-24, 24), min is
    // (1280 - 24 - 160, 24) = (1096, 24).
    r.min = anchorPoint + offset * scale - pivot * sz;
    r.max = r.min + sz;
    return r;
}

Rect RectTransform::screenRect(const Vec2& screenSize) const {
    Rect parentRect{{0, 0}, screenSize};
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* prt = p->getComponent<RectTransform>()) {
            // The recursion takes care of the ancestors further up, hence the break.
            parentRect = prt->screenRect(screenSize);
            break;
        }
    return placeIn(parentRect, uiScale(screenSize));
}

} // namespace platform
