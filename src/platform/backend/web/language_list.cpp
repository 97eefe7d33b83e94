/*
 * Tries the entries from left to right, normalising each before languageFromLocale() judges it.
 */
#include "platform/backend/web/language_list.h"

#include "platform/locale.h"

#include <cctype>

namespace platform::web {

std::string preferredLanguageCode(std::string_view list) {
    size_t start = 0;
    // The last entry ends at list.size(), so start then passes the size and the loop stops: for
    // "sv", end is 2 and start becomes 3.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        std::string code;
        for (char c : list.substr(start, end - start)) {
            if (c == ' ') continue;
            code += c == '-' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
        }
        if (code.size() >= 2 && languageFromLocale(code) != SystemLanguage::Unknown) return code;
        start = end + 1;
    }
    return "en";
}

} // namespace platform::web
