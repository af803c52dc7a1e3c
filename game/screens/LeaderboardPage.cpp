/*
 * Fills the list page of the leaderboard panel and feeds its table. The page is both data source
 * and delegate of the table and keeps no list of its own: each callback asks LBMgr again, so a
 * reload is enough to show new data. The reload is triggered by the retrieval notification, which
 * is observed from init until destruction. Tapping a row locks the table, slides this page out and
 * has the panel show the ranking.
 */
#include "game/screens/LeaderboardPage.h"

#include "engine/action/Actions.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/data/GameConstants.h"
#include "game/resources/TextMgr.h"
#include "game/screens/LBUI.h"
#include "game/services/LBMgr.h"
#include "game/services/MakerLinks.h"
#include "game/services/Platform.h"
#include "game/ui/Initialised.h"
#include "game/ui/TableFormat.h"

namespace {

const engine::Color4B TEAL(29, 95, 104, 255);
constexpr float LINE_Y = 0.7f;
constexpr float LINE_DROP = 30;
constexpr float TITLE_Y = 0.95f;
constexpr float RATE_Y = 0.86f;
constexpr float COUNT_X = 0.1f;
constexpr float TITLE_SIZE = 65;
constexpr float TEXT_SIZE = 50;
constexpr float ROW_TEXT_X = 0.2f;
constexpr float NAME_SIZE = 0.4f;
constexpr float RANK_Y = 0.15f;
constexpr float RANK_SIZE = 0.2f;

// Anchored at the left middle, so the given point is where the text begins, however long it is.
engine::Label* rowLabel(const std::string& text, float size, const engine::Vec2& at)
{
    engine::Label* label = engine::Label::createWithSystemFont(text, FONT_ARIAL, size);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    label->setTextColor(TEAL);
    label->setPosition(at);
    return label;
}

} // namespace

LeaderboardPage* LeaderboardPage::create(LBUI* panel)
{
    return initialised(new LeaderboardPage(), panel);
}

LeaderboardPage::~LeaderboardPage()
{
    // The observer's callback holds this page's pointer, so it has to be gone before the page is.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool LeaderboardPage::init(LBUI* panel)
{
    if (!engine::Node::init())
        return false;
    setName(NAME);
    m_lbui = panel;
    // Needs the panel's root to be built and sized already; everything below is placed relative to
    // this size.
    setContentSize(panel->getRoot()->getContentSize());
    const engine::Size size = getContentSize();
    // On a page 965.6 high the line lies at 675.92 - 30 = 645.92, just under the count text, which
    // is centred at 675.92.
    const float lineY = LINE_Y * size.height - LINE_DROP;
    // When the frame is not found, the page is built without the line.
    if (engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("ui_lb_line.png")) {
        line->setPosition(0.5f * size.width, lineY);
        addChild(line);
    }
    engine::Label* title = engine::Label::createWithSystemFont(TextMgr::VALUE("TID_APP_NAME"), FONT_ARIAL, TITLE_SIZE);
    title->setTextColor(engine::Color4B::WHITE);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    title->setPosition(0.5f * size.width, TITLE_Y * size.height);
    addChild(title, 1);

    engine::Button* rate = engine::Button::create();
    rate->setTitleText(TextMgr::VALUE("TID_KTPLAY_RATE"));
    rate->setTitleFontName(FONT_ARIAL);
    rate->setTitleFontSize(TEXT_SIZE);
    rate->setTitleColor(engine::Color3B::WHITE);
    rate->setName("RateBT");
    rate->setPosition(0.5f * size.width, RATE_Y * size.height);
    // The address is asked for at the tap, not when the page is built.
    rate->addTouchEventListener([](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED)
            __Platform::openUrl(MakerLinks::storePage());
    });
    addChild(rate);

    const int boards = static_cast<int>(LBMgr::getInstance()->getLeaderboards().size());
    addChild(rowLabel(formatTableText(TextMgr::VALUE("TID_KTPLAY_LB_NUM"), boards), TEXT_SIZE,
                      engine::Vec2(COUNT_X * size.width, LINE_Y * size.height)));

    // The table fills the page from the bottom up to the line, so its rows do not run under the
    // texts above.
    m_tableView = engine::TableView::create(this, engine::Size(size.width, lineY));
    m_tableView->setDelegate(this);
    addChild(m_tableView);
    m_tableView->reloadData();

    // Registered after the table exists, because the callback reloads it without a check.
    engine::NotificationCenter::getInstance().addObserver(
        this, [this](engine::Ref* object) { ktLeaderboardCallback(object); }, NOTIFICATION_RETRIEVE_GLOBAL_LB_CALLBACK);
    return true;
}

