#include "platform/scene/clip_lookup.h"

#include "platform/game_object.h"

namespace platform {

// Until animation players exist no object has clips.
bool hasClip(const GameObject&, std::string_view) {
    return false;
}

} // namespace platform
