/*
 * Turns a named table file into typed cells, or ends the process with a message naming the table.
 * load finds the file, checks its size, reads and parses it, and gathers at most one reason for
 * failure in a string. That reason stops the game for a REQUIRED table, but only empties an
 * OPTIONAL one and leaves a log line. Afterwards the typed readers and the numbered runs go
 * through cell, so a missing row or column ends in fail.
 */
#include "game/data/TableReader.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/MessageBox.h"
#include "game/data/EncryptUtil.h"
#include "game/data/StringUtil.h"

#include <cstdlib>
#include <filesystem>

TableReader::TableReader(Csv csv, std::string tableName) : m_csv(std::move(csv)), m_name(std::move(tableName)) {}

namespace {

// The parser's messages are the grammar's own (in Chinese); what the player and the log read
// says the same in the data-error box's language.
std::string syntaxReason(const std::string& error)
{
    // The parser's text is matched by a fragment, and a message with none of these fragments is
    // passed on as it is.
    if (error.find("有空行") != std::string::npos)
        return "an empty line";
    if (error.find("转义字符") != std::string::npos)
        return "a closing quote not followed by a comma or the line's end";
    if (error.find("回车") != std::string::npos)
        return "a line ended by CR without LF";
    if (error.find("引号字段未闭合") != std::string::npos)
        return "a quoted cell that is never closed";
    return error;
}

// Why an optional table's loader could not read it: a record without a cell of columns.
std::string missingCell(const Csv& csv, const std::vector<std::string>& columns)
{
    // Stops at the first gap, taking columns in the caller's order. The header is searched before
    // the rows, so a column absent everywhere is reported once as such and not as a gap in row 1.
    for (const std::string& column : columns) {
        bool inHeader = false;
        for (const std::string& name : csv.getHeader())
            inHeader = inHeader || name == column;
        if (!inHeader)
            return "it has no column \"" + column + "\"";
        for (std::size_t row = 1; row < csv.size(); ++row) {
            if (!csv.getRows()[row].find(column))
                return "row " + std::to_string(row) + " has no cell for column \"" + column + "\"";
        }
    }
    return std::string();
}

} // namespace

TableReader TableReader::load(const std::string& name, bool decrypt, Need need, const std::vector<std::string>& columns)
{
    std::string why;
    Csv csv;
    const std::string path = EncryptUtil::fullPathForFilename(name, true);
    std::error_code sizeError;
    const std::uintmax_t bytes = path.empty() ? 0 : std::filesystem::file_size(path, sizeError);
    // The size is checked before the file is read, so an oversized one never reaches memory. When
    // file_size fails it returns the largest uintmax_t, so without the sizeError test an
    // unreadable file would be reported as too large.
    if (!sizeError && bytes > MAX_FILE_BYTES)
        TableReader(Csv(), name)
            .fail("the file is " + std::to_string(bytes) + " bytes, more than any pack needs (at most " +
                  std::to_string(MAX_FILE_BYTES) + ")");
    const engine::Data data = path.empty() ? engine::Data() : EncryptUtil::getFileData(path, decrypt);
    // The tests below run from the earliest failure to the latest. Null data from a decrypting
    // read is told apart by reading the file again as it is: null again means unreadable,
    // otherwise decryption failed.
    const std::string text = StringUtil::dataToString(data);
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
    // A REQUIRED table with a syntax error is kept if it still has a header and at least one
    // record; an OPTIONAL one is dropped on the same error.
    if (why.empty() && !csv.getError().empty() && (csv.size() < 2 || need == OPTIONAL))
        why = "it does not parse: " + syntaxReason(csv.getError());
    if (why.empty() && need == OPTIONAL && csv.size() >= 2) {
        const std::string cell = missingCell(csv, columns);
        if (!cell.empty())
            why = "it is damaged: " + cell;
    }
    // The name stays with the table even when its rows are dropped, so later messages can still
    // name it.
    TableReader table(why.empty() ? std::move(csv) : Csv(), name);
    if (need == REQUIRED && table.size() < 2)
        table.fail("the game cannot run without it: " + (why.empty() ? std::string("it holds no record") : why));
    // Reached with a reason only for an OPTIONAL table, because fail above does not return.
    if (!why.empty())
        engine::logLine("data", "table \"" + name + "\" reads as empty: " + why);
    return table;
}

namespace {

TableReader::Ending g_ending = nullptr;

} // namespace

void TableReader::setEnding(Ending ending)
{
    g_ending = ending;
}

void TableReader::fail(const std::string& message) const
{
    const std::string text = "data error in table \"" + m_name + "\": " + message;
    engine::logLine("data", text);
    engine::showMessageBox(text, "data error");
    // Should the ending return after all, std::exit below still keeps the [[noreturn]] promise.
    if (g_ending)
        g_ending(text);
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

// The header is searched only after the record has no such cell, to choose between the two
// messages; a successful read skips that search.
const std::string& TableReader::cell(unsigned row, const std::string& column) const
{
    if (row >= m_csv.size())
        fail("row " + std::to_string(row) + " does not exist (the table has " + std::to_string(m_csv.size()) +
             " rows)");
    const Row& record = m_csv.getRows()[row];
    if (const std::string* value = record.find(column))
        return *value;
    if (!hasColumn(column))
        fail("row " + std::to_string(row) + ": no column \"" + column + "\"");
    fail("row " + std::to_string(row) + " has no cell for column \"" + column + "\"");
}

int TableReader::intCell(unsigned row, const std::string& column) const
{
    // Leading digits are enough for atoi: "12a" reads as 12.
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

// With "Next%d" and the cells "5", "8", "" the result is {"5", "8"}; Next4 is not looked at, even
// if it is filled.
std::vector<std::string> TableReader::numberedRun(unsigned row, const char* format) const
{
    std::vector<std::string> cells;
    for (int d = 1;; ++d) {
        const std::string column = formatString(format, d);
        // A row past the end is left to cell, whose message gives the table's size.
        if (row < m_csv.size() && !hasColumn(column))
            fail("row " + std::to_string(row) + ": the run \"" + format +
                 "\" has no empty cell before the header ends (no column \"" + column + "\")");
        const std::string& value = cell(row, column);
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
