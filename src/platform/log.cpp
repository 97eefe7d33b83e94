#include "platform/log.h"

#include <charconv>
#include <cmath>
#include <cstdio>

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
#if defined(__cpp_lib_to_chars)
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string s(buf, res.ptr);
#else
    // A standard library without floating-point to_chars (the browser build's): the same
    // text, which to_chars defines as printf's %.7g in the C locale (the only one there).
    std::string s(buf, size_t(std::snprintf(buf, sizeof buf, "%.7g", double(value))));
#endif
    // Trim a trailing exponent-less fraction of zeros ("20.00000" never appears with
    // general format, but keep "1e+20" style as is).
    return s;
}

} // namespace platform
