/*
 * Shows one leaderboard as a table, with a title, the player's own result or a login button above
 * it. The page keeps just a position: shown() turns it into a fresh copy of the leaderboard from
 * LBMgr each time the title, the row count or a cell is needed. So reload has only to change the
 * position and refresh, and the notification callback only to redraw the table. The table asks
 * numberOfCells and cellAtIndex, which must agree on one row layout: blank rows, a separator, then
 * the players. back hides this page and slides the leaderboard list in again.
 */
#include "game/screens/RankPage.h"

#include "engine/action/Actions.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/data/GameConstants.h"
#include "game/data/StringUtil.h"
#include "game/resources/TextMgr.h"
#include "game/screens/LBUI.h"
#include "game/screens/LeaderboardPage.h"
#include "game/services/KTPlayMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/TableFormat.h"

namespace {

const engine::Color4B TEAL(29, 95, 104, 255);
constexpr float TITLE_Y = 0.95f;
constexpr float TITLE_SIZE = 65;
constexpr float OWN_X = 0.1f;
constexpr float OWN_Y = 0.86f;
// A fraction of the row height, unlike the other *_SIZE values here, which are used as font sizes
// directly. On a page 1000 high a row is 100 and this text 22.
constexpr float OWN_SIZE = 0.22f;
constexpr float LOGIN_SIZE = 50;
constexpr float SEPARATOR_X = 0.1f;
constexpr float SEPARATOR_Y = 0.3f;
constexpr float SEPARATOR_SIZE = 30;
// The RANK_, NAME_ and SCORE_ positions are fractions of one table row, while TITLE_Y and the OWN_
// positions are fractions of the whole page.
constexpr float RANK_X = 0.18f;
constexpr float RANK_Y = 0.45f;
constexpr float RANK_SIZE = 60;
constexpr int PICTURED_RANKS = 3;
constexpr float NAME_X = 0.25f;
constexpr float NAME_Y = 0.55f;
constexpr float NAME_WIDTH = 0.75f;
constexpr float NAME_HEIGHT = 0.5f;
constexpr float NAME_SIZE = 32;
constexpr float SCORE_Y = 0.2f;
constexpr float SCORE_SIZE = 50;

engine::Label* label(const std::string& text, float size, const engine::Color4B& colour, const engine::Vec2& anchor)
{
    engine::Label* made = engine::Label::createWithSystemFont(text, FONT_ARIAL, size);
    made->setTextColor(colour);
    made->setAnchorPoint(anchor);
    return made;
}

} // namespace

RankPage* RankPage::create(LBUI* panel)
{
    return initialised(new RankPage(), panel);
}

RankPage::~RankPage()
{
    // The observer added in init captures a bare this, so it must be gone before the page is.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool RankPage::init(LBUI* panel)
{
    if (!engine::Layer::init())
        return false;
    setName(NAME);
    m_lbui = panel;
    // Set before addOwnRank below, which reads it through shown(); position 0 names the last
    // leaderboard in the list.
    m_position = 0;
    // The panel is used without a null check and its root gives the page its size, so the root
    // must have its final size by now. The positions and row heights below are derived from it.
    setContentSize(panel->getRoot()->getContentSize());
    const engine::Size size = getContentSize();

    // The title stays empty until reload names a leaderboard.
    m_titleLabel = label("", TITLE_SIZE, engine::Color4B::WHITE, engine::Vec2(0.5f, 0.5f));
    m_titleLabel->setPosition(0.5f * size.width, TITLE_Y * size.height);
    addChild(m_titleLabel, 1);

    engine::Button* backButton = engine::Button::create("ui_lb_bt_back_00.png", "", "", engine::TextureResType::PLIST);
    backButton->setName("BackBT");
    backButton->setPosition(backButton->getContentSize().width, TITLE_Y * size.height);
    backButton->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED)
            back();
    });
    // With exactly one leaderboard there is no list worth going back to, so the button is hidden.
    backButton->setVisible(LBMgr::getInstance()->getLeaderboards().size() != 1);
    addChild(backButton);

    m_tableView = engine::TableView::create(this, engine::Size(size.width, TABLE_HEIGHT * size.height));
    m_tableView->setDelegate(this);
    addChild(m_tableView);
    addOwnRank();

    engine::NotificationCenter::getInstance().addObserver(
        this, [this](engine::Ref* object) { retrieveGlobalCallback(object); },
        NOTIFICATION_RETRIEVE_GLOBAL_LB_CALLBACK);
    return true;
}

