#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/app/SearchPaths.h"
#include "game/resources/TextMgr.h"
#include "game/screens/LBUI.h"
#include "game/screens/LeaderboardPage.h"
#include "game/screens/RankPage.h"
#include "game/services/LBMgr.h"
#include "tests/game/screens/ScreensWorld.h"
#include "tests/support/TempDir.h"

namespace {

using screenstest::ScreensWorld;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float BOARD_CLOSE_SECONDS = 0.3f;
constexpr float BOARD_OPEN_SECONDS = 0.25f;
constexpr float BOARD_PAGE_SLIDE_SECONDS = 0.2f;
constexpr float RANK_SLIDE_SECONDS = 0.2f;

class LeaderboardScreensTest : public ScreensWorld {
protected:
    // The game's leaderboard table replaced by these rows (after the header).
    void boards(const std::vector<std::string>& rows)
    {
        std::string table = "ID,PlatformID,NameTID\r\n";
        for (const std::string& row : rows)
            table += row + "\r\n";
        m_tables.write("leaderboard.csv", table);
        std::vector<std::string> paths = resourceSearchPaths();
        paths.insert(paths.begin(), m_tables.path());
        engine::FileSystem::getInstance().setSearchPaths(paths);
    }
    LBUI* openPanel()
    {
        openQuietMap();
        LBUI* panel = LBUI::create();
        map()->addChild(panel, UIHelper::POPUP_Z);
        advance(BOARD_OPEN_SECONDS + TICK);
        return panel;
    }
    // The texts of a table row, in child order.
    static std::vector<std::string> texts(engine::TableCell* cell)
    {
        std::vector<std::string> out;
        for (engine::Node* child : cell ? cell->getChildren() : std::vector<engine::Node*>())
            if (auto* label = dynamic_cast<engine::Label*>(child))
                out.push_back(label->getString());
        return out;
    }

    test::TempDir m_tables;
};

// With the pack's one leaderboard the panel opens on its ranking: the list out of sight, no way
// back to it, the board's name as title; the rows are its players below the separator with the
// player total, the top three as pictures.
TEST_F(LeaderboardScreensTest, OneBoardOpensOnItsRanking)
{
    ASSERT_EQ(LBMgr::getInstance()->getLeaderboards().size(), 1u);
    LBMgr::Leaderboard* board = LBMgr::getInstance()->getLB("stars");
    ASSERT_NE(board, nullptr);
    board->globalPlayers = {{"Ann", "900", 1}, {"Bo", "800", 2}, {"Cy", "500", 4}};
    board->behindMePlayers = {{"Di", "100", 40}};
    board->playerTotal = 120;

    LBUI* panel = openPanel();
    EXPECT_EQ(panel->getRoot()->getScale(), 1.0f);
    LeaderboardPage* list = panel->getLeaderboardPage();
    RankPage* rank = panel->getRankPage();
    const float width = panel->getRoot()->getContentSize().width;
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->getPosition(), engine::Vec2(-width, 0));
    EXPECT_TRUE(rank->isVisible());
    EXPECT_EQ(rank->getPosition(), engine::Vec2(0, 0));
    EXPECT_FALSE(find(rank, "BackBT")->isVisible());
    EXPECT_EQ(rank->getTitleLabel()->getString(), TextMgr::VALUE(board->nameTid));
    ASSERT_NE(find(rank, "LoginBT"), nullptr) << "not logged in";

    engine::TableView* table = rank->getTableView();
    ASSERT_EQ(table->numberOfCells(), 5);
    EXPECT_TRUE(texts(table->cellAtIndex(4)).empty()) << "the second list's rows stay empty";
    EXPECT_EQ(texts(table->cellAtIndex(3)), std::vector<std::string>{"All players: 120"});
    EXPECT_EQ(texts(table->cellAtIndex(2)), (std::vector<std::string>{"Ann", "900"}));
    EXPECT_NE(dynamic_cast<engine::Sprite*>(table->cellAtIndex(2)->getChildren().front()), nullptr) << "rank 1";
    EXPECT_EQ(texts(table->cellAtIndex(0)), (std::vector<std::string>{"4", "Cy", "500"}));

