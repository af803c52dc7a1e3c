/*
 * Holds the current language and derives one from locale names or the environment. Locale names
 * are first cut down to a lower-case code, and everything else compares those codes.
 */
#include "engine/platform/Language.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

// An unset variable and an empty one both give "", so callers treat them alike.
std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The language code of a locale name: what comes before its territory, codeset or modifier.
std::string languageCode(const std::string& locale)
{
    std::string code;
    for (const char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') {
            break;
        }
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

// Includes "en", which ofLocale reaches only as its fallback; without it, "en:ja" would pass over
// English and choose Japanese.
bool isKnown(const std::string& code)
{
    return code == "en" || code == "zh" || code == "ko" || code == "ja";
}

} // namespace

Language& Language::getInstance()
{
    static auto* instance = new Language();
    return *instance;
}

LanguageType Language::ofLocale(const std::string& locale)
{
    const std::string code = languageCode(locale);
    if (code == "zh") {
        return LanguageType::Chinese;
    }
    if (code == "ko") {
        return LanguageType::Korean;
    }
    if (code == "ja") {
        return LanguageType::Japanese;
    }
    return LanguageType::English;
}

LanguageType Language::ofSystemLocale()
{
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.empty()) {
            break;
        }
    }
    // Without a locale, or in the "C" one, programs speak their own language whatever
    // LANGUAGE asks for.
    if (languageCode(locale).empty() || languageCode(locale) == "c" || locale == "POSIX") {
        return LanguageType::English;
    }
    const std::string preferences = variable("LANGUAGE");
    if (preferences.empty()) {
        return ofLocale(locale);
    }
    std::istringstream entries(preferences);
    std::string entry;
    // With "fr:ja:en", "fr" is passed over and "ja" gives Japanese. When no entry is known the
    // result is English, even if the locale itself is Korean.
    while (std::getline(entries, entry, ':')) {
        if (isKnown(languageCode(entry))) {
            return ofLocale(entry);
        }
    }
    return LanguageType::English;
}

} // namespace engine