void RankPage::addOwnRank()
{
    const engine::Size size = getContentSize();
    if (KTPlayMgr::isLoggedInKTPlay()) {
        // Without a leaderboard there is no rank to show.
        const std::optional<LBMgr::Leaderboard> board = shown();
        if (!board)
            return;
        // A negative myRank stands for a player without a rank; zero and above show the best score
        // text.
        const std::string text = board->myRank < 0
                                     ? TextMgr::VALUE("TID_KTPLAY_NO_RANK")
                                     : formatTableText(TextMgr::VALUE("TID_KTPLAY_MY_BEST"),
                                                       static_cast<int>(board->myRank), board->myScoreText.c_str());
        engine::Label* own =
            label(text, OWN_SIZE * ROW_HEIGHT * size.height, engine::Color4B::WHITE, engine::Vec2(0, 0.5f));
        own->setPosition(OWN_X * size.width, OWN_Y * size.height);
        addChild(own);
        return;
    }
    engine::Button* login = engine::Button::create();
    login->setName("LoginBT");
    login->setTitleText(TextMgr::VALUE("TID_KTPLAY_LOGIN"));
    login->setTitleFontName(FONT_ARIAL);
    login->setTitleFontSize(LOGIN_SIZE);
    login->setTitleColor(engine::Color3B::WHITE);
    login->setPosition(0.5f * size.width, OWN_Y * size.height);
    // The listener captures the panel and not this page, so it reads no member of the page.
    // Removing the panel is its last step, since that can take the button and this listener away
    // too.
    LBUI* panel = m_lbui;
    login->addTouchEventListener([panel](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type != engine::Widget::TouchEventType::ENDED)
            return;
        KTPlayMgr::loginKTPlay();
        panel->removeFromParentAndCleanup(true);
    });
    addChild(login);
}

std::optional<LBMgr::Leaderboard> RankPage::shown() const
{
    const std::vector<LBMgr::Leaderboard> boards = LBMgr::getInstance()->getLeaderboards();
    // Positions run opposite to the list. With three leaderboards, position 0 gives index 2 and
    // position 2 gives index 0; position 3 gives -1 and position -1 gives 3, both rejected. The
    // size is made signed before the subtraction, so an empty list gives -1 and not a huge
    // unsigned number.
    const long at = static_cast<long>(boards.size()) - 1 - m_position;
    if (at < 0 || at >= static_cast<long>(boards.size()))
        return std::nullopt;
    return boards[static_cast<std::size_t>(at)];
}

void RankPage::reload(long position)
{
    m_position = position;
    const std::optional<LBMgr::Leaderboard> board = shown();
    m_titleLabel->setString(board ? TextMgr::VALUE(board->nameTid) : "");
    m_tableView->reloadData();
}

void RankPage::back()
{
    // Hidden at once, so the move only parks the page one screen width to the right while the list
    // slides in.
    setVisible(false);
    runAction(
        engine::MoveTo::create(SLIDE_SECONDS, engine::Vec2(engine::Director::getInstance().getVisibleSize().width, 0)));
    LeaderboardPage* list = m_lbui->getLeaderboardPage();
    list->setVisible(true);
    list->setEnable(true);
    list->runAction(engine::MoveTo::create(SLIDE_SECONDS, engine::Vec2(0, 0)));
}

void RankPage::retrieveGlobalCallback(engine::Ref* /*object*/)
{
    // The notification's object is not needed: the table asks for its cells again and they read
    // LBMgr afresh.
    m_tableView->reloadData();
}

