#include "scenery/bgScrollerTerrain.h"

#include "platform/scene/registry.h"

platform::Routine bgScrollerTerrain::speedUp() {
    co_return;
}
platform::Routine bgScrollerTerrain::speedUp2x() {
    co_return;
}
platform::Routine bgScrollerTerrain::slowDown() {
    co_return;
}
platform::Routine bgScrollerTerrain::slowDown2x() {
    co_return;
}

namespace {
const platform::Registration<bgScrollerTerrain> kReg{
    "bgScrollerTerrain",
    {
        platform::field("tileSizeX", &bgScrollerTerrain::tileSizeX),
        platform::field("speed", &bgScrollerTerrain::speed),
    }};
} // namespace
