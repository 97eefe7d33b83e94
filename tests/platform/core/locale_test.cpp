/*
 * Checks how a locale name or the process environment becomes a SystemLanguage value. One table
 * feeds names straight to languageFromLocale, and a second test pins the enumerators to fixed
 * numbers. The last two tests go through systemLanguageFromEnvironment, so they overwrite real
 * environment variables row by row. Both first copy what was there and put it back at the end,
 * because tests that follow in the same process share that environment.
 */
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace platform;

namespace {

// The part before the territory, encoding or modifier decides: "fr_FR.UTF-8" and "fr" both give
// French, and "sr@latin" is cut at the at sign. Upper case is accepted too, as "FR_fr" shows. An
// empty name counts as the C locale and gives English, while a code that is not in the table, such
// as "xx", gives Unknown.
TEST(Locale, TableOfLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"fr", SystemLanguage::French},
        {"sv_SE", SystemLanguage::Swedish},
        {"fi_FI.utf8", SystemLanguage::Finnish},
        {"pl_PL", SystemLanguage::Polish},
        {"da_DK.UTF-8", SystemLanguage::Danish},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"nn_NO", SystemLanguage::Norwegian},
        {"no", SystemLanguage::Norwegian},
        {"de_DE.UTF-8", SystemLanguage::German},
        {"en_GB.UTF-8", SystemLanguage::English},
        {"nl_NL", SystemLanguage::Dutch},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"C", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"", SystemLanguage::English},
        {"xx_YY", SystemLanguage::Unknown},
        {"FR_fr", SystemLanguage::French},
        {"sr@latin", SystemLanguage::SerboCroatian},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageFromLocale(c.locale), c.expected) << c.locale;
}

// The numbers are part of the contract and have gaps, for instance English is 10 and Finnish 13.
// Inserting or moving an enumerator must not shift the ones checked here.
TEST(Locale, NumberedLikeThePlatformList) {
    EXPECT_EQ(static_cast<int>(SystemLanguage::Danish), 8);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Dutch), 9);
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Finnish), 13);
    EXPECT_EQ(static_cast<int>(SystemLanguage::French), 14);
    EXPECT_EQ(static_cast<int>(SystemLanguage::German), 15);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Norwegian), 26);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Polish), 27);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Swedish), 35);
}

TEST(Locale, EnvironmentOrderIsLcAllThenLcMessagesThenLang) {
    // A null field means the variable is unset, which is a different input from an empty string.
    struct Env {
        const char* all;
        const char* messages;
        const char* lang;
        SystemLanguage expected;
    };
    // The first row sets all three variables to different languages, and later rows take away the
    // stronger ones in turn. The row with two empty strings shows that an empty variable is passed
    // over like an unset one, so LANG=pl_PL still gives Polish.
    const Env cases[] = {
        {"fi_FI.UTF-8", "sv_SE.UTF-8", "fr_FR.UTF-8", SystemLanguage::Finnish},
        {nullptr, "sv_SE.UTF-8", "fr_FR.UTF-8", SystemLanguage::Swedish},
        {nullptr, nullptr, "fr_FR.UTF-8", SystemLanguage::French},
        {"", "", "pl_PL", SystemLanguage::Polish},
        {nullptr, nullptr, nullptr, SystemLanguage::English},
    };
    // The values are copied into strings because a later setenv or unsetenv may invalidate the
    // pointer that getenv returned.
    std::string saved[3];
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Remembers whether the variable existed at all, since an empty saved string alone could not
    // tell unset from empty.
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    for (const auto& c : cases) {
        const char* vals[3] = {c.all, c.messages, c.lang};
        // All three variables are written or removed for each row, so nothing of the previous row
        // can leak into this one.
        for (int i = 0; i < 3; ++i) {
            if (vals[i])
                ::setenv(names[i], vals[i], 1);
            else
                ::unsetenv(names[i]);
        }
        EXPECT_EQ(systemLanguageFromEnvironment(), c.expected);
    }
    // The expectations above do not leave the function when they fail, so this restoring loop is
    // reached after a mismatch as well.
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            ::setenv(names[i], saved[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

// The LANGUAGE list, as gettext reads it: before the locale, but not in the C locale; its
// first entry in a language the game has wins.
TEST(Locale, LanguageListComesFirstUnlessTheLocaleIsC) {
    struct Case {
        const char* language;
        const char* lang;
        SystemLanguage expected;
    };
    // In the row "xx:de" the first entry is unknown and the second is refused by hasIt, so the
    // list yields nothing and fr_FR decides. The C rows ignore "fi" altogether, but "C.UTF-8" does
    // not count as the C locale here and lets the list through.
    const Case cases[] = {
        {"fi:en", "en_US.UTF-8", SystemLanguage::Finnish},
        {"sv_SE:fi", "fr_FR.UTF-8", SystemLanguage::Swedish},
        {"de:pl:en", "en_US.UTF-8", SystemLanguage::Polish}, // no German here: the next one
        {"::da", "en_US.UTF-8", SystemLanguage::Danish},     // empty entries are skipped
        {"xx:de", "fr_FR.UTF-8", SystemLanguage::French},    // nothing the game has: the locale
        {"", "fr_FR.UTF-8", SystemLanguage::French},
        {"fi", "C", SystemLanguage::English},
        {"fi", "POSIX", SystemLanguage::English},
        {"fi", nullptr, SystemLanguage::English}, // nothing set is the C locale
        {"fi", "C.UTF-8", SystemLanguage::Finnish},
    };
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // An empty optional stands for a variable that was unset, so restoring can remove it again
    // instead of leaving it empty.
    std::optional<std::string> saved[4];
    for (int i = 0; i < 4; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    // Plays a game that has every language but German, which is what makes "de:pl:en" move on to
    // Polish.
    auto hasIt = [](SystemLanguage l) { return l != SystemLanguage::German; };
    for (const auto& c : cases) {
        set("LANGUAGE", c.language);
        set("LC_ALL", nullptr);
        set("LC_MESSAGES", nullptr);
        set("LANG", c.lang);
        EXPECT_EQ(systemLanguageFromEnvironment(hasIt), c.expected)
            << "LANGUAGE=" << c.language << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
    set("LANGUAGE", "de:fi");
    // The last row left LANG at "C.UTF-8" and the two LC variables unset, so the list is still
    // read. With no predicate given, its first entry "de" is accepted.
    EXPECT_EQ(systemLanguageFromEnvironment(), SystemLanguage::German) << "without a list: every language";
    for (int i = 0; i < 4; ++i)
        set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

} // namespace
