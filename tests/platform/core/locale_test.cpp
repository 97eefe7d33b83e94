#include "platform/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace platform;

namespace {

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
    struct Env {
        const char* all;
        const char* messages;
        const char* lang;
        SystemLanguage expected;
    };
    const Env cases[] = {
        {"fi_FI.UTF-8", "sv_SE.UTF-8", "fr_FR.UTF-8", SystemLanguage::Finnish},
        {nullptr, "sv_SE.UTF-8", "fr_FR.UTF-8", SystemLanguage::Swedish},
        {nullptr, nullptr, "fr_FR.UTF-8", SystemLanguage::French},
        {"", "", "pl_PL", SystemLanguage::Polish},
        {nullptr, nullptr, nullptr, SystemLanguage::English},
    };
    std::string saved[3];
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    for (const auto& c : cases) {
        const char* vals[3] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (vals[i])
                ::setenv(names[i], vals[i], 1);
            else
                ::unsetenv(names[i]);
        }
        EXPECT_EQ(systemLanguageFromEnvironment(), c.expected);
    }
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            ::setenv(names[i], saved[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

} // namespace
