#pragma once

#include <string>

namespace engine {

// Device language codes.
enum class LanguageType : int { English = 0, Chinese = 1, Korean = 8, Japanese = 9, Other = 100 };

class Language {
public:
    static Language& getInstance();
    LanguageType current() const { return m_language; }
    void set(LanguageType language) { m_language = language; }

    // The language of a locale name or language code such as "ja_JP.UTF-8", "ko" or "zh-CN":
    // Chinese, Korean and Japanese by their codes, anything else English.
    static LanguageType ofLocale(const std::string& locale);
    // As a desktop program chooses its messages' language: LANGUAGE (a list, its first entry
    // of the four languages) unless the locale is "C", else the locale of LC_ALL, LC_MESSAGES
    // or LANG, the first that is set.
    static LanguageType ofSystemLocale();

private:
    LanguageType m_language = LanguageType::English;
};

} // namespace engine