    // The login button closes the whole panel.
    test::TouchDriver::tapNode(find(rank, "LoginBT"));
    EXPECT_EQ(UIHelper::getChild(map(), "LBUI"), nullptr);
}

// An empty table leaves both pages empty instead of reading a leaderboard that is not there.
TEST_F(LeaderboardScreensTest, NoBoardShowsEmptyPages)
{
    boards({});
    ASSERT_TRUE(LBMgr::getInstance()->getLeaderboards().empty());
    LBUI* panel = openPanel();
    LeaderboardPage* list = panel->getLeaderboardPage();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->getTableView()->numberOfCells(), 0);
    bool counted = false;
    for (engine::Node* child : list->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            counted = counted || label->getString() == "Leaderboards: 0";
    EXPECT_TRUE(counted);
    RankPage* rank = panel->getRankPage();
    EXPECT_FALSE(rank->isVisible());
    panel->show(0);
    EXPECT_EQ(rank->getTitleLabel()->getString(), "");
    EXPECT_EQ(rank->getTableView()->numberOfCells(), 0);
    engine::NotificationCenter::getInstance().post(NOTIFICATION_RETRIEVE_GLOBAL_LB_CALLBACK);
    EXPECT_EQ(list->getTableView()->numberOfCells(), 0);
}

// Two boards: the list shows the first at the top; a tap on a row slides the list away and the
// ranking of that board in, and the ranking's back button slides the list back, touchable.
TEST_F(LeaderboardScreensTest, ARowOpensItsRankingAndBackReturnsToTheList)
{
    boards({"first,lb_first,TID_LB_STARS", "second,lb_second,TID_APP_NAME"});
    ASSERT_EQ(LBMgr::getInstance()->getLeaderboards().size(), 2u);
    LBUI* panel = openPanel();
    LeaderboardPage* list = panel->getLeaderboardPage();
    RankPage* rank = panel->getRankPage();
    engine::TableView* rows = list->getTableView();
    ASSERT_EQ(rows->numberOfCells(), 2);
    EXPECT_EQ(texts(rows->cellAtIndex(1)), (std::vector<std::string>{TextMgr::VALUE("TID_LB_STARS"), "My rank: 0"}));
    EXPECT_EQ(texts(rows->cellAtIndex(0)).front(), TextMgr::VALUE("TID_APP_NAME"));
    EXPECT_FALSE(rank->isVisible());
    EXPECT_TRUE(find(rank, "BackBT")->isVisible());

    test::TouchDriver::tapNode(rows->cellAtIndex(1));
    EXPECT_FALSE(rows->isTouchEnabled());
    advance(BOARD_PAGE_SLIDE_SECONDS + TICK);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(rank->isVisible());
    EXPECT_EQ(rank->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(rank->getTitleLabel()->getString(), TextMgr::VALUE("TID_LB_STARS"));
    EXPECT_EQ(rank->getTableView()->numberOfCells(), 1) << "the separator alone";

    test::TouchDriver::tapNode(find(rank, "BackBT"));
    advance(RANK_SLIDE_SECONDS + TICK);
    EXPECT_FALSE(rank->isVisible());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->getPosition(), engine::Vec2(0, 0));
    EXPECT_TRUE(rows->isTouchEnabled());
}

// Any key closes the panel with the click file: it shrinks for 0.3 s, then goes.
TEST_F(LeaderboardScreensTest, AnyKeyClosesThePanel)
{
    openPanel();
    soundsPlayed();
    test::TouchDriver::pressBack();
    EXPECT_EQ(countSound(soundsPlayed(), "UI_Click.mp3"), 1);
    advance(BOARD_CLOSE_SECONDS - TICK);
    EXPECT_NE(UIHelper::getChild(map(), "LBUI"), nullptr);
    advance(2 * TICK);
    EXPECT_EQ(UIHelper::getChild(map(), "LBUI"), nullptr);
}

} // namespace
