/*
 * Checks the colour rules against a small table made for the purpose: what two colours mix into,
 * which row answers for a repeated id, and what missing ids and numbers give. SetUp points the
 * resource root at temporary files and writes the encrypted table there. This has to precede the
 * first use of GameColorMgr, because getInstance loads the table and ends the process if the file
 * is missing.
 */
#include "game/stage/BlockObj.h"
#include "game/stage/GameColorMgr.h"
#include "tests/game/stage/ResFiles.h"

#include <gtest/gtest.h>

namespace {

const char* const kHeader = "ID,BlockColor,ColorR,ColorG,ColorB,IsPrimary,Member1,Member2,PrimaryColorR,PrimaryColorG,"
                            "PrimaryColorB,MoveUpSound";

class ColourTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stagetest::useRoot(m_res.root());
        // The rows set traps: red appears twice with different values, orange and orange2 list the
        // same pair in opposite order, fakeviolet is a primary that lists a pair, and orange has
        // the number 12.
        m_res.encrypted(
            "GameColor.csv",
            stagetest::csv({kHeader, "red,1,250,10,20,1,,,120,0,0,SND_RED", "blue,2,0,0,255,1,,,0,0,120,SND_BLUE",
                            "yellow,3,255,255,0,1,,,9,9,9,", "violet,4,128,0,128,0,blue,red,0,0,0,",
                            "fakeviolet,5,1,1,1,1,red,blue,0,0,0,", "orange,12,255,128,0,0,red,yellow,0,0,0,",
                            "darkred,6,90,0,0,0,red,red,0,0,0,", "white,7,255,255,255,0,,,0,0,0,SND_WHITE",
                            "red,8,1,2,3,0,,,4,5,6,SND_RED_AGAIN", "orange2,9,250,120,0,0,yellow,red,0,0,0,"}));
    }

    // The mix reads the block's colour id, so a bare block with nothing else filled in is enough.
    std::string dyeOf(const std::string& dye, const std::string& blockColour)
    {
        BlockObj block;
        block.getObj().ColorID = blockColour;
        return GameColorMgr::getInstance()->getDyeColor(dye, &block);
    }

    stagetest::ResFiles m_res;
};

TEST_F(ColourTableTest, MixingRule)
{
    struct Case {
        const char* dye;
        const char* block;
        const char* result;
        const char* why;
    };
    // For yellow on red, both orange (red, yellow) and orange2 (yellow, red) match, since order
    // does not count; orange2 stands later in the table and wins.
    const Case cases[] = {
        {"red", "blue", "violet", "two primaries give the non-primary row listing them"},
        {"blue", "red", "violet", "in either order"},
        {"yellow", "red", "orange2", "the last row listing the pair wins"},
        {"red", "white", "red", "a primary on a plain colour gives the dye"},
        {"white", "red", "white", "a plain colour on a primary gives the dye"},
        {"blue", "blue", "", "a primary with itself mixes into nothing unless listed twice"},
        {"red", "red", "darkred", "a row listing the colour twice is its own mix"},
        {"blue", "yellow", "", "a pair no row lists gives the empty id"},
        {"nosuch", "red", "", "a dye not in the table gives the empty id"},
        {"red", "nosuch", "red", "a block colour not in the table is not primary"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dyeOf(c.dye, c.block), c.result) << c.dye << " on " << c.block << ": " << c.why;
}

TEST_F(ColourTableTest, DuplicatedIdsTakeFirstOrLastRow)
{
    GameColorMgr* colors = GameColorMgr::getInstance();
    EXPECT_TRUE(colors->isPrimary("red")) << "flag from the first row";
    EXPECT_EQ(colors->getColorCfg("red").MoveUpSound, "SND_RED") << "sound from the first row";
    // The first red row has number 1 and the later one 8, so this answer also comes from the
    // first.
    EXPECT_EQ(colors->getBlockColor("red"), 1);
    EXPECT_EQ(colors->getRGB("red"), engine::Color3B(1, 2, 3)) << "display colour from the last row";
    EXPECT_EQ(colors->getPrimaryActionRGB("red"), engine::Color3B(4, 5, 6));
    // Fakeviolet stands below violet and lists the same pair, so it would win by the last-row rule
    // if primary rows were considered.
    EXPECT_EQ(colors->getOtherColor("red", "blue"), "violet") << "a primary row listing the pair is ignored";
}

TEST_F(ColourTableTest, LookupsOfMissingIdsAndNumbers)
{
    GameColorMgr* colors = GameColorMgr::getInstance();
    // A missing id yields an empty record, not an error, so callers can read its fields.
    const ColorCfg empty = colors->getColorCfg("nosuch");
    EXPECT_TRUE(empty.ID.empty());
    EXPECT_FALSE(empty.IsPrimary);
    EXPECT_EQ(empty.ColorR + empty.ColorG + empty.ColorB + empty.BlockColor, 0);
    EXPECT_EQ(colors->getRGB("nosuch"), engine::Color3B(0, 0, 0));
    EXPECT_EQ(colors->getPrimaryActionRGB("nosuch"), engine::Color3B(0, 0, 0));
    EXPECT_EQ(colors->getColorID(7), "white");
    EXPECT_EQ(colors->getColorID(99), "");
    EXPECT_EQ(colors->getBlockColor("orange"), 0) << "12 is outside 1 to 10";
    EXPECT_EQ(colors->getBlockColor("nosuch"), 0);
    // No row has number 10: the overload taking a number tests only the range and does not consult
    // the table.
    EXPECT_EQ(colors->getBlockColor(10), 10);
    EXPECT_EQ(colors->getBlockColor(11), 0);
    EXPECT_EQ(colors->getBlockColor(0), 0);
}

TEST_F(ColourTableTest, DyeColorChangesOnlyTheId)
{
    BlockObj block;
    block.getObj().ColorID = "blue";
    // Red on blue stores the mix, violet, in the block instead of the dye's own id.
    GameColorMgr::getInstance()->dyeColor("red", &block);
    EXPECT_EQ(block.getObj().ColorID, "violet");
}

// Without colours every block would be black and nothing would mix.
TEST(ColourTableMissingDeathTest, StopsWithTheDataError)
{
    // A fresh root without any table written to it.
    stagetest::ResFiles res;
    stagetest::useRoot(res.root());
    EXPECT_EXIT(GameColorMgr::getInstance(), ::testing::ExitedWithCode(EXIT_FAILURE),
                "data error in table \"GameColor.csv\": the game cannot run without it: the file is missing");
}

} // namespace
