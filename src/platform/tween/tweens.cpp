#include "platform/tween/tweens.h"

namespace platform {

void Tweens::advance(float) {}
void Tweens::stopAll() {}

} // namespace platform
