/*
 * Writes small stage tables into a temporary resource folder and checks the rows, the lookups, the
 * texture loading and the fatal errors that StageMgr makes of them. StageMgr::getInstance() reads
 * Stage01.csv when it builds the object, so each test writes its table first and needs a StageMgr
 * not already built from another one. The death tests make that call inside EXPECT_EXIT, where
 * ending the process does no harm to the test run.
 */
#include "engine/platform/FileSystem.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/texture/Image.h"
#include "engine/texture/TextureCache.h"
#include "game/data/EncryptUtil.h"
#include "game/data/GameConstants.h"
#include "game/data/StageMgr.h"
#include "game/resources/TexturesMgr.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A row under this header has 14 cells. At least one of the three Next cells must stay empty, as
// the empty cell is what ends the list.
const char* const kHeader = "Sid,Collection,Chapter,Stage,SpecifiedStep,Parts,HavePuzzle,LastStage,IsForks,IsStoryEnd,"
                            "ResGroup,Next1,Next2,Next3\r\n";

// Gives each test a resource folder of its own, holding just the files that the test writes.
class StageMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileSystem::getInstance().setResourceRoot(m_dir.path());
        // The empty search path makes files resolve directly under the resource root.
        engine::FileSystem::getInstance().setSearchPaths({""});
    }
    void writeTable(const std::string& text) const
    {
        // The last argument asks for the encrypted form.
        EncryptUtil::writeToFile(engine::Data::fromString(text), m_dir.path() + "Stage01.csv", true);
    }

    test::TempDir m_dir;
};

TEST_F(StageMgrTest, ReadsEveryColumnOfARow)
{
    writeTable(std::string(kHeader) + "1,1,1,1,10,1,0,0,0,0,grp_a,2,,\r\n"
                                      "2,1,2,3,12,2,1,1,7,0,grp_b,5,6,\r\n"
                                      "2,9,9,9,1,1,0,0,0,0,dup,,,\r\n");
    const StageCfg cfg = StageMgr::getInstance()->getCFG(2);
    EXPECT_EQ(cfg.Sid, 2);
    EXPECT_EQ(cfg.Collection, 1);
    EXPECT_EQ(cfg.Chapter, 2);
    EXPECT_EQ(cfg.Stage, 3);
    EXPECT_EQ(cfg.SpecifiedStep, 12);
    EXPECT_EQ(cfg.Parts, 2);
    EXPECT_TRUE(cfg.HavePuzzle);
    EXPECT_EQ(cfg.LastStage, 1);
    EXPECT_TRUE(cfg.IsForks) << "any non-zero integer is true";
    EXPECT_FALSE(cfg.IsStoryEnd);
    EXPECT_EQ(cfg.ResGroup, "grp_b") << "the first of two rows with one Sid wins";
    // Next3 is empty in this row, which ends the list after 5 and 6.
    EXPECT_EQ(cfg.Next, (std::vector<int>{5, 6}));
    EXPECT_EQ(StageMgr::getInstance()->getStages().size(), 3u) << "duplicates are kept";
}

