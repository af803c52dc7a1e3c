#pragma once

#include "engine/platform/Language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game's four languages with their columns of the text table, for the checks that run in
// every language.
struct LanguageColumn {
    const char* column;
    engine::LanguageType language;
    const char* name;
};

inline const std::vector<LanguageColumn>& languageColumns()
{
    static const std::vector<LanguageColumn> columns = {{"CN", engine::LanguageType::Chinese, "Chinese"},
                                                        {"EN", engine::LanguageType::English, "English"},
                                                        {"KO", engine::LanguageType::Korean, "Korean"},
                                                        {"JP", engine::LanguageType::Japanese, "Japanese"}};
    return columns;
}

inline auto allLanguages()
{
    std::vector<engine::LanguageType> languages;
    for (const LanguageColumn& column : languageColumns())
        languages.push_back(column.language);
    return ::testing::ValuesIn(languages);
}

// A test name's suffix: the language.
inline std::string languageName(const ::testing::TestParamInfo<engine::LanguageType>& info)
{
    for (const LanguageColumn& column : languageColumns())
        if (column.language == info.param)
            return column.name;
    return "Other";
}
