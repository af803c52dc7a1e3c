/*
 * Brings table text to the line ends the game reads and writes it plain or encrypted, as the file
 * name decides. writeTable is the way in and applies the other two functions itself, so callers
 * may pass text with either kind of line end.
 */
#include "content/tool/Tables.h"

#include "content/tool/Files.h"
#include "engine/platform/Data.h"
#include "engine/platform/FileSystem.h"
#include "game/data/EncryptUtil.h"

#include <array>
#include <filesystem>

std::string withCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A doubled quote inside a cell flips this twice and so leaves the state as it was.
        if (c == '"')
            quoted = !quoted;
        // Dropping the old CR before adding one keeps CR LF from becoming CR CR LF.
        if (c == '\r' && !quoted && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n' && !quoted)
            out += '\r';
        out += c;
    }
    if (!out.empty() && out.back() != '\n')
        out += "\r\n";
    return out;
}

bool isEncryptedTable(const std::string& fileName)
{
    static const std::array<const char*, 5> names = {"Texts.csv", "Stage01.csv", "GameColor.csv", "Collection_01.csv",
                                                     "channel.csv"};
    for (const char* name : names)
        if (fileName == name)
            return true;
    // Matches only at the start of the name, which takes in each stage's object table.
    return fileName.rfind("StageObj_", 0) == 0;
}

bool writeTable(const std::string& dir, const std::string& fileName, const std::string& text, std::string& error)
{
    const std::string path = dir + "/" + fileName;
    const std::string table = withCrLf(text);
    if (!isEncryptedTable(fileName))
        return writeText(path, table, error);
    if (!makeDirs(dir, error))
        return false;
    // A stale file must not pass for the one just written.
    std::error_code code;
    // With an error code, remove does not throw, and a missing file is no error.
    std::filesystem::remove(path, code);
    EncryptUtil::writeToFile(engine::Data::fromString(table), path, true);
    if (!engine::FileSystem::getInstance().isFileExist(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
