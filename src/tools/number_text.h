// A number as the input files and the monkey's messages write it: printf's text for one
// double, in the C locale the game runs in.
//
//   numberText("%.17g", t)   // every digit a double needs to read back the same
//   numberText("%.3f", s)    // milliseconds
#pragma once

#include <cstdio>
#include <string>

namespace tools {

inline std::string numberText(const char* format, double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

} // namespace tools
