/*
 * Checks how the collection table is searched and how it combines with the player's progress,
 * using small tables that the tests write themselves. Each test points the resources at its own
 * root and writes its encrypted tables before it first asks for CollectMgr, so the lookups see
 * those rows. Progress goes through DynamicData, which needs a stage table, so the tests that
 * touch chapters write one too.
 */
#include "game/data/DynamicData.h"
#include "game/map/CollectMgr.h"
#include "tests/game/stage/ResFiles.h"
#include "tests/support/AppHarness.h"

namespace {

class CollectTableTest : public stagetest::ResFiles, public test::AppHarnessTest {
protected:
    // ResFiles must stay the first base: bases are built in the order declared, and root() is
    // already needed here to build the second.
    CollectTableTest() : test::AppHarnessTest(root()) {}
};

TEST_F(CollectTableTest, RowsAreFoundByStageOrByChapterAndNumber)
{
    stagetest::useRoot(root());
    encrypted("Collection_01.csv",
              stagetest::csv({"Chapt,Nums,Sid,bgRes,PictureRes,ColourR,ColourG,ColourB", "1,1,4,bg1,p11.png,10,20,30",
                              "1,2,4,bg2,p12.png,300,-1,255", "2,1,9,bg3,p21.png,0,0,0"}));
    const CollectMgr* table = CollectMgr::getInstance();
    ASSERT_EQ(table->getRows().size(), 3u);

    struct Case {
        CollectCfg found;
        const char* picture; // empty: the empty row
        engine::Color3B colour;
    };
    // Stage 4 has two rows and the lookup by stage gives the first, p11; p12 is reached by chapter
    // and number. Colours wrap to a byte: 300 becomes 300 - 256 = 44, and -1 becomes 255.
    const Case cases[] = {{table->getCollectCfg(4), "p11.png", engine::Color3B(10, 20, 30)},
                          {table->getCollectCfg(1, 2), "p12.png", engine::Color3B(44, 255, 255)},
                          {table->getCollectCfg(9), "p21.png", engine::Color3B(0, 0, 0)},
                          {table->getCollectCfg(5), "", engine::Color3B(0, 0, 0)},
                          {table->getCollectCfg(2, 2), "", engine::Color3B(0, 0, 0)}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.found.PictureRes, c.picture);
        EXPECT_EQ(c.found.colour, c.colour) << c.picture;
        if (!*c.picture) {
            EXPECT_EQ(c.found.Sid + c.found.Chapt + c.found.Nums, 0);
        }
    }
    EXPECT_EQ(table->getCollectCfg(1, 2).bgRes, "bg2");
    EXPECT_TRUE(table->isCollectSid(9));
    EXPECT_FALSE(table->isCollectSid(5));
}

} // namespace

namespace {

TEST_F(CollectTableTest, AChapterCountsAsCollectedFromAnyOfItsPictures)
{
    stagetest::useRoot(root());
    // Pictures are recorded by their stages' places in the stage table.
    std::string stages = "Sid,Collection,Chapter,Stage,SpecifiedStep,Parts,HavePuzzle,LastStage,IsForks,IsStoryEnd,"
                         "ResGroup,Next1\r\n";
    // The same four ids stand in the Sid column of the collection rows below, so each picture has
    // a stage to be recorded by.
    for (int sid : {4, 6, 9, 11})
        stages += std::to_string(sid) + ",1,1," + std::to_string(sid) + ",5,1,0,0,0,0,grp,\r\n";
    encrypted("Stage01.csv", stages);
    encrypted("Collection_01.csv",
              stagetest::csv({"Chapt,Nums,Sid,bgRes,PictureRes,ColourR,ColourG,ColourB", "1,1,4,bg,p11.png,0,0,0",
                              "1,4,6,bg,p14.png,0,0,0", "2,1,9,bg,p21.png,0,0,0", "2,5,11,bg,p25.png,0,0,0"}));
    const CollectMgr* table = CollectMgr::getInstance();
    EXPECT_FALSE(table->isChaptCollect(1));
    DynamicData::getInstance()->collectPicture(6);
    EXPECT_TRUE(table->isChaptCollect(1)) << "its fourth picture is enough";
    EXPECT_FALSE(table->isChaptCollect(2));
    DynamicData::getInstance()->collectPicture(11);
    // Stage 11 is picture 5 of chapter 2, and stage 9, its number 1, is still uncollected.
    EXPECT_FALSE(table->isChaptCollect(2)) << "only numbers 1 to 4 count";
    EXPECT_FALSE(table->isChaptCollect(3));
}

TEST_F(CollectTableTest, AMissingTableIsEmpty)
{
    stagetest::useRoot(root());
    // The stage table the progress store needs; only the collection table is missing.
    encrypted("Stage01.csv", "Sid,Collection,Chapter,Stage,SpecifiedStep,Parts,HavePuzzle,LastStage,IsForks,"
                             "IsStoryEnd,ResGroup,Next1\r\n1,1,1,1,5,1,0,0,0,0,grp,\r\n");
    const CollectMgr* table = CollectMgr::getInstance();
    EXPECT_TRUE(table->getRows().empty());
    EXPECT_EQ(table->getCollectCfg(1, 1).Sid, 0);
    // A failed lookup returns a row whose Sid is 0, yet 0 must not pass for a stage with a
    // picture.
    EXPECT_FALSE(table->isCollectSid(0));
    EXPECT_FALSE(table->isChaptCollect(1));
}

} // namespace
