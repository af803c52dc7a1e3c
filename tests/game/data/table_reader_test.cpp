#include "engine/platform/MessageBox.h"
#include "game/data/TableReader.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TableReader table(const std::string& text)
{
    Csv csv;
    csv.parse(text);
    return TableReader(std::move(csv), "Stage01.csv");
}

TEST(TableReader, ConvertsCellsLikeTheCLibrary)
{
    const TableReader t = table("Sid,Flag,Rate,Name\r\n12,0,1.5,x\r\nabc,7,,\r\n");
    EXPECT_EQ(t.size(), 3u);
    EXPECT_EQ(t.intCell(1, "Sid"), 12);
    EXPECT_FALSE(t.flagCell(1, "Flag"));
    EXPECT_DOUBLE_EQ(t.realCell(1, "Rate"), 1.5);
    EXPECT_EQ(t.cell(1, "Name"), "x");
    EXPECT_EQ(t.intCell(2, "Sid"), 0) << "non-numeric reads as 0";
    EXPECT_TRUE(t.flagCell(2, "Flag"));
    EXPECT_DOUBLE_EQ(t.realCell(2, "Rate"), 0.0);
    EXPECT_TRUE(t.hasColumn("Rate"));
    EXPECT_FALSE(t.hasColumn("rate"));
}

TEST(TableReader, NumberedRunStopsAtTheFirstEmptyCell)
{
    const TableReader t = table("Sid,Next1,Next2,Next3\r\n1,5,6,\r\n2,,9,\r\n3,4,,8\r\n");
    EXPECT_EQ(t.numberedIntRun(1, "Next%d"), (std::vector<int>{5, 6}));
    EXPECT_TRUE(t.numberedIntRun(2, "Next%d").empty());
    EXPECT_EQ(t.numberedRun(3, "Next%d"), (std::vector<std::string>{"4"}));
}

TEST(TableReader, AMissingFileIsAnEmptyTable)
{
    const TableReader t(Csv(), "Texts.csv");
    EXPECT_EQ(t.size(), 0u);
}

using TableReaderDeathTest = ::testing::Test;

TEST_F(TableReaderDeathTest, DataErrorsNameTableRowAndColumn)
{
    const TableReader t = table("Sid,Next1,Next2\r\n1,5,6\r\n2\r\n");
    EXPECT_EXIT(t.cell(1, "Parts"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Stage01.csv.*row 1.*no column \"Parts\"");
    EXPECT_EXIT(t.cell(4, "Sid"), ::testing::ExitedWithCode(EXIT_FAILURE), "Stage01.csv.*row 4 does not exist");
    EXPECT_EXIT(t.cell(2, "Next1"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Stage01.csv.*row 2 has no cell for column \"Next1\"");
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
                const auto& shown = engine::shownMessageBoxes();
                if (shown.size() == 1 && shown[0].message.find("no column \"Parts\"") != std::string::npos)
                    fputs("message box shown\n", stderr);
            });
            t.cell(1, "Parts");
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "message box shown");
}

} // namespace