void LeaderboardPage::ktLeaderboardCallback(engine::Ref* /*object*/)
{
    m_tableView->reloadData();
}

void LeaderboardPage::setEnable(bool on)
{
    m_tableView->setTouchEnabled(on);
}

int LeaderboardPage::numberOfCells(engine::TableView*)
{
    return static_cast<int>(LBMgr::getInstance()->getLeaderboards().size());
}

// Rows are as wide as the visible area, not as the page. At 640 wide their texts begin at x 128,
// and the panel's root clips what reaches beyond it.
engine::Size LeaderboardPage::cellSize(engine::TableView*, int)
{
    return engine::Size(engine::Director::getInstance().getVisibleSize().width, ROW_HEIGHT);
}

engine::TableCell* LeaderboardPage::cellAtIndex(engine::TableView* table, int index)
{
    // A copy, so the reference to one entry below stays valid until the row is finished.
    const std::vector<LBMgr::Leaderboard> boards = LBMgr::getInstance()->getLeaderboards();
    // The list is shown in reverse: of three leaderboards row 0 gets entry 2 and row 2 gets entry
    // 0.
    const int at = static_cast<int>(boards.size()) - 1 - index;
    // An index equal to the list's size gives -1 and a negative one lands past the end; both yield
    // no cell, as does any index on an empty list.
    if (at < 0 || at >= static_cast<int>(boards.size()))
        return nullptr;
    const LBMgr::Leaderboard& board = boards[static_cast<std::size_t>(at)];
    const engine::Size size = cellSize(table, index);
    engine::TableCell* cell = engine::TableCell::create();
    // A row 100 high gets the name in size 40 centred at y 50 and the rank in size 20 centred at y
    // 15.
    cell->addChild(rowLabel(TextMgr::VALUE(board.nameTid), NAME_SIZE * size.height,
                            engine::Vec2(ROW_TEXT_X * size.width, 0.5f * size.height)));
    // A negative rank stands for no rank and gets its own text; 0 and above are printed as
    // numbers.
    const std::string rank =
        board.myRank < 0 ? TextMgr::VALUE("TID_KTPLAY_NO_RANK")
                         : formatTableText(TextMgr::VALUE("TID_KTPLAY_MY_RANK"), static_cast<int>(board.myRank));
    cell->addChild(
        rowLabel(rank, RANK_SIZE * size.height, engine::Vec2(ROW_TEXT_X * size.width, RANK_Y * size.height)));
    return cell;
}

void LeaderboardPage::cellTouched(engine::TableView* table, engine::TableCell* cell)
{
    // Stops a second row from being tapped during the slide. The rows stay locked until touch is
    // switched on again, as setEnable does.
    table->setTouchEnabled(false);
    // Moves exactly one page width to the left and hides only when it has arrived, so it stays
    // visible while sliding.
    runAction(engine::Sequence::create(engine::MoveTo::create(SLIDE_SECONDS, engine::Vec2(-getContentSize().width, 0)),
                                       engine::Hide::create()));
    // Hands on the row number as the table counts it, not the reversed entry that cellAtIndex
    // works out.
    m_lbui->show(cell->getIndex());
}
