/*
 * Checks the rotation of interstitial ids and the leaderboard ranks by steering KTPlayMgr and
 * LBMgr from outside. Inputs come from the Java API level, an online parameter holding a JSON
 * list, a CSV table and values placed in the key-value store. The tests then compare what the
 * managers return with what they write back to the store, since the current index and the last
 * rank are kept there.
 */
#include "engine/platform/KeyValueStore.h"
#include "game/services/KTPlayMgr.h"
#include "game/services/LBMgr.h"
#include "tests/game/services/ServicesFixture.h"

using servicestest::ServicesTest;

TEST_F(ServicesTest, SocialServiceRunsBelowApiLevel24)
{
    EXPECT_TRUE(KTPlayMgr::isCanUseKT()); // no Java side: level 1
    struct Case {
        int level;
        bool usable;
    };
    // Levels 23 and 24 lie on either side of the limit. Level 1 comes last, after two refusals, to
    // show that an earlier answer is not kept.
    for (const Case& c : {Case{23, true}, Case{24, false}, Case{30, false}, Case{1, true}}) {
        javaApiLevel(c.level);
        EXPECT_EQ(KTPlayMgr::isCanUseKT(), c.usable) << c.level;
    }
    // The level set last makes the service usable, yet no handler reports a login, so usable and
    // logged in are separate answers.
    EXPECT_FALSE(KTPlayMgr::isLoggedInKTPlay());
}

TEST_F(ServicesTest, InterstitialIdsAreNotLoadedFromApiLevel24)
{
    javaApiLevel(24);
    // The list has two ids, so the empty result below is due to the level and not to a missing
    // list.
    param("KT_INTERSTITIAL_LIST", R"(["a", "b"])");
    EXPECT_EQ(KTPlayMgr::getInstance()->getCurInterstitialID(), "");
}

TEST_F(ServicesTest, InterstitialRotationClampsTheStoredIndex)
{
    javaApiLevel(23);
    param("KT_INTERSTITIAL_LIST", R"(["a", "b", "c"])");
    KTPlayMgr* kt = KTPlayMgr::getInstance();
    auto& store = engine::KeyValueStore::getInstance();
    struct Case {
        int stored;
        int current;
        const char* id;
        int next;
    };
    // Three ids allow indexes 0 to 2. A stored 9 is read as 2 and steps on to 0, while -4 is read
    // as 0 and steps on to 1: the step starts from the clamped index, not the stored one.
    for (const Case& c :
         {Case{2, 2, "c", 0}, Case{9, 2, "c", 0}, Case{-4, 0, "a", 1}, Case{0, 0, "a", 1}, Case{1, 1, "b", 2}}) {
        SCOPED_TRACE(c.stored);
        store.setInt("KEY_KT_INTERSTITIAL_IDX", c.stored);
        EXPECT_EQ(kt->getCurInterstitialIndex(), c.current);
        EXPECT_EQ(kt->getCurInterstitialID(), c.id);
        kt->nextInterstitial();
        EXPECT_EQ(store.getInt("KEY_KT_INTERSTITIAL_IDX"), c.next);
    }
    // The store was flushed to its file.
    EXPECT_TRUE(engine::FileSystem::getInstance().isFileExist(writable() + engine::KeyValueStore::FILE_NAME));
}

TEST_F(ServicesTest, EmptyInterstitialListRotatesAtZero)
{
    KTPlayMgr* kt = KTPlayMgr::getInstance();
    // Without ids there is no last index to clamp to. The stored 3 reads as 0, and the step stores
    // 0 again instead of 1.
    engine::KeyValueStore::getInstance().setInt("KEY_KT_INTERSTITIAL_IDX", 3);
    EXPECT_EQ(kt->getCurInterstitialIndex(), 0);
    EXPECT_EQ(kt->getCurInterstitialID(), "");
    kt->nextInterstitial();
    EXPECT_EQ(engine::KeyValueStore::getInstance().getInt("KEY_KT_INTERSTITIAL_IDX"), 0);
}

TEST_F(ServicesTest, InterstitialListKeepsOnlyTexts)
{
    // The number, the object and the nested array are dropped, which leaves x and w. Index 1 is
    // therefore w, and a stored 5 is clamped to 1, not to 4.
    param("KT_INTERSTITIAL_LIST", R"(["x", 5, {"y": 1}, ["z"], "w"])");
    KTPlayMgr* kt = KTPlayMgr::getInstance();
    engine::KeyValueStore::getInstance().setInt("KEY_KT_INTERSTITIAL_IDX", 1);
    EXPECT_EQ(kt->getCurInterstitialID(), "w");
    engine::KeyValueStore::getInstance().setInt("KEY_KT_INTERSTITIAL_IDX", 5);
    EXPECT_EQ(kt->getCurInterstitialIndex(), 1);
}

