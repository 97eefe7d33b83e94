// Whether an object's animation player has a clip of that name (the scene check asks).
#pragma once

#include <string_view>

namespace platform {

class GameObject;

bool hasClip(const GameObject& object, std::string_view clip);

} // namespace platform
