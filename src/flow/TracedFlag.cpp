/*
 * Stores a changed value first, then traces it; without a current world it changes silently.
 */
#include "flow/TracedFlag.h"

#include "platform/world.h"

TracedFlag& TracedFlag::operator=(bool value) {
    if (value == value_) return *this;
    value_ = value;
    if (platform::World* w = platform::World::current())
        w->trace().emit("flag", {{"name", name_}, {"value", value_}});
    return *this;
}
