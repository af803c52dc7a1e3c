/*
 * Pins down how Csv splits text into rows, which error text it reports and how cells are looked up
 * by column name. Most of the grammar is in one table of inputs with the rows and error expected;
 * the other tests cover parsing again with the same object, lookups, and the exceptions for
 * missing rows and columns.
 */
#include "game/data/Csv.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// These are compared whole with getError(), so blanks count too, such as the one that ends
// kLoneCr. The \\r and \\n in that text are a backslash and a letter, not control characters.
const std::string kEmptyLine = "语法错误：有空行";
const std::string kBadQuote = "语法错误： 转义字符 \" 不能完成转义 或 引号字段结尾引号没有紧贴字段分隔符";
const std::string kLoneCr = "语法错误： 行分隔用了回车 \\r。但未使用回车换行 \\r\\n ";
const std::string kUnclosed = "语法错误： 引号字段未闭合";

// The expected rows include the header as row 0, and an empty error means the text parsed without
// complaint.
struct ParseCase {
    const char* name;
    std::string text;
    Rows rows;
    std::string error;
};

// Copies the cells into plain vectors, which EXPECT_EQ can compare and print.
Rows cellsOf(const Csv& csv)
{
    Rows rows;
    for (const Row& row : csv.getRows())
        rows.push_back(row.getValues());
    return rows;
}

