#pragma once

#include <memory>
#include <string>
#include <vector>

// One record of a table: its cells, looked up by the table's header names.
class Row {
public:
    Row() = default;
    explicit Row(std::vector<std::string> values) : m_values(std::move(values)) {}

    // Every row of a table shares the one header: a copy in each row would cost rows x columns.
    void setHeader(std::shared_ptr<const std::vector<std::string>> header) { m_header = std::move(header); }
    const std::vector<std::string>& getHeader() const;
    const std::vector<std::string>& getValues() const { return m_values; }

    // The cell of the first header entry equal to column. Throws std::out_of_range with
    // "can't return this value (doesn't exist)" when column is not in the header; a row shorter
    // than the header reads as the empty text past its end.
    const std::string& operator[](const std::string& column) const;

    // The cell under column, or null when column is not in the header or the row stops short of
    // it: lets a loader report a data error instead of throwing.
    const std::string* find(const std::string& column) const;
    bool hasColumn(const std::string& column) const;

private:
    std::shared_ptr<const std::vector<std::string>> m_header;
    std::vector<std::string> m_values;
};

// A comma-separated table: records end with CR LF only, quoted fields as in RFC 4180, no
// trimming. Row 0 is the header record and stays in the list.
class Csv {
public:
    // Replaces the content by the parse of input. A syntax error stops the parse, keeps the rows
    // completed before it and leaves its message in getError().
    void parse(std::string input);
    // Copies row 0's cells into the header and gives every row a copy of it.
    void setHeader();

    // Throws std::out_of_range with "can't return this row (doesn't exist)" past the end.
    const Row& operator[](unsigned index) const;

    std::size_t size() const { return m_rows.size(); }
    const std::vector<Row>& getRows() const { return m_rows; }
    const std::vector<std::string>& getHeader() const { return m_header; }
    const std::string& getError() const { return m_error; }
    const std::string& getText() const { return m_text; }

private:
    std::vector<Row> m_rows;
    std::vector<std::string> m_header;
    std::string m_error;
    std::string m_text;
};
