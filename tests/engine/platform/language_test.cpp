/*
 * Checks how a locale name, and then the process environment, is turned into one of the supported
 * languages, with English as the answer for anything else. Both tests walk a table of cases and
 * print the failing input.
 */
#include "engine/platform/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::Language;
using engine::LanguageType;

TEST(Language, OfLocaleTakesTheLanguageCodeAndSpeaksEnglishOtherwise)
{
    // The code must match as a whole and in either case: JA-jp and ja@cjknarrow are Japanese,
    // while jam and kok_IN only begin like ja and ko and fall to English.
    const struct {
        const char* locale;
        LanguageType language;
    } cases[] = {{"zh_CN.UTF-8", LanguageType::Chinese}, {"zh_TW", LanguageType::Chinese},
                 {"zh", LanguageType::Chinese},          {"ko_KR.UTF-8", LanguageType::Korean},
                 {"ko", LanguageType::Korean},           {"ja_JP.UTF-8", LanguageType::Japanese},
                 {"JA-jp", LanguageType::Japanese},      {"ja@cjknarrow", LanguageType::Japanese},
                 {"en_GB.UTF-8", LanguageType::English}, {"fr_FR.UTF-8", LanguageType::English},
                 {"jam", LanguageType::English},         {"kok_IN", LanguageType::English},
                 {"C", LanguageType::English},           {"", LanguageType::English}};
    for (const auto& c : cases) {
        EXPECT_EQ(Language::ofLocale(c.locale), c.language) << c.locale;
    }
}

// Each case sets the four variables; an empty value stands for one that is not set.
TEST(Language, OfSystemLocaleReadsTheVariablesAsDesktopProgramsDo)
{
    // LC_ALL wins over LC_MESSAGES, and that over LANG. LANGUAGE, a list split at colons, goes
    // before them unless the locale they give is C or unset. Its first supported entry decides:
    // fr:ja_JP:ko gives Japanese and en:zh stops at English. A list with none, such as fr:de,
    // gives English and does not go on to LANG.
    const struct {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        LanguageType expected;
    } cases[] = {
        {"", "", "", "ja_JP.UTF-8", LanguageType::Japanese},
        {"", "", "ko_KR.UTF-8", "ja_JP.UTF-8", LanguageType::Korean},
        {"", "zh_CN.UTF-8", "ko_KR.UTF-8", "ja_JP.UTF-8", LanguageType::Chinese},
        {"ko", "zh_CN.UTF-8", "", "", LanguageType::Korean},
        {"fr:ja_JP:ko", "", "", "de_DE.UTF-8", LanguageType::Japanese},
        {"en:zh", "", "", "zh_CN.UTF-8", LanguageType::English},
        {"fr:de", "", "", "ja_JP.UTF-8", LanguageType::English},
        {"ja", "", "", "C.UTF-8", LanguageType::English},
        {"ja", "C", "", "ko_KR.UTF-8", LanguageType::English},
        {"ja", "", "", "", LanguageType::English},
        {"", "", "", "fr_FR.UTF-8", LanguageType::English},
        {"", "", "", "", LanguageType::English},
    };
    for (const auto& c : cases) {
        const std::pair<const char*, const char*> variables[] = {
            {"LANGUAGE", c.language}, {"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}};
        for (const auto& [name, value] : variables) {
            // Both branches are needed because the environment belongs to the process: an unset
            // variable would otherwise keep its value from the previous row or from the machine.
            if (*value != '\0') {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        }
        EXPECT_EQ(Language::ofSystemLocale(), c.expected)
            << "LANGUAGE=" << c.language << " LC_ALL=" << c.all << " LC_MESSAGES=" << c.messages << " LANG=" << c.lang;
    }
}

} // namespace