TEST_F(StageMgrTest, LooksStagesUp)
{
    // Stage 1 leads to 2, and 2 forks to 3 and 4. Stages 1 and 2 are in chapter 1, 3 and 4 in
    // chapter 2, and stage 3 ends the story.
    writeTable(std::string(kHeader) + "1,1,1,1,10,1,0,0,0,0,,2,,\r\n"
                                      "2,1,1,2,10,1,0,1,1,0,,3,4,\r\n"
                                      "3,1,2,1,10,1,0,2,0,1,,,,\r\n"
                                      "4,1,2,2,10,1,0,2,0,0,,,,\r\n");
    StageMgr* stages = StageMgr::getInstance();

    struct Case {
        int sid;
        bool forks, storyEnd, stageBT;
    };
    // Sid 99 is in no row and must answer false to all three questions instead of failing.
    for (const Case c : {Case{1, false, false, true}, Case{2, true, false, true}, Case{3, false, true, true},
                         Case{4, false, false, false}, Case{99, false, false, false}}) {
        SCOPED_TRACE(c.sid);
        EXPECT_EQ(stages->isForks(c.sid), c.forks);
        EXPECT_EQ(stages->isStoryEnd(c.sid), c.storyEnd);
        EXPECT_EQ(stages->isStageBT(c.sid), c.stageBT);
    }

    // A miss gives a row of zeros and empty values, so a caller recognises it by Sid 0.
    const StageCfg zero = stages->getCFG(99);
    EXPECT_EQ(zero.Sid, 0);
    EXPECT_EQ(zero.Collection + zero.Chapter + zero.Stage + zero.SpecifiedStep + zero.Parts + zero.LastStage, 0);
    EXPECT_TRUE(zero.ResGroup.empty());
    EXPECT_TRUE(zero.Next.empty());

    // The arguments are collection, chapter and stage: (1, 2, 1) is the third row.
    EXPECT_EQ(stages->getCFG(1, 2, 1).Sid, 3);
    EXPECT_EQ(stages->getCFG(1, 9, 1).Sid, 0);
    // The index is the position in the table counted from 0, so the fourth row gives 3.
    EXPECT_EQ(stages->getStageIndex(stages->getCFG(4)), 3);
    // A row that is not in the table also gives 0, so 0 alone does not tell a miss from the first
    // row.
    EXPECT_EQ(stages->getStageIndex(StageCfg()), 0);
}

// A lookup once scanned the rows and copied the one it found, for every stage the map placed: a
// table of many rows never reached the title. The row is the table's own, the first of its Sid.
TEST_F(StageMgrTest, LooksRowsUpWithoutCopyingThem)
{
    std::string table = kHeader;
    // Sids run in step with the rows, so Sid s lies at index s - 1. The second row of Sid 500 is
    // added after them, at index 1000.
    for (int sid = 1; sid <= 1000; ++sid)
        table += std::to_string(sid) + ",1,1,1,10,1,0,0,0,0,,,,\r\n";
    table += "500,9,9,9,10,1,0,0,0,0,,,,\r\n";
    writeTable(table);
    StageMgr* stages = StageMgr::getInstance();
    for (const int sid : {1, 500, 1000}) {
        // This must stay a reference: a copy would have an address of its own and fail the
        // comparison below.
        const StageCfg& row = stages->getCFG(sid);
        // For Sid 500 this demands index 499, which also rules out the duplicate.
        EXPECT_EQ(&row, &stages->getStages()[static_cast<std::size_t>(sid - 1)]) << sid;
    }
    EXPECT_EQ(stages->getCFG(500).Collection, 1) << "the first row of a Sid wins";
    EXPECT_EQ(stages->getCFG(1001).Sid, 0);
}

using StageMgrDeathTest = StageMgrTest;

TEST_F(StageMgrDeathTest, WithoutItsTableTheGameStopsWithTheDataError)
{
    // EXPECT_EXIT runs the call in a child process and matches the text against its stderr. No
    // StageMgr is built in this process, so the second check below starts afresh.
    EXPECT_EXIT(StageMgr::getInstance(), ::testing::ExitedWithCode(EXIT_FAILURE),
                "data error in table \"Stage01.csv\": the game cannot run without it: the file is missing");
    // A header alone parses without error but still leaves the game with no stage.
    writeTable(kHeader);
    EXPECT_EXIT(StageMgr::getInstance(), ::testing::ExitedWithCode(EXIT_FAILURE),
                "data error in table \"Stage01.csv\": the game cannot run without it: it holds no record");
}

// Its address identifies the observer when it is added and removed, and it counts the posts that
// arrive.
class PostCounter : public engine::Ref {
public:
    int count = 0;
};

