/*
 * Parses CSV text into rows of cells with a byte-driven state machine and lets cells be looked up
 * by column name. Parsing stops at the first syntax error, keeps the rows finished before it and
 * leaves a message in m_error. The first row then becomes the header that all rows share, which is
 * what makes the lookup by name work.
 */
#include "game/data/Csv.h"

#include <stdexcept>

namespace {

const char* const kEmptyLineError = "语法错误：有空行";
const char* const kBadQuoteError = "语法错误： 转义字符 \" 不能完成转义 或 引号字段结尾引号没有紧贴字段分隔符";
const char* const kLoneCrError = "语法错误： 行分隔用了回车 \\r。但未使用回车换行 \\r\\n ";
const char* const kUnclosedQuoteError = "语法错误： 引号字段未闭合";

// QuoteInQuoted means a quote was just read inside a quoted cell, and the next byte decides
// whether it was an escape or the end. AfterCR accepts nothing but \n.
enum class State { RecordStart, FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterCR, Failed };

const std::string kEmptyCell;

} // namespace

const std::vector<std::string>& Row::getHeader() const
{
    static const std::vector<std::string> none;
    return m_header ? *m_header : none;
}

const std::string* Row::find(const std::string& column) const
{
    const std::vector<std::string>& header = getHeader();
    for (std::size_t i = 0; i < header.size(); ++i) {
        // The first column of that name wins. A row shorter than the header gives null here, the
        // same as an unknown column.
        if (header[i] == column)
            return i < m_values.size() ? &m_values[i] : nullptr;
    }
    return nullptr;
}

bool Row::hasColumn(const std::string& column) const
{
    for (const std::string& name : getHeader()) {
        if (name == column)
            return true;
    }
    return false;
}

const std::string& Row::operator[](const std::string& column) const
{
    if (const std::string* cell = find(column))
        return *cell;
    // Separates the two null cases of find: a known column missing from a short row reads as
    // empty, an unknown column throws.
    if (hasColumn(column))
        return kEmptyCell;
    throw std::out_of_range("can't return this value (doesn't exist)");
}

const Row& Csv::operator[](unsigned index) const
{
    if (index >= m_rows.size())
        throw std::out_of_range("can't return this row (doesn't exist)");
    return m_rows[index];
}

void Csv::setHeader()
{
    if (m_rows.empty())
        m_header.clear();
    else
        m_header = m_rows[0].getValues();
    // One vector is shared by the rows, so a copied Row keeps its header alive without the Csv.
    const auto shared = std::make_shared<const std::vector<std::string>>(m_header);
    for (Row& row : m_rows)
        row.setHeader(shared);
}

void Csv::parse(std::string input)
{
    m_rows.clear();
    m_error.clear();
    m_text = std::move(input);
    if (m_text.empty())
        return;

    State state = State::RecordStart;
    std::string field;
    std::vector<std::string> record;
    auto fail = [&](const char* message) {
        m_error = message;
        state = State::Failed;
    };
    auto endCell = [&] {
        record.push_back(field);
        field.clear();
    };

    // Going byte by byte suits UTF-8, because the bytes of a multi-byte character never equal a
    // comma, quote or line break.
    for (char byte : m_text) {
        switch (state) {
        case State::RecordStart:
            if (byte == '\n' || byte == '\r') {
                fail(kEmptyLineError);
            } else if (byte == '"') {
                state = State::Quoted;
            } else if (byte == ',') {
                // A leading comma means an empty first cell: ",a" gives "" and "a".
                record.emplace_back();
                state = State::FieldStart;
            } else {
                field += byte;
                state = State::Unquoted;
            }
            break;
        case State::FieldStart:
            if (byte == '\r') {
                // A line that ends right after a comma still has a last, empty cell: "a,\r\n"
                // gives two cells.
                record.emplace_back();
                state = State::AfterCR;
            } else if (byte == '"') {
                field.clear();
                state = State::Quoted;
            } else if (byte == ',') {
                record.emplace_back();
            } else {
                field += byte;
                state = State::Unquoted;
            }
            break;
        case State::Unquoted:
            // Only \r leads to the end of a record; a bare \n is kept as part of the cell.
            if (byte == '\r') {
                endCell();
                state = State::AfterCR;
            } else if (byte == ',') {
                endCell();
                state = State::FieldStart;
            } else {
                field += byte;
            }
            break;
        case State::Quoted:
            // Commas and line breaks are plain text until the next quote, so "x,y" in quotes stays
            // one cell.
            if (byte == '"')
                state = State::QuoteInQuoted;
            else
                field += byte;
            break;
        case State::QuoteInQuoted:
            // A doubled quote stands for one: "a""b" becomes a"b. After a closing quote only a
            // comma, \r or the end of the text may follow.
            if (byte == '"') {
                field += '"';
                state = State::Quoted;
            } else if (byte == ',') {
                endCell();
                state = State::FieldStart;
            } else if (byte == '\r') {
                endCell();
                state = State::AfterCR;
            } else {
                fail(kBadQuoteError);
            }
            break;
        case State::AfterCR:
            if (byte == '\n') {
                m_rows.emplace_back(std::move(record));
                // Clearing after the move gives the next record a known empty start.
                record.clear();
                field.clear();
                state = State::RecordStart;
            } else {
                fail(kLoneCrError);
            }
            break;
        case State::Failed:
            break;
        }
        if (state == State::Failed)
            break;
    }

    // A last row without a line break is still kept: "a,b" yields two cells, and "a,b," a third,
    // empty one.
    switch (state) {
    case State::Unquoted:
    case State::QuoteInQuoted:
        endCell();
        m_rows.emplace_back(std::move(record));
        break;
    case State::FieldStart:
        record.emplace_back();
        m_rows.emplace_back(std::move(record));
        break;
    case State::Quoted:
        // The unfinished row is dropped, while the rows before it remain.
        m_error = kUnclosedQuoteError;
        break;
    case State::RecordStart:
    case State::AfterCR:
    case State::Failed:
        break;
    }
    // Runs after an error too, so the rows that were kept can still be read by column name.
    setHeader();
}
