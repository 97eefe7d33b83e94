#include "platform/animation/animation_system.h"

namespace platform {

void AnimationSystem::advance(float) {}

} // namespace platform
