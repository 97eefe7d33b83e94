#include "platform/physics/physics.h"

namespace platform {

void Physics::fixedStep(float) {}

} // namespace platform
