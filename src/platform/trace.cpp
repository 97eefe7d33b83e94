/*
 * Builds one JSON line per event, stamped from the shared clock, and hands it to the sink; without
 * a sink it does nothing.
 */
#include "platform/trace.h"

#include "platform/time.h"

#include <cmath>

namespace platform {

void Trace::emit(std::string_view type, nlohmann::json fields) {
    if (!sink_) return;
    nlohmann::ordered_json line;
    // Rounded to microseconds: 1.23456789 becomes 1.234568.
    line["t"] = std::round(time_.time * 1e6) / 1e6;
    line["frame"] = time_.frameCount;
    line["type"] = std::string(type);
    if (fields.is_object())
        for (auto& [k, v] : fields.items())
            line[k] = v;
    // Invalid UTF-8 is replaced, where dump would otherwise throw.
    sink_(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace platform
