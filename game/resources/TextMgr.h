#pragma once

#include <map>
#include <string>

// The player's texts from "Texts.csv" (encrypted, search paths), in the device language chosen
// once at load: "CN" Chinese, "EN" English, "KO" Korean, "JP" Japanese; any other language
// gives every id an empty text.
class TextMgr {
public:
    static TextMgr* getInstance();
    // The text of tid with each backslash-n pair turned into a newline; empty for an unknown id.
    std::string getValue(const std::string& tid) const;
    static std::string VALUE(std::string tid);

private:
    TextMgr();
    std::map<std::string, std::string> m_texts;
};
