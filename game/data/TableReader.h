#pragma once

#include "game/data/Csv.h"

#include <string>
#include <vector>

// How every manager reads its data table. The game cannot run with a table that lacks a row or
// a column its loader reads (or a row that stops before such a column, or a numbered run such
// as "Next%d" with no empty cell before the header ends): each is a data error that logs and
// shows a message naming the table, the row and the column, then ends the process with
// EXIT_FAILURE. A table the game can do without reads as empty when its file is missing,
// unreadable or damaged (a syntax error, or a record without a cell its loader reads), with one
// log line saying so; one it cannot do without is then a data error. So is a file larger than
// any pack needs, whatever the table.
//
//     const TableReader table = TableReader::load("Stage01.csv", true, TableReader::REQUIRED);
//     for (unsigned row = 1; row < table.size(); ++row)
//         cfg.Sid = table.intCell(row, "Sid");
class TableReader {
public:
    // REQUIRED: the game cannot be played without the table's records.
    enum Need { OPTIONAL, REQUIRED };

    // The largest table file read (a 3200-block stage's objects take a tenth of it); past it a
    // table would only fill memory.
    static constexpr std::size_t MAX_FILE_BYTES = 4 << 20;

    TableReader(Csv csv, std::string tableName);

    // The table name from the search paths, decrypted when asked. Missing, empty, undecryptable
    // or unparsable (nothing but a syntax error) reads as an empty table and logs why; for a
    // REQUIRED table that, or a table without a single record, is a data error. An OPTIONAL
    // table also reads as empty, logged, on any syntax error or when a record lacks a cell of
    // columns (those its loader reads), so that its loader never stops the game.
    static TableReader load(const std::string& name, bool decrypt, Need need,
                            const std::vector<std::string>& columns = {});

    // Rows including the header record: loaders read indices 1 to size() - 1.
    std::size_t size() const { return m_csv.size(); }
    const Csv& csv() const { return m_csv; }
    const std::string& name() const { return m_name; }

    const std::string& cell(unsigned row, const std::string& column) const;
    // atoi of the cell: empty or non-numeric text reads as 0.
    int intCell(unsigned row, const std::string& column) const;
    // A non-zero integer is true.
    bool flagCell(unsigned row, const std::string& column) const;
    // atof of the cell.
    double realCell(unsigned row, const std::string& column) const;
    bool hasColumn(const std::string& column) const;

    // The cells of the columns format % 1, 2, ... up to the first empty cell (format holds one
    // %d, e.g. "Next%d").
    std::vector<std::string> numberedRun(unsigned row, const char* format) const;
    // The same, each cell by atoi.
    std::vector<int> numberedIntRun(unsigned row, const char* format) const;

    // Logs and shows message with the table's name, then ends the process.
    [[noreturn]] void fail(const std::string& message) const;
    // What ends the process after a data error, in place of exit(EXIT_FAILURE): the fuzz targets
    // throw instead, to read the next input. It must not return; null restores the exit.
    using Ending = void (*)(const std::string& text);
    static void setEnding(Ending ending);

private:
    Csv m_csv;
    std::string m_name;
};
