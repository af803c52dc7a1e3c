#include "game/map/CollectMgr.h"
#include "tests/game/stage/ResFiles.h"
#include "tests/support/AppHarness.h"

namespace {

class CollectTableTest : public stagetest::ResFiles, public test::AppHarnessTest {
protected:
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