TEST_F(ServicesTest, InterstitialListOfTheWrongShapeGivesNoIds)
{
    // This is valid JSON, but its root is an object; the array inside it is not searched for.
    param("KT_INTERSTITIAL_LIST", R"({"ids": ["x"]})");
    EXPECT_EQ(KTPlayMgr::getInstance()->getCurInterstitialID(), "");
}

// Adds a table of two leaderboards, written without encryption, before a test first asks LBMgr for
// them.
class LeaderboardTest : public ServicesTest {
protected:
    void SetUp() override
    {
        // The base goes first because it creates the directory that the table is written to.
        ServicesTest::SetUp();
        writeResource("leaderboard.csv",
                      "ID,PlatformID,NameTID\r\nFIGHTING_FORCE,kt_ff,TID_LB_FF\r\nSTARS,kt_stars,TID_LB_STARS\r\n",
                      false);
    }
};

TEST_F(LeaderboardTest, TableMapsIdsToPlatformIds)
{
    LBMgr* lb = LBMgr::getInstance();
    const auto boards = lb->getLeaderboards();
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0].id, "FIGHTING_FORCE");
    EXPECT_EQ(boards[0].platformId, "kt_ff");
    EXPECT_EQ(boards[0].nameTid, "TID_LB_FF");
    EXPECT_EQ(boards[1].id, "STARS");
    EXPECT_EQ(boards[1].myRank, 0);
    EXPECT_EQ(boards[1].playerTotal, 0u);
    EXPECT_TRUE(boards[1].globalPlayers.empty());

    // Each lookup knows one kind of id: getLB takes the table's ID and getLBWithPid the
    // platform's. The other kind gives null.
    ASSERT_NE(lb->getLB("STARS"), nullptr);
    EXPECT_EQ(lb->getLB("STARS")->platformId, "kt_stars");
    EXPECT_EQ(lb->getLB("kt_stars"), nullptr);
    ASSERT_NE(lb->getLBWithPid("kt_ff"), nullptr);
    EXPECT_EQ(lb->getLBWithPid("kt_ff")->id, "FIGHTING_FORCE");
    EXPECT_EQ(lb->getLBWithPid("FIGHTING_FORCE"), nullptr);
}

TEST_F(LeaderboardTest, RankMemo)
{
    LBMgr* lb = LBMgr::getInstance();
    auto& store = engine::KeyValueStore::getInstance();
    // The pointer leads to the manager's own entry, so a rank written through it is what isRankUp
    // compares.
    LBMgr::Leaderboard* board = lb->getLB("STARS");
    ASSERT_NE(board, nullptr);

    // Rank 0 counts as having no rank: the answer is false and no memo is written.
    board->myRank = 0;
    EXPECT_FALSE(lb->isRankUp("STARS"));
    EXPECT_FALSE(store.has("KEY_LAST_MY_RANKSTARS"));

    // A smaller number is a better rank, so 5 after 8 is up. The call also replaces the memo with
    // 5.
    board->myRank = 5;
    store.setInt("KEY_LAST_MY_RANKSTARS", 8);
    EXPECT_TRUE(lb->isRankUp("STARS"));
    EXPECT_EQ(store.getInt("KEY_LAST_MY_RANKSTARS"), 5);

    // 9 after 5 is a drop, but the memo still moves to 9. The next comparison is with the last
    // rank seen, not the best one.
    board->myRank = 9;
    EXPECT_FALSE(lb->isRankUp("STARS"));
    EXPECT_EQ(store.getInt("KEY_LAST_MY_RANKSTARS"), 9);

    // Unset, the memo defaults to the player total.
    LBMgr::Leaderboard* other = lb->getLB("FIGHTING_FORCE");
    other->myRank = 3;
    other->playerTotal = 10;
    EXPECT_TRUE(lb->isRankUp("FIGHTING_FORCE"));
    EXPECT_EQ(store.getInt("KEY_LAST_MY_RANKFIGHTING_FORCE"), 3);

    EXPECT_FALSE(lb->isRankUp("NOT_THERE"));
    // setMyRank writes the memo by itself, with no isRankUp call in between.
    lb->setMyRank("STARS", 2);
    EXPECT_EQ(store.getInt("KEY_LAST_MY_RANKSTARS"), 2);
}

TEST_F(ServicesTest, MissingLeaderboardTableGivesNoLeaderboards)
{
    // The base fixture writes no leaderboard table. Retrieving must then cope with an empty list,
    // and an unknown id is simply not up.
    EXPECT_TRUE(LBMgr::getInstance()->getLeaderboards().empty());
    LBMgr::getInstance()->retrieveAllGlobalLeaderboard();
    EXPECT_FALSE(LBMgr::getInstance()->isRankUp("FIGHTING_FORCE"));
}
