// A word of the user's (an argument, a word of a script) as a message quotes it: in double
// quotes, and cut after kShownWordLength characters with "..." so that a huge word cannot
// flood the terminal.
//
//   throw Fail{"unknown verb " + shownWord(verb)};   // unknown verb "tapp"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tools {

inline constexpr std::size_t kShownWordLength = 80;

inline std::string shownWord(std::string_view w) {
    std::string q = "\"";
    std::size_t bytes = 0, chars = 0;
    while (bytes < w.size() && chars < kShownWordLength) {
        ++bytes;
        while (bytes < w.size() &&
               (static_cast<unsigned char>(w[bytes]) & 0xC0) == 0x80) // a UTF-8 continuation
            ++bytes;
        ++chars;
    }
    q += w.substr(0, bytes);
    if (bytes < w.size()) q += "...";
    q += '"';
    return q;
}

} // namespace tools
