/*
 * Holds one process-wide language value, English until set() replaces it; nothing here asks the
 * device or stores the choice.
 */
#pragma once

namespace engine {

// Device language codes.
enum class LanguageType : int { English = 0, Chinese = 1, Korean = 8, Japanese = 9, Other = 100 };

class Language {
public:
    static Language& getInstance();
    LanguageType current() const { return m_language; }
    void set(LanguageType language) { m_language = language; }

private:
    LanguageType m_language = LanguageType::English;
};

} // namespace engine
