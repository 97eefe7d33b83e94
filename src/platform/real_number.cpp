/*
 * Accepts text only when the whole of it is one number, through from_chars where the library reads
 * reals and through strtod elsewhere.
 */
#include "platform/real_number.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {

bool parseRealWithStrtod(std::string_view text, double& out) {
    // strtod takes more than from_chars does: leading spaces, '+', hexadecimal. Refuse those.
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty()) return false;
    const char first = digits.front();
    // Tested after the minus has been taken off, so "-+1" and "- 1" are refused as well.
    if (first == '+' || first == '-' || first == ' ' || (first >= '\t' && first <= '\r')) return false;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return false;
    const std::string copy(text); // strtod wants the terminating NUL
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
    out = v;
    return true;
}

bool parseReal(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars)
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // "1.5x" parses without an error but stops at the x; the end test refuses it.
    return ec == std::errc() && end == text.data() + text.size();
#else
    return parseRealWithStrtod(text, out);
#endif
}

} // namespace platform
