#include "scenery/bgScroller.h"

#include "platform/scene/registry.h"

platform::Routine bgScroller::speedUp() {
    co_return;
}
platform::Routine bgScroller::speedUp2x() {
    co_return;
}
platform::Routine bgScroller::slowDown() {
    co_return;
}
platform::Routine bgScroller::slowDown2x() {
    co_return;
}

namespace {
const platform::Registration<bgScroller> kReg{"bgScroller",
                                              {
                                                  platform::field("speed", &bgScroller::speed),
                                              }};
} // namespace
