#include "conductor/MovingConductor.h"

#include "platform/scene/registry.h"

void MovingConductor::initConductor(platform::Vec3, platform::Vec3) {}

platform::Routine MovingConductor::bodyReset() {
    co_return;
}

namespace {
const platform::Registration<MovingConductor> kReg{"MovingConductor"};
} // namespace
