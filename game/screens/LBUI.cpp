/*
 * Builds the leaderboard panel and moves between its two pages. The root is made first, since the
 * close button and both pages are laid out from its size; the page not in use is parked one root
 * width to the side, where clipping hides it. LeaderboardPage calls show when a row is tapped, and
 * back shrinks the root and removes the whole panel. Fresh rankings are requested once the pages
 * exist.
 */
#include "game/screens/LBUI.h"

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Event.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/resources/SoundMgr.h"
#include "game/screens/LeaderboardPage.h"
#include "game/screens/RankPage.h"
#include "game/services/KTPlayMgr.h"
#include "game/services/LBMgr.h"
#include "game/ui/Initialised.h"

namespace {

constexpr const char* KEY_SOUND = "UI_Click.mp3";
constexpr uint8_t SHADE_OPACITY = 180;
constexpr float CLOSE_X = 0.6f;
constexpr float CLOSE_Y = 0.95f;
const engine::Color3B BACKGROUND(235, 233, 218);
const engine::Color3B HEADER(199, 57, 58);
const engine::Color3B UNDER_HEADER(46, 58, 76);

// A tinted strip that can take any size: nine-slice scaling stretches the middle of the picture
// and keeps its borders. The centre anchor means callers position it by its middle.
engine::ImageView* band(const char* picture, const engine::Size& size, const engine::Color3B& colour)
{
    engine::ImageView* view = engine::ImageView::create(picture, engine::TextureResType::PLIST);
    view->setScale9Enabled(true);
    view->setContentSize(size);
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    view->setColor(colour);
    return view;
}

} // namespace

LBUI* LBUI::create()
{
    return initialised(new LBUI());
}

bool LBUI::init()
{
    if (!engine::Layer::init())
        return false;
    setName("LBUI");
    swallowTouches(this);
    // The key code is not looked at, so any released key closes the panel; stopping the event
    // keeps it from the screens below.
    addKeyReleasedListener([this](engine::EventKeyboard::KeyCode, engine::Event* event) {
        SoundMgr::getInstance()->playEffect(KEY_SOUND, false);
        back();
        event->stopPropagation();
    });

    // Opacity 180 of 255 leaves the game visible at about 29 percent behind the panel.
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, SHADE_OPACITY)));
    initRoot();
    const engine::Size root = m_root->getContentSize();

    engine::Button* close = engine::Button::create("rate_close.png", "", "", engine::TextureResType::PLIST);
    // Measured from the button's centre: a picture 50 wide sits 30 inside the right edge, which
    // leaves a gap of 5.
    close->setPosition(root.width - CLOSE_X * close->getContentSize().width, CLOSE_Y * root.height);
    close->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED)
            back();
    });
    m_root->addChild(close, 1);

    m_leaderboardPage = LeaderboardPage::create(this);
    m_root->addChild(m_leaderboardPage);
    m_rankPage = RankPage::create(this);
    // Starts just right of the root, so that show only has to slide it to x 0.
    m_rankPage->setPosition(root.width, 0);
    m_rankPage->setVisible(false);
    m_root->addChild(m_rankPage);
    // A single leaderboard needs no list, so both pages are put straight where a finished slide
    // would leave them, and position 0 is loaded. With none, the empty list page stays in front.
    if (LBMgr::getInstance()->getLeaderboards().size() == 1) {
        m_leaderboardPage->setVisible(false);
        m_leaderboardPage->setPosition(-root.width, 0);
        m_rankPage->setVisible(true);
        m_rankPage->setPosition(0, 0);
        m_rankPage->reload(0);
    }
    showAction();

    // LeaderboardPage registered its observer while it was created, so it is already listening
    // when the retrieval notification is posted.
    LBMgr::getInstance()->retrieveAllGlobalLeaderboard();
    if (!KTPlayMgr::isLoggedInKTPlay())
        KTPlayMgr::loginKTPlay();
    return true;
}

void LBUI::initRoot()
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // The size follows this fixed design, giving 563.2 by 965.6 on every screen; only the position
    // depends on the visible area.
    const engine::Size design(640, 1136);
    m_root = engine::Layout::create();
    m_root->setClippingEnabled(true);
    // Also the point that the opening and closing scale works around, so the panel grows and
    // shrinks from its middle.
    m_root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_root->setContentSize(engine::Size(ROOT_WIDTH * design.width, ROOT_HEIGHT * design.height));
    m_root->setPosition(visible.width / 2, visible.height / 2);
    addChild(m_root);

    const engine::Size root = m_root->getContentSize();
    // With a root height of 965.6 a band is about 86.9 high, and the background gets the remaining
    // 791.8 below the two bands.
    const float bandHeight = BAND_HEIGHT * root.height;
    // From the bottom: the background under the pages' tables, the dark band that carries the
    // own rank or the login, the header with the title.
    engine::ImageView* background =
        band("rate_bt.png", engine::Size(root.width, root.height - 2 * bandHeight), BACKGROUND);
    background->setPosition(root.width / 2, (root.height - 2 * bandHeight) / 2);
    m_root->addChild(background, -1);
    engine::ImageView* header = band("square.png", engine::Size(root.width, bandHeight), HEADER);
    header->setPosition(root.width / 2, root.height - bandHeight / 2);
    m_root->addChild(header);
    engine::ImageView* under = band("rate_bt.png", engine::Size(root.width, bandHeight), UNDER_HEADER);
    // Turns the picture upside down around its centre, so the band keeps its place.
    under->setScaleY(-1);
    // Both bands are equally high, so one band height between their centres makes them touch.
    under->setPosition(header->getPositionX(), header->getPositionY() - bandHeight);
    m_root->addChild(under);
}

void LBUI::showAction()
{
    m_root->setScale(0.5f);
    // The easing shoots slightly past full size before it settles at 1.
    m_root->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(OPEN_SECONDS, 1.0f)));
}

void LBUI::show(int position)
{
    // Made visible before it moves. The list page leaves to the left in the same 0.2 s, so the two
    // pages travel together.
    m_rankPage->setVisible(true);
    m_rankPage->runAction(engine::MoveTo::create(PAGE_SLIDE_SECONDS, engine::Vec2(0, 0)));
    m_rankPage->reload(position);
}

void LBUI::back()
{
    // The panel is removed only after the 0.3 s shrink, and the root and its pages go with it.
    m_root->runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::ScaleTo::create(CLOSE_SECONDS, 0.5f)),
                                               engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
