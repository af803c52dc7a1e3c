/*
 * Checks how a table's cells are read and how a table file is loaded or refused. The first tests
 * build a TableReader straight from text, while the load tests place a file in a temporary
 * resource folder and go through TableReader::load. A bad file has two outcomes: with OPTIONAL the
 * table reads as empty and one line is logged, with REQUIRED the process stops with an error. A
 * file that is too large stops it in both cases. The header is row 0, so records start at row 1
 * and size() counts the header too.
 */
#include "engine/platform/FileSystem.h"
#include "engine/platform/MessageBox.h"
#include "game/data/EncryptUtil.h"
#include "game/data/TableReader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Needs no file: the name given here is the one the death tests expect in the error text.
TableReader table(const std::string& text)
{
    Csv csv;
    csv.parse(text);
    return TableReader(std::move(csv), "Stage01.csv");
}

TEST(TableReader, ConvertsCellsLikeTheCLibrary)
{
    const TableReader t = table("Sid,Flag,Rate,Name\r\n12,0,1.5,x\r\nabc,7,,\r\n");
    // The header and two records.
    EXPECT_EQ(t.size(), 3u);
    EXPECT_EQ(t.intCell(1, "Sid"), 12);
    EXPECT_FALSE(t.flagCell(1, "Flag"));
    EXPECT_DOUBLE_EQ(t.realCell(1, "Rate"), 1.5);
    EXPECT_EQ(t.cell(1, "Name"), "x");
    EXPECT_EQ(t.intCell(2, "Sid"), 0) << "non-numeric reads as 0";
    // Any number other than 0 counts as true, here 7.
    EXPECT_TRUE(t.flagCell(2, "Flag"));
    EXPECT_DOUBLE_EQ(t.realCell(2, "Rate"), 0.0);
    EXPECT_TRUE(t.hasColumn("Rate"));
    // Column names are matched with their case.
    EXPECT_FALSE(t.hasColumn("rate"));
}

// The %d in the pattern is replaced by 1, 2, 3 and so on until a cell is empty. Values after the
// gap are not read: row 2 ignores its 9 and row 3 its 8.
TEST(TableReader, NumberedRunStopsAtTheFirstEmptyCell)
{
    const TableReader t = table("Sid,Next1,Next2,Next3\r\n1,5,6,\r\n2,,9,\r\n3,4,,8\r\n");
    EXPECT_EQ(t.numberedIntRun(1, "Next%d"), (std::vector<int>{5, 6}));
    EXPECT_TRUE(t.numberedIntRun(2, "Next%d").empty());
    EXPECT_EQ(t.numberedRun(3, "Next%d"), (std::vector<std::string>{"4"}));
}

TEST(TableReader, AMissingFileIsAnEmptyTable)
{
    // There is not even a header here, hence 0; a table with a header alone has size 1.
    const TableReader t(Csv(), "Texts.csv");
    EXPECT_EQ(t.size(), 0u);
}

using TableReaderDeathTest = ::testing::Test;

