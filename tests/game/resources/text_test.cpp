/*
 * Checks how TextMgr turns a text id into the string of the device language's column in Texts.csv.
 * A test writes the table into a temporary resource root, sets the language and only then asks for
 * a text, because the first look-up loads the table and fixes the language. A table that is
 * missing or lacks the column gives empty texts and one line on stderr, which the last tests
 * compare in full.
 */
#include "engine/platform/FileSystem.h"
#include "engine/platform/Language.h"
#include "game/data/EncryptUtil.h"
#include "game/resources/TextMgr.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// TID_LINES holds a backslash followed by the letter n, while TID_QUOTED holds a real line break
// and a comma inside quotes; the two must come out differently from a plain cell. TID_APP_NAME is
// there twice to show which row wins.
const char* const kTable = "TID,CN,EN,KO,JP\r\n"
                           "TID_APP_NAME,cn-name,Colours,ko-name,jp-name\r\n"
                           "TID_LINES,cn,one\\ntwo\\nthree,ko,jp\r\n"
                           "TID_QUOTED,cn,\"real\r\nbreak, kept\",ko,jp\r\n"
                           "TID_APP_NAME,cn-dup,Duplicate,ko-dup,jp-dup\r\n"
                           "TID_EMPTY,,,,\r\n";

class TextMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileSystem::getInstance().setResourceRoot(m_dir.path());
        engine::FileSystem::getInstance().setSearchPaths({""});
    }
    void writeTable(const std::string& text) const
    {
        EncryptUtil::writeToFile(engine::Data::fromString(text), m_dir.path() + "Texts.csv", true);
    }

    test::TempDir m_dir;
};

TEST_F(TextMgrTest, PicksTheDeviceLanguageColumn)
{
    struct Case {
        engine::LanguageType language;
        // Pasted into a regular expression below, so it must stay free of special characters.
        const char* expected;
    };
    // The last two languages have no column in the table and must give an empty text, not fall
    // back to English.
    for (const Case c : {Case{engine::LanguageType::English, "Colours"}, Case{engine::LanguageType::Chinese, "cn-name"},
                         Case{engine::LanguageType::Korean, "ko-name"}, Case{engine::LanguageType::Japanese, "jp-name"},
                         Case{static_cast<engine::LanguageType>(2), ""}, Case{engine::LanguageType::Other, ""}}) {
        SCOPED_TRACE(static_cast<int>(c.language));
        writeTable(kTable);
        // Set before the first look-up. For Korean both printed lines must read ko-name: the later
        // change to English comes after the table was loaded and has no effect.
        engine::Language::getInstance().set(c.language);
        // The language is chosen once, when the table loads: each case needs a fresh process.
        EXPECT_EXIT(
            {
                std::fprintf(stderr, "value=[%s]\n", TextMgr::VALUE("TID_APP_NAME").c_str());
                engine::Language::getInstance().set(engine::LanguageType::English);
                std::fprintf(stderr, "again=[%s]\n", TextMgr::VALUE("TID_APP_NAME").c_str());
                std::exit(0);
            },
            ::testing::ExitedWithCode(0),
            std::string("value=\\[") + c.expected + "\\]\nagain=\\[" + c.expected + "\\]");
    }
}

TEST_F(TextMgrTest, ResolvesTexts)
{
    writeTable(kTable);
    engine::Language::getInstance().set(engine::LanguageType::English);
    // The two-character sequence in the cell becomes a real line break, whereas the break inside
    // quotes in the next check keeps its \r\n.
    EXPECT_EQ(TextMgr::VALUE("TID_LINES"), "one\ntwo\nthree");
    EXPECT_EQ(TextMgr::VALUE("TID_QUOTED"), "real\r\nbreak, kept");
    EXPECT_EQ(TextMgr::VALUE("TID_APP_NAME"), "Colours") << "the first of two rows with one id wins";
    EXPECT_EQ(TextMgr::VALUE("TID_EMPTY"), "");
    // An unknown id and a listed id with an empty cell give the same result, so a caller cannot
    // tell them apart.
    EXPECT_EQ(TextMgr::VALUE("TID_MISSING"), "");
    EXPECT_EQ(TextMgr::getInstance()->getValue("tid_app_name"), "") << "ids are case-sensitive";
}

TEST_F(TextMgrTest, OtherLanguagesStillListEveryId)
{
    // Only the device language's column is read, so a table may lack the others.
    writeTable("TID,KO\r\nA,ko-a\r\n");
    engine::Language::getInstance().set(engine::LanguageType::Korean);
    // KO is the second column here and the fourth in kTable, so the column is found by its header
    // name, not by position.
    EXPECT_EQ(TextMgr::VALUE("A"), "ko-a");
}

TEST_F(TextMgrTest, AMissingTableGivesEmptyTextsAndSaysSo)
{
    ::testing::internal::CaptureStderr();
    // The capture has to start before this look-up, since it is the one that loads the table and
    // writes the report.
    EXPECT_EQ(TextMgr::VALUE("TID_APP_NAME"), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[data] table \"Texts.csv\" reads as empty: the file is missing\n");
}

// A table the game can do without once ended it when damaged, though it went on without it
// when missing: damaged now reads as missing.
TEST_F(TextMgrTest, ATableWithoutTheLanguageColumnReadsAsMissingAndSaysSo)
{
    writeTable("TID,EN\r\nA,a\r\n");
    engine::Language::getInstance().set(engine::LanguageType::Japanese);
    ::testing::internal::CaptureStderr();
    // The row exists and has an English text, but the missing JP column makes the whole table
    // count as missing.
    EXPECT_EQ(TextMgr::VALUE("A"), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[data] table \"Texts.csv\" reads as empty: it is damaged: it has no column \"JP\"\n");
}

} // namespace
