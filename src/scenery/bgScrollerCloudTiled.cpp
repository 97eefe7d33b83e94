#include "scenery/bgScrollerCloudTiled.h"

#include "platform/scene/registry.h"

platform::Routine bgScrollerCloudTiled::speedUp() {
    co_return;
}
platform::Routine bgScrollerCloudTiled::speedUp2x() {
    co_return;
}
platform::Routine bgScrollerCloudTiled::slowDown() {
    co_return;
}
platform::Routine bgScrollerCloudTiled::slowDown2x() {
    co_return;
}

namespace {
const platform::Registration<bgScrollerCloudTiled> kReg{
    "bgScrollerCloudTiled",
    {
        platform::field("speed", &bgScrollerCloudTiled::speed),
    }};
} // namespace