int RankPage::numberOfCells(engine::TableView*)
{
    const std::optional<LBMgr::Leaderboard> board = shown();
    if (!board)
        return 0;
    // The extra one is the separator, so a leaderboard without players still has one row.
    return static_cast<int>(board->globalPlayers.size() + board->behindMePlayers.size()) + 1;
}

engine::Size RankPage::cellSize(engine::TableView*, int)
{
    return engine::Size(getContentSize().width, ROW_HEIGHT * getContentSize().height);
}

engine::TableCell* RankPage::cellAtIndex(engine::TableView* table, int index)
{
    const std::optional<LBMgr::Leaderboard> board = shown();
    if (!board)
        return nullptr;
    // Rows count opposite to table indexes. With 2 players behind and 10 global ones there are 13
    // cells: indexes 12 and 11 become rows 0 and 1, which stay blank, index 10 becomes row 2, the
    // separator, and indexes 9 to 0 become rows 3 to 12, which hold global players 0 to 9.
    const int row = numberOfCells(table) - 1 - index;
    const int behind = static_cast<int>(board->behindMePlayers.size());
    if (row < behind)
        return engine::TableCell::create();
    if (row == behind)
        return separatorCell(*board);
    const int player = row - behind - 1;
    if (player >= static_cast<int>(board->globalPlayers.size()))
        return nullptr;
    return playerCell(board->globalPlayers[static_cast<std::size_t>(player)]);
}

engine::TableCell* RankPage::separatorCell(const LBMgr::Leaderboard& board) const
{
    const engine::Size size(getContentSize().width, ROW_HEIGHT * getContentSize().height);
    engine::TableCell* cell = engine::TableCell::create();
    // The line is optional: without its sprite frame the row still shows the total.
    if (engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("ui_lb_line.png")) {
        line->setPosition(0.5f * size.width, 0.5f * size.height);
        cell->addChild(line);
    }
    engine::Label* total =
        label(formatTableText(TextMgr::VALUE("TID_KTPLAY_ALL_PLAYERS"), static_cast<int>(board.playerTotal)),
              SEPARATOR_SIZE, TEAL, engine::Vec2(0, 0.5f));
    total->setPosition(SEPARATOR_X * size.width, SEPARATOR_Y * size.height);
    cell->addChild(total);
    return cell;
}

engine::TableCell* RankPage::playerCell(const LBMgr::Player& player) const
{
    const engine::Size size(getContentSize().width, ROW_HEIGHT * getContentSize().height);
    engine::TableCell* cell = engine::TableCell::create();
    const engine::Vec2 rankAt(RANK_X * size.width, RANK_Y * size.height);
    engine::Node* rank = nullptr;
    // Ranks 1 to 3 use a picture, so rank 2 takes ui_lb_num_2.png. Other ranks, and a picture that
    // cannot be created, fall back to the number as text.
    if (player.rank >= 1 && player.rank <= PICTURED_RANKS)
        rank =
            engine::Sprite::createWithSpriteFrameName(formatString("ui_lb_num_%d.png", static_cast<int>(player.rank)));
    if (!rank)
        rank = label(std::to_string(player.rank), RANK_SIZE, TEAL, engine::Vec2(1, 0.5f));
    // Repeated for the sprite, which is not created with this anchor. Picture and text then both
    // end at RANK_X, leaving a gap before the name at NAME_X.
    rank->setAnchorPoint(engine::Vec2(1, 0.5f));
    rank->setPosition(rankAt);
    cell->addChild(rank);
    engine::Label* name = label(player.name, NAME_SIZE, TEAL, engine::Vec2(0, 0.5f));
    // The box starts at 0.25 of the row width and is 0.75 wide, so it ends exactly at the right
    // edge.
    name->setDimensions(NAME_WIDTH * size.width, NAME_HEIGHT * size.height);
    name->setPosition(NAME_X * size.width, NAME_Y * size.height);
    cell->addChild(name);
    engine::Label* score = label(player.score, SCORE_SIZE, TEAL, engine::Vec2(0, 0.5f));
    score->setPosition(NAME_X * size.width, SCORE_Y * size.height);
    cell->addChild(score);
    return cell;
}
