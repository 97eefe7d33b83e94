#include "platform/log.h"

#include <charconv>
#include <cmath>

namespace platform {

void Log::write(std::string_view line) {
    if (echo_) {
        std::fwrite(echoPrefix_.data(), 1, echoPrefix_.size(), echo_);
        std::fwrite(line.data(), 1, line.size(), echo_);
        std::fputc('\n', echo_);
        std::fflush(echo_);
    }
    if (capturing_) lines_.emplace_back(line);
    if (listener_) listener_(line);
}

std::string formatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string s(buf, res.ptr);
    // Trim a trailing exponent-less fraction of zeros ("20.00000" never appears with
    // general format, but keep "1e+20" style as is).
    return s;
}

} // namespace platform
