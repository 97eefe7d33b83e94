// The device's language, as the game's language enumeration.
//
// Numbered like the language list of mainstream engines (Danish 8, English 10, ...), so that
// stored values and tables keep their meaning. Read from the environment as gettext reads it:
// the locale is the first of LC_ALL, LC_MESSAGES and LANG that is set; unless that locale is
// "C" (or "POSIX", or nothing is set), the LANGUAGE list ("fi:en") comes first, and its first
// entry in a language the game has wins. "fr_FR.UTF-8" is French, "nb", "nn" and "no" are
// Norwegian, and "C", "POSIX" or nothing set is English. A language not listed is Unknown.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace platform {

enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    Unknown = 42,
};

// Language of an ISO 639-1 code or a POSIX locale name ("fr", "fr_FR.UTF-8", "nb_NO").
SystemLanguage languageFromLocale(std::string_view locale);
// The language of the process's locale environment. `available` tells which languages the
// game has, for the LANGUAGE list (none given: every language of this list).
SystemLanguage systemLanguageFromEnvironment(const std::function<bool(SystemLanguage)>& available = {});
// English name, for logs and tests.
std::string_view languageName(SystemLanguage language);

} // namespace platform
