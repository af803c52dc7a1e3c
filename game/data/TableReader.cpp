/*
 * Loads a named table, decrypted when asked, and hands out its cells by row and column name. load
 * decides whether the table is usable; the typed reads and numbered runs then all go through cell,
 * which ends the process on a missing row or column. Callers therefore never check a returned cell
 * for failure.
 */
#include "game/data/TableReader.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/MessageBox.h"
#include "game/data/EncryptUtil.h"
#include "game/data/StringUtil.h"

#include <cstdlib>

TableReader::TableReader(Csv csv, std::string tableName)
    : m_csv(std::move(csv)), m_name(std::move(tableName))
{
}

TableReader TableReader::load(const std::string& name, bool decrypt, Need need)
{
    std::string why;
    Csv csv;
    const std::string path = EncryptUtil::fullPathForFilename(name, true);
    const engine::Data data = path.empty() ? engine::Data() : EncryptUtil::getFileData(path, decrypt);
    const std::string text = StringUtil::dataToString(data);
    // The causes are tested in the order of the loading steps, so the message names the first that
    // failed. For an encrypted table null data is ambiguous, so the raw file is read again to tell
    // an unreadable file from one that does not decrypt.
    if (path.empty())
        why = "the file is missing";
    else if (data.isNull() && (!decrypt || engine::FileSystem::getInstance().getDataFromFile(path).isNull()))
        why = "the file is empty or cannot be read";
    else if (data.isNull())
        why = "the file cannot be decrypted";
    else if (text.empty())
        why = decrypt ? "the file decrypts to no text" : "the file holds no text";
    else
        csv.parse(text);
    // A parse error counts only when no data record came out; with at least one record the parsed
    // rows are used.
    if (why.empty() && csv.size() < 2 && !csv.getError().empty())
        why = "it does not parse: " + csv.getError();
    TableReader table(why.empty() ? std::move(csv) : Csv(), name);
    // fail does not return, so the log line below is reached only for OPTIONAL tables. One that
    // holds just a header, with no parse error, gets no log line because why stays empty.
    if (need == REQUIRED && table.size() < 2)
        table.fail("the game cannot run without it: " + (why.empty() ? std::string("it holds no record") : why));
    if (!why.empty())
        engine::logLine("data", "table \"" + name + "\" reads as empty: " + why);
    return table;
}

void TableReader::fail(const std::string& message) const
{
    const std::string text = "data error in table \"" + m_name + "\": " + message;
    engine::logLine("data", text);
    engine::showMessageBox(text, "data error");
    std::exit(EXIT_FAILURE);
}

bool TableReader::hasColumn(const std::string& column) const
{
    for (const std::string& name : m_csv.getHeader()) {
        if (name == column)
            return true;
    }
    return false;
}

const std::string& TableReader::cell(unsigned row, const std::string& column) const
{
    if (row >= m_csv.size())
        fail("row " + std::to_string(row) + " does not exist (the table has " +
             std::to_string(m_csv.size()) + " rows)");
    const Row& record = m_csv.getRows()[row];
    if (const std::string* value = record.find(column))
        return *value;
    // The record lacks the cell either because the header has no such column or because this row
    // stops early; the header decides which message is shown.
    if (!hasColumn(column))
        fail("row " + std::to_string(row) + ": no column \"" + column + "\"");
    fail("row " + std::to_string(row) + " has no cell for column \"" + column + "\"");
}

int TableReader::intCell(unsigned row, const std::string& column) const
{
    // Leading digits are enough: "12abc" reads as 12.
    return std::atoi(cell(row, column).c_str());
}

bool TableReader::flagCell(unsigned row, const std::string& column) const
{
    return intCell(row, column) != 0;
}

double TableReader::realCell(unsigned row, const std::string& column) const
{
    return std::atof(cell(row, column).c_str());
}

std::vector<std::string> TableReader::numberedRun(unsigned row, const char* format) const
{
    std::vector<std::string> cells;
    for (int d = 1;; ++d) {
        const std::string column = formatString(format, d);
        // Checked only for an existing row; a row past the end goes on to cell, which reports the
        // row instead of the column.
        if (row < m_csv.size() && !hasColumn(column))
            fail("row " + std::to_string(row) + ": the run \"" + format +
                 "\" has no empty cell before the header ends (no column \"" + column + "\")");
        const std::string& value = cell(row, column);
        // The first gap ends the run: "5", "", "7" gives just {"5"}.
        if (value.empty())
            return cells;
        cells.push_back(value);
    }
}

std::vector<int> TableReader::numberedIntRun(unsigned row, const char* format) const
{
    std::vector<int> numbers;
    for (const std::string& value : numberedRun(row, format))
        numbers.push_back(std::atoi(value.c_str()));
    return numbers;
}
