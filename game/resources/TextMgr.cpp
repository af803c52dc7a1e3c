/*
 * Loads one language column of the text table into a map when the singleton is first asked for,
 * and answers every lookup from that map afterwards. The column is picked in the constructor, so a
 * language change while the game runs does not alter the texts.
 */
#include "game/resources/TextMgr.h"

#include "engine/platform/Language.h"
#include "game/data/StringUtil.h"
#include "game/data/TableReader.h"

#include <string>
#include <vector>

namespace {

const char* languageColumn(engine::LanguageType language)
{
    switch (language) {
    case engine::LanguageType::Chinese:
        return "CN";
    case engine::LanguageType::English:
        return "EN";
    case engine::LanguageType::Korean:
        return "KO";
    case engine::LanguageType::Japanese:
        return "JP";
    default:
        return nullptr;
    }
}

} // namespace

TextMgr* TextMgr::getInstance()
{
    static TextMgr* instance = new TextMgr();
    return instance;
}

TextMgr::TextMgr()
{
    const char* column = languageColumn(engine::Language::getInstance().current());
    std::vector<std::string> read = {"TID"};
    if (column)
        read.emplace_back(column);
    const TableReader table = TableReader::load("Texts.csv", true, TableReader::OPTIONAL, read);
    for (unsigned row = 1; row < table.size(); ++row) {
        const std::string& tid = table.cell(row, "TID");
        // emplace does not overwrite, so of two rows with the same id the first one counts.
        m_texts.emplace(tid, column ? table.cell(row, column) : std::string());
    }
}

std::string TextMgr::getValue(const std::string& tid) const
{
    const auto found = m_texts.find(tid);
    if (found == m_texts.end())
        return std::string();
    std::string text = found->second;
    // Works on the copy made above, so the map keeps the two-character form.
    StringUtil::stringReplace(text, "\\n", "\n");
    return text;
}

std::string TextMgr::VALUE(std::string tid)
{
    return getInstance()->getValue(tid);
}
