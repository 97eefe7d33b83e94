#include "platform/render/ui_button.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace platform {

int UIButton::click() {
    if (!interactable || !isActiveAndEnabled() || method.empty()) return 0;
    GameObject* t = target ? target : (targetName.empty() ? nullptr : world().find(targetName));
    return t ? t->sendMessage(method, argument) : 0;
}

} // namespace platform
