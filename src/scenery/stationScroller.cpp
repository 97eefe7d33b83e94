#include "scenery/stationScroller.h"

#include "platform/scene/registry.h"

void stationScroller::spawnStation(int) {}

platform::Routine stationScroller::clickedMovingStation() {
    co_return;
}

namespace {
const platform::Registration<stationScroller> kReg{
    "stationScroller",
    {
        platform::field("stationColors", &stationScroller::stationColors),
        platform::field("scrollSpeed", &stationScroller::scrollSpeed),
        platform::field("tileSizeX", &stationScroller::tileSizeX),
        platform::field("stationPrefap", &stationScroller::stationPrefap),
    }};
} // namespace
