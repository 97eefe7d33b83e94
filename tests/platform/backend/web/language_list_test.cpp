/*
 * Runs preferredLanguageCode() over a table of comma-separated language lists and compares each
 * result with the expected code, covering upper case, stray spaces, unknown or empty entries and
 * an empty list.
 */
#include "platform/backend/web/language_list.h"

#include <gtest/gtest.h>

using platform::web::preferredLanguageCode;

TEST(BrowserLanguageList, TheFirstKnownLanguageWins) {
    struct Case {
        const char* list;
        const char* code;
    };
    constexpr Case kCases[] = {
        {"sv-SE,en-US", "sv_se"},
        {"FR", "fr"},
        {"x-klingon,nb-NO,en", "nb_no"}, // an unknown entry is skipped
        {"  fi-FI , en", "fi_fi"},
        {"", "en"},
        {"zz,,", "en"}, // nothing known: English
        {"e,pl", "pl"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(preferredLanguageCode(c.list), c.code) << '"' << c.list << '"';
}