TEST_F(TableReaderDeathTest, DataErrorsNameTableRowAndColumn)
{
    // The second record is cut short on purpose: it has a Sid but no cells for Next1 and Next2.
    const TableReader t = table("Sid,Next1,Next2\r\n1,5,6\r\n2\r\n");
    EXPECT_EXIT(t.cell(1, "Parts"), ::testing::ExitedWithCode(EXIT_FAILURE), "Stage01.csv.*row 1.*no column \"Parts\"");
    // The rows here are 0 to 2, so row 4 lies past the end.
    EXPECT_EXIT(t.cell(4, "Sid"), ::testing::ExitedWithCode(EXIT_FAILURE), "Stage01.csv.*row 4 does not exist");
    EXPECT_EXIT(t.cell(2, "Next1"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Stage01.csv.*row 2 has no cell for column \"Next1\"");
    // Next1 and Next2 are both filled, so the run asks for Next3, which the header lacks.
    EXPECT_EXIT(t.numberedRun(1, "Next%d"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Stage01.csv.*row 1.*\"Next%d\" has no empty cell.*\"Next3\"");
}

TEST_F(TableReaderDeathTest, ShowsTheErrorBeforeExiting)
{
    const TableReader t = table("Sid\r\n1\r\n");
    EXPECT_EXIT(
        {
            engine::clearShownMessageBoxes();
            atexit([] {
                // Handlers given to atexit run once exit has been called, so a box found here was
                // shown before the process ended. The result goes to stderr because that is what
                // EXPECT_EXIT matches.
                const auto& shown = engine::shownMessageBoxes();
                if (shown.size() == 1 && shown[0].message.find("no column \"Parts\"") != std::string::npos)
                    fputs("message box shown\n", stderr);
            });
            t.cell(1, "Parts");
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "message box shown");
}

// Tables read from a resource folder of the test's own.
class TableLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileSystem::getInstance().setResourceRoot(m_dir.path());
        engine::FileSystem::getInstance().setSearchPaths({""});
    }

    // How a file can fail to give a table, and the reason it is reported with.
    struct Unreadable {
        const char* what;
        std::optional<std::string> bytes; // none: no file; written as they are
        // The start of the reason, not all of it: a parse error adds its own detail after the
        // colon.
        const char* why;
    };
    // Shared by the optional and the required test, so both outcomes are checked against the same
    // failures.
    static std::vector<Unreadable> unreadable()
    {
        // Each entry gets one step further than the one before: finding the file, reading it,
        // decrypting it, getting text from it and parsing that text.
        return {
            {"missing", std::nullopt, "the file is missing"},
            {"empty", std::string(), "the file is empty or cannot be read"},
            {"not Base64 of whole blocks", std::string("Sid,Name\r\n1,a\r\n"), "the file cannot be decrypted"},
            {"zeros only", encrypted(std::string(16, '\0')), "the file decrypts to no text"},
            {"a syntax error first", encrypted("\r\nSid\r\n1\r\n"), "it does not parse: "},
        };
    }
    // Encrypts by way of a scratch file, because writeToFile puts its result on disk. The bytes
    // are read back before the scratch folder is removed.
    static std::string encrypted(const std::string& text)
    {
        test::TempDir scratch;
        EncryptUtil::writeToFile(engine::Data::fromString(text), scratch.path() + "t", true);
        return engine::FileSystem::getInstance().getStringFromFile(scratch.path() + "t");
    }
    // Replaces the file left by the previous case. Removing it first matters for the "missing"
    // case, which writes nothing; an empty string is different and leaves an empty file.
    void place(const std::string& name, const std::optional<std::string>& bytes) const
    {
        std::remove((m_dir.path() + name).c_str());
        if (bytes)
            m_dir.write(name, *bytes);
    }

    test::TempDir m_dir;
};

TEST_F(TableLoadTest, ATableTheGameCanDoWithoutReadsEmptyWithOneLineSayingWhy)
{
    for (const Unreadable& c : unreadable()) {
        SCOPED_TRACE(c.what);
        place("Texts.csv", c.bytes);
        ::testing::internal::CaptureStderr();
        const TableReader table = TableReader::load("Texts.csv", true, TableReader::OPTIONAL);
        const std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(table.size(), 0u);
        // rfind with position 0 tests whether the line starts with this text, which leaves room
        // for the parser's detail at the end.
        EXPECT_EQ(logged.rfind(std::string("[data] table \"Texts.csv\" reads as empty: ") + c.why, 0), 0u) << logged;
        // One newline means the failure was reported once.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    }

    // Readable tables, a header alone included, say nothing.
    place("Texts.csv", encrypted("TID,EN\r\nTID_A,a\r\n"));
    // Written as plain text because this table is loaded with encryption off.
    place("sound.csv", std::string("ID,Interval\r\n"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(TableReader::load("Texts.csv", true, TableReader::OPTIONAL).cell(1, "EN"), "a");
    EXPECT_EQ(TableReader::load("sound.csv", false, TableReader::OPTIONAL).size(), 1u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A damaged table the game can do without once ended it (a record without a cell its loader
// reads) or was half read (the records before a syntax error): it now reads as missing.
TEST_F(TableLoadTest, ADamagedTableTheGameCanDoWithoutReadsAsMissing)
{
    struct Damaged {
        const char* what;
        const char* text;
        const char* why;
    };
    // The last two cases have a good first record. It must be dropped with the rest, so the size
    // is 0 and not 2.
    const Damaged cases[] = {
        {"a column missing", "ID,Type\r\ngame,plist\r\n", "it is damaged: it has no column \"Format\""},
        {"a short record", "ID,Type,Format\r\ngame,plist,\r\nstart,plist\r\n",
         "it is damaged: row 2 has no cell for column \"Format\""},
        {"a syntax error after a record", "ID,Type,Format\r\ngame,plist,\r\n\r\nstart,plist,\r\n",
         "it does not parse: an empty line"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.what);
        place("textures.csv", std::string(c.text));
        ::testing::internal::CaptureStderr();
        // The column list lets load check every record up front, so a short one is found here and
        // not later when a cell is read.
        const TableReader table =
            TableReader::load("textures.csv", false, TableReader::OPTIONAL, {"ID", "Type", "Format"});
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("[data] table \"textures.csv\" reads as empty: ") + c.why + "\n");
        EXPECT_EQ(table.size(), 0u);
    }
}

using TableLoadDeathTest = TableLoadTest;

// The grammar's own messages are Chinese; the box around them is English.
TEST_F(TableLoadDeathTest, TheDataErrorSaysWhyInTheBoxsLanguage)
{
    // Pairs a text that breaks one rule of the grammar with the English reason expected for it.
    const std::pair<const char*, const char*> cases[] = {
        {"\r\nSid\r\n", "an empty line"},
        {"\"Sid\"x\r\n", "a closing quote not followed by a comma or the line's end"},
        {"Sid\r1\r\n", "a line ended by CR without LF"},
        {"\"Sid", "a quoted cell that is never closed"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(why);
        place("Stage01.csv", encrypted(text));
        EXPECT_EXIT(
            {
                engine::clearShownMessageBoxes();
                atexit([] {
                    // Runs as the child process exits and copies the boxes to stderr, where the
                    // pattern can be matched.
                    for (const auto& box : engine::shownMessageBoxes()) {
                        // Chinese text in UTF-8 consists of bytes from 0x80 up. The cast is needed
                        // because char may be signed, which would make those bytes negative and
                        // let them pass.
                        const bool ascii = std::all_of(box.message.begin(), box.message.end(),
                                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
                        // The pattern asks for "(plain)" with its brackets, which "(not plain)"
                        // does not contain.
                        fprintf(stderr, "box: %s (%s)\n", box.message.c_str(), ascii ? "plain" : "not plain");
                    }
                });
                TableReader::load("Stage01.csv", true, TableReader::REQUIRED);
            },
            ::testing::ExitedWithCode(EXIT_FAILURE),
            std::string("box: data error in table \"Stage01.csv\": the game cannot run without it: it does not "
                        "parse: ") +
                why + " \\(plain\\)");
    }
}

// A 10 MB object table once took 13 GB. No pack needs a table of 4 MB: a larger file is a data
// error naming the table, whether or not the game can do without it.
TEST_F(TableLoadDeathTest, ATableLargerThanAnyPackNeedsIsADataError)
{
    std::string huge = "Sid,Name\r\n";
    // Stops at the first size above 4194304 bytes, so the file is over the limit by less than one
    // row.
    while (huge.size() <= (4u << 20))
        huge += "1,aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n";
    place("Stage01.csv", huge);
    place("leaderboard.csv", huge);
    EXPECT_EXIT(TableReader::load("Stage01.csv", false, TableReader::REQUIRED), ::testing::ExitedWithCode(EXIT_FAILURE),
                "data error in table \"Stage01.csv\": the file is [0-9]+ bytes, more than any pack needs");
    // OPTIONAL does not soften this error: the process ends just as it does for a required table.
    EXPECT_EXIT(TableReader::load("leaderboard.csv", false, TableReader::OPTIONAL),
                ::testing::ExitedWithCode(EXIT_FAILURE), "data error in table \"leaderboard.csv\": the file is");
    // Just under it reads.
    huge.resize((4u << 20) - 2);
    // The cut above may fall inside a row. Going back to just after the last line end leaves whole
    // records only, in at most 4194302 bytes.
    huge.resize(huge.rfind("\r\n") + 2);
    place("Stage01.csv", huge);
    EXPECT_GT(TableReader::load("Stage01.csv", false, TableReader::REQUIRED).size(), 1000u);
}

TEST_F(TableLoadDeathTest, ATableTheGameCannotDoWithoutStopsWithTheDataErrorNamingIt)
{
    std::vector<Unreadable> cases = unreadable();
    // Added here only, since an optional table may consist of its header.
    cases.push_back({"a header alone", encrypted("Sid,Next1\r\n"), "it holds no record"});
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.what);
        place("Stage01.csv", c.bytes);
        const std::string error = "data error in table \"Stage01.csv\": the game cannot run without it: ";
        EXPECT_EXIT(TableReader::load("Stage01.csv", true, TableReader::REQUIRED),
                    ::testing::ExitedWithCode(EXIT_FAILURE), error + c.why);
    }
    // The smallest table that passes: one column and one record.
    place("Stage01.csv", encrypted("Sid\r\n1\r\n"));
    EXPECT_EQ(TableReader::load("Stage01.csv", true, TableReader::REQUIRED).intCell(1, "Sid"), 1);
}

} // namespace
