// An interface button: a click calls a method by name on the components of a target object,
// as the scene binds it ("LanguageButton" calls languageManager's click handler, say). The
// clickable area is the RectTransform of the button's own object.
//
//   auto& b = flag.addComponent<UIButton>();
//   b.target = &flag;                // or leave null and name it: b.targetName = "LanguageButton"
//   b.method = "onFlagClick";
//   b.click();                       // what a primary-button release over it does
#pragma once

#include "platform/call.h"
#include "platform/component.h"

#include <string>

namespace platform {

class GameObject;

class UIButton : public Component {
  public:
    GameObject* target = nullptr;
    std::string targetName; // used when target is null: the first active object of that name
    std::string method;
    CallArg argument; // passed to the method (none by default)
    bool interactable = true;

    // Calls the method when the button is enabled, active and interactable; returns how
    // many components took the call (0 when nothing happened).
    int click();
};

} // namespace platform