// On an error the rows already finished stay and the open one is dropped. A CR as the very last
// character also drops its record but reports nothing, while a CR followed by anything other than
// LF is an error. Inside quotes a doubled quote stands for one, so "x,""y""" reads as x,"y".
TEST(Csv, ParsesByTheGrammar)
{
    const ParseCase cases[] = {
        {"records ended by CR LF", "ID,Name\r\n1,a\r\n", {{"ID", "Name"}, {"1", "a"}}, ""},
        {"no final CR LF", "ID,Name\r\n1,a", {{"ID", "Name"}, {"1", "a"}}, ""},
        {"last record ended by a lone CR is dropped", "ID,Name\r\n1,a\r", {{"ID", "Name"}}, ""},
        {"comma before CR LF", "ID,Name\r\n1,\r\n", {{"ID", "Name"}, {"1", ""}}, ""},
        {"leading comma", "ID,Name\r\n,x\r\n", {{"ID", "Name"}, {"", "x"}}, ""},
        {"text ends with a comma", "ID,Name\r\n1,", {{"ID", "Name"}, {"1", ""}}, ""},
        {"commas only", ",,\r\n", {{"", "", ""}}, ""},
        {"quoted comma and doubled quotes", "A\r\n\"x,\"\"y\"\"\"\r\n", {{"A"}, {"x,\"y\""}}, ""},
        {"quoted CR LF is data", "A,B\r\n\"l1\r\nl2\",z\r\n", {{"A", "B"}, {"l1\r\nl2", "z"}}, ""},
        {"quoted field after a comma", "A,B\r\n1,\"q\"", {{"A", "B"}, {"1", "q"}}, ""},
        {"quote inside an unquoted cell is data", "A\r\nx\"y\"\r\n", {{"A"}, {"x\"y\""}}, ""},
        {"LF only never ends a record", "ID\n1\n2", {{"ID\n1\n2"}}, ""},
        {"LF after a comma is data", "A,\nB", {{"A", "\nB"}}, ""},
        {"byte order mark stays in the first cell", "\xEF\xBB\xBFID\r\n", {{"\xEF\xBB\xBFID"}}, ""},
        {"blanks are kept", " a , b \r\n", {{" a ", " b "}}, ""},
        {"bad quote keeps earlier rows", "ID\r\n\"x\"y\r\n", {{"ID"}}, kBadQuote},
        {"empty line after the header", "ID\r\n\r\n1\r\n", {{"ID"}}, kEmptyLine},
        {"LF at the start of a record", "ID\r\n\n1\r\n", {{"ID"}}, kEmptyLine},
        {"empty line at the end", "ID\r\n1\r\n\r\n", {{"ID"}, {"1"}}, kEmptyLine},
        {"CR without LF", "ID\r\n1\r2\r\n", {{"ID"}}, kLoneCr},
        {"unclosed quote drops the open record", "ID\r\n\"abc", {{"ID"}}, kUnclosed},
        {"first record fails", "\r\nID\r\n", {}, kEmptyLine},
        {"first record unclosed", "\"ID", {}, kUnclosed},
        {"first record ends with a lone CR", "ID\r", {}, ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Csv csv;
        csv.parse(c.text);
        EXPECT_EQ(cellsOf(csv), c.rows);
        EXPECT_EQ(csv.getError(), c.error);
        EXPECT_EQ(csv.getText(), c.text);
        // The first finished row is the header; when the first record fails there is none, since
        // each case uses a new Csv.
        const std::vector<std::string> header = c.rows.empty() ? std::vector<std::string>() : c.rows[0];
        EXPECT_EQ(csv.getHeader(), header);
        // Every row gives out the same header, the header row itself included.
        for (const Row& row : csv.getRows())
            EXPECT_EQ(row.getHeader(), header);
    }
}

TEST(Csv, EmptyTextClearsRowsAndErrorButKeepsTheHeader)
{
    Csv csv;
    // The first record ends well and sets the header; the empty line after it then raises the
    // error that the next parse must clear.
    csv.parse("ID\r\n\r\n");
    ASSERT_FALSE(csv.getError().empty());
    csv.parse("");
    EXPECT_EQ(csv.size(), 0u);
    EXPECT_EQ(csv.getError(), "");
    EXPECT_EQ(csv.getHeader(), std::vector<std::string>{"ID"});

    Csv fresh;
    fresh.parse("");
    EXPECT_TRUE(fresh.getHeader().empty());
}

TEST(Csv, ReparseReplacesTheContent)
{
    Csv csv;
    csv.parse("A,B\r\n1,2\r\n3,4\r\n");
    csv.parse("C\r\n5\r\n");
    EXPECT_EQ(cellsOf(csv), (Rows{{"C"}, {"5"}}));
    // Finding the cell under "C" shows that the header was replaced along with the rows.
    EXPECT_EQ(csv[1]["C"], "5");
}

TEST(Csv, LooksCellsUpByColumnName)
{
    Csv csv;
    // The header has ID twice, at columns 0 and 2. Row 2 has one cell, fewer than the header's
    // four, and row 3 has five, one more.
    csv.parse("ID,Name,ID,name\r\n1,a,2,b\r\n7\r\n3,c,4,d,extra\r\n");
    EXPECT_EQ(csv[0]["Name"], "Name");
    EXPECT_EQ(csv[1]["ID"], "1") << "the first header entry wins";
    EXPECT_EQ(csv[1]["name"], "b") << "names compare case-sensitively";
    EXPECT_EQ(csv[2]["ID"], "7");
    EXPECT_EQ(csv[2]["Name"], "") << "a short row reads as empty past its end";
    // find() tells a missing cell from an empty one, which the index operator reads alike.
    EXPECT_EQ(csv[2].find("Name"), nullptr);
    EXPECT_EQ(csv[3].getValues().size(), 5u);

    // The copy carries its rows and header, and lookup by name works on a const Csv.
    const Csv copy = csv;
    EXPECT_EQ(copy[3]["Name"], "c");
}

// A column absent from the header throws, unlike a cell a short row lacks. Two rows make 0 and 1
// the valid indexes, so 2 is the first to fail, and a Csv that never parsed anything fails at 0.
TEST(Csv, MissingRowsAndColumnsFailWithTheirTexts)
{
    Csv csv;
    csv.parse("ID,Name\r\n1,a\r\n");
    try {
        (void)csv[1]["Missing"];
        // Reached only when nothing was thrown; without it a silent lookup would pass the test.
        FAIL() << "no error raised";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "can't return this value (doesn't exist)");
    }
    try {
        (void)csv[2];
        FAIL() << "no error raised";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "can't return this row (doesn't exist)");
    }
    Csv empty;
    EXPECT_THROW((void)empty[0], std::out_of_range);
}

} // namespace