TEST_F(StageMgrTest, LoadResQueuesTheSharedGroupsThenTheStagesOwn)
{
    writeTable(std::string(kHeader) + "1,1,1,1,10,1,0,0,0,0,grp_x,,,\r\n");
    // "extra" is listed and gets an image like the others, so its absence later shows that loadRes
    // picks groups and does not load the whole table.
    m_dir.write("textures.csv", "ID,Type,Format\r\npurchase,,\r\ngame,,\r\ngame_bg,,\r\ngrp_x,,\r\nextra,,\r\n");
    const char* const order[] = {"purchase", "game", "game_bg", "grp_x"};
    for (const char* id : {"purchase", "game", "game_bg", "grp_x", "extra"}) {
        engine::Image image;
        ASSERT_TRUE(image.initWithPixels(std::vector<uint32_t>(4, 0xff000000u), 2, 2));
        ASSERT_TRUE(image.saveToPNG(m_dir.path() + id + ".png", true));
    }
    PostCounter posts;
    engine::NotificationCenter::getInstance().addObserver(
        &posts, [&](engine::Ref*) { ++posts.count; }, NOTIFICATION_RES_ASYNC_OVER);

    StageMgr::getInstance()->loadRes(StageMgr::getInstance()->getCFG(1));
    TexturesMgr* textures = TexturesMgr::getInstance();
    // The groups count as contained as soon as loadRes returns, before any texture has been made.
    for (const char* id : order)
        EXPECT_TRUE(textures->isContainTexture(id)) << id;
    EXPECT_FALSE(textures->isContainTexture("extra"));

    engine::TextureCache& cache = engine::TextureCache::getInstance();
    // Each pass finishes exactly one texture. After the first, purchase.png is in the cache and
    // game.png is not.
    for (std::size_t i = 0; i < std::size(order); ++i) {
        SCOPED_TRACE(order[i]);
        // Checked at the start of every pass, so the notification cannot come before the fourth
        // texture.
        EXPECT_EQ(posts.count, 0);
        cache.waitUntilDecoded();
        // Decoding alone does not put the texture in the cache; the work queued for the main
        // thread has to run as well.
        engine::MainThreadQueue::getInstance().runPending();
        EXPECT_NE(cache.getTextureForKey(std::string(order[i]) + ".png"), nullptr);
        if (i + 1 < std::size(order)) {
            EXPECT_EQ(cache.getTextureForKey(std::string(order[i + 1]) + ".png"), nullptr);
        }
    }
    EXPECT_EQ(posts.count, 1);
    EXPECT_EQ(cache.getTextureForKey("extra.png"), nullptr);
    // The observer is a local variable, so it has to be removed before it goes out of scope.
    engine::NotificationCenter::getInstance().removeAllObservers(&posts);
}

using StageMgrDeathTest = StageMgrTest;

TEST_F(StageMgrDeathTest, ARowWithoutAReadColumnStopsTheGame)
{
    // The row has as many cells as this header, so the absent Parts column is the one thing the
    // error can name.
    writeTable("Sid,Collection,Chapter,Stage,SpecifiedStep,HavePuzzle,LastStage,IsForks,IsStoryEnd,ResGroup,Next1\r\n"
               "1,1,1,1,10,0,0,0,0,,\r\n");
    EXPECT_EXIT(StageMgr::getInstance(), ::testing::ExitedWithCode(EXIT_FAILURE), "Stage01.csv.*row 1.*\"Parts\"");
}

TEST_F(StageMgrDeathTest, ANextRunWithoutAnEmptyCellStopsTheGame)
{
    // Row 2 fills Next1 to Next3, so the reader goes on to Next4, which is no column. The error
    // comes while the table loads, before any stage is looked up.
    writeTable(std::string(kHeader) + "1,1,1,1,10,1,0,0,0,0,,2,,\r\n2,1,1,2,10,1,0,1,0,0,,3,4,5\r\n");
    EXPECT_EXIT(StageMgr::getInstance(), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Stage01.csv.*row 2.*Next%d.*\"Next4\"");
}

} // namespace
