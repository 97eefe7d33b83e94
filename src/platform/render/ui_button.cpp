/*
 * Resolves a button's receiver at click time, by pointer or else by name, and hands the bound
 * method and argument to dispatch.
 */
#include "platform/render/ui_button.h"

#include "platform/dispatch.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/world.h"

namespace platform {

int UIButton::click() {
    if (!interactable || !isActiveAndEnabled() || method.empty()) return 0;
    if (target) return dispatch(*target, method, argument, CallVia::Button);
    // The name is looked up afresh on each click; the result is not kept in target.
    const Ref<GameObject> named =
        targetName.empty() ? Ref<GameObject>(nullptr, "button target") : lookup(world(), targetName);
    if (GameObject* t = named.orLog("button \"" + method + "\" on " + detail::quotedName(gameObject())))
        return dispatch(*t, method, argument, CallVia::Button);
    return 0;
}

} // namespace platform
