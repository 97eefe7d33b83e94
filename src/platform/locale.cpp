/*
 * Maps locale names and the process's environment to a SystemLanguage, and a SystemLanguage back
 * to its English name. One table serves both directions and is scanned from the top, so the first
 * matching row wins. The environment lookup only chooses which strings to try and leaves parsing
 * them to languageFromLocale. Nothing is cached: each call reads the environment again.
 */
#include "platform/locale.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

struct Entry {
    std::string_view code;
    SystemLanguage language;
    std::string_view name;
};

// Codes must be lower-case letters only, because the lookup key is built that way. Rows that share
// a language ("nb", "nn", "no") need the same name, since languageName returns the first one.
constexpr Entry kTable[] = {
    {"af", SystemLanguage::Afrikaans, "Afrikaans"},
    {"ar", SystemLanguage::Arabic, "Arabic"},
    {"eu", SystemLanguage::Basque, "Basque"},
    {"be", SystemLanguage::Belarusian, "Belarusian"},
    {"bg", SystemLanguage::Bulgarian, "Bulgarian"},
    {"ca", SystemLanguage::Catalan, "Catalan"},
    {"zh", SystemLanguage::Chinese, "Chinese"},
    {"cs", SystemLanguage::Czech, "Czech"},
    {"da", SystemLanguage::Danish, "Danish"},
    {"nl", SystemLanguage::Dutch, "Dutch"},
    {"en", SystemLanguage::English, "English"},
    {"et", SystemLanguage::Estonian, "Estonian"},
    {"fo", SystemLanguage::Faroese, "Faroese"},
    {"fi", SystemLanguage::Finnish, "Finnish"},
    {"fr", SystemLanguage::French, "French"},
    {"de", SystemLanguage::German, "German"},
    {"el", SystemLanguage::Greek, "Greek"},
    {"he", SystemLanguage::Hebrew, "Hebrew"},
    {"hu", SystemLanguage::Hungarian, "Hungarian"},
    {"is", SystemLanguage::Icelandic, "Icelandic"},
    {"id", SystemLanguage::Indonesian, "Indonesian"},
    {"it", SystemLanguage::Italian, "Italian"},
    {"ja", SystemLanguage::Japanese, "Japanese"},
    {"ko", SystemLanguage::Korean, "Korean"},
    {"lv", SystemLanguage::Latvian, "Latvian"},
    {"lt", SystemLanguage::Lithuanian, "Lithuanian"},
    {"nb", SystemLanguage::Norwegian, "Norwegian"},
    {"nn", SystemLanguage::Norwegian, "Norwegian"},
    {"no", SystemLanguage::Norwegian, "Norwegian"},
    {"pl", SystemLanguage::Polish, "Polish"},
    {"pt", SystemLanguage::Portuguese, "Portuguese"},
    {"ro", SystemLanguage::Romanian, "Romanian"},
    {"ru", SystemLanguage::Russian, "Russian"},
    {"sh", SystemLanguage::SerboCroatian, "SerboCroatian"},
    {"hr", SystemLanguage::SerboCroatian, "SerboCroatian"},
    {"sr", SystemLanguage::SerboCroatian, "SerboCroatian"},
    {"sk", SystemLanguage::Slovak, "Slovak"},
    {"sl", SystemLanguage::Slovenian, "Slovenian"},
    {"es", SystemLanguage::Spanish, "Spanish"},
    {"sv", SystemLanguage::Swedish, "Swedish"},
    {"th", SystemLanguage::Thai, "Thai"},
    {"tr", SystemLanguage::Turkish, "Turkish"},
    {"uk", SystemLanguage::Ukrainian, "Ukrainian"},
    {"vi", SystemLanguage::Vietnamese, "Vietnamese"},
};

} // namespace

SystemLanguage languageFromLocale(std::string_view locale) {
    // Without this test "C" would become the code "c", which has no row, and give Unknown. The
    // last condition takes in names such as "C.UTF-8".
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.")
        return SystemLanguage::English;
    std::string code;
    // Keeps the leading letters in lower case: "pt_BR.UTF-8" gives "pt". The whole run must equal
    // a code, so "fil" does not match "fi".
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const auto& e : kTable)
        if (e.code == code) return e.language;
    return SystemLanguage::Unknown;
}

SystemLanguage systemLanguageFromEnvironment(const std::function<bool(SystemLanguage)>& available) {
    std::string_view locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // gettext ignores LANGUAGE in the C locale, whose output is meant to stay as it is.
    const char* list = std::getenv("LANGUAGE");
    if (list && !locale.empty() && locale != "C" && locale != "POSIX") {
        std::string_view rest = list;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            // Without a colon the count is npos, so the entry is all that remains and the loop
            // ends after it.
            const std::string_view entry = rest.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            // languageFromLocale reads an empty string as English, so in ":fi" the empty entry
            // would win over Finnish.
            if (entry.empty()) continue;
            const SystemLanguage language = languageFromLocale(entry);
            // With only English available, "xx:fi:en" passes over the unknown "xx" and the
            // rejected "fi" and returns English.
            if (language != SystemLanguage::Unknown && (!available || available(language))) return language;
        }
    }
    // `available` is not asked here, so the result may be a language it would reject, or Unknown.
    return languageFromLocale(locale);
}

std::string_view languageName(SystemLanguage language) {
    for (const auto& e : kTable)
        if (e.language == language) return e.name;
    return "Unknown";
}

} // namespace platform
