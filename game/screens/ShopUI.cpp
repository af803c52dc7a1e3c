/*
 * Builds the shop, drives its page view and gives out the share gift. Both init versions end in
 * initShop, which loads the layout, starts the refresh timers and registers for touches, the back
 * key and the share success notification. The gift passes through two separate paths: a tap asks
 * getGiftType and starts a share, while the notification alone grants the heart and raises the
 * stored count that getGiftType reads next time. m_isCanTouch gates buttons, drags and the back
 * key, and doBack clears it before the exit starts.
 */
#include "game/screens/ShopUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Language.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Event.h"
#include "engine/ui/PageView.h"
#include "game/data/GameConstants.h"
#include "game/data/StoredCounter.h"
#include "game/data/StringUtil.h"
#include "game/resources/GameSound.h"
#include "game/resources/TextMgr.h"
#include "game/services/MakerLinks.h"
#include "game/services/Share.h"
#include "game/services/UmengConfigMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Rounded down to whole seconds, so that the window test in getGiftType compares integers. The
// store keeps the value as a double, which holds whole seconds of this size exactly.
int64_t nowWholeSeconds()
{
    return static_cast<int64_t>(std::floor(engine::Clock::getInstance().nowSeconds()));
}

engine::Size visibleSize()
{
    return engine::Director::getInstance().getVisibleSize();
}

} // namespace

// Needed besides the removal in onExit: the observer is registered during init, so a shop that was
// built but never entered a scene would otherwise leave a callback to a destroyed object.
ShopUI::~ShopUI()
{
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

ShopUI* ShopUI::create()
{
    return initialised(new ShopUI());
}

bool ShopUI::init()
{
    if (!engine::Layer::init())
        return false;
    // The music is left alone in this mode, and doBack relies on the flag to skip both the music
    // change and the return of an opener.
    m_isStandalone = true;
    initShop();
    return true;
}

bool ShopUI::init(engine::Node* opener, int kind)
{
    if (!engine::Layer::init())
        return false;
    GameSound::getInstance()->playMusic("TID_SOUND_PURCHASE_BGM", true);
    m_opener = OverlayOpener::of(opener, kind);
    initShop();
    return true;
}

void ShopUI::onExit()
{
    engine::Layer::onExit();
    // This flag is static and shared by all users of UIHelper, so it must not stay set after the
    // shop is gone.
    UIHelper::m_isMustGiftHp = false;
    removeTouchListener(m_touchListener);
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void ShopUI::initShop()
{
    setName("ShopUI");
    const engine::Size visible = visibleSize();
    engine::Node* csb = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    UIHelper::reorder(csb);
    // Called once by hand so that the button has its right state from the start, not only after
    // the first 0.5 s tick.
    refreshAdsBT(0);
    if (engine::Node* background = UIHelper::getChild(this, "Purchase_bg")) {
        const float width = background->getContentSize().width;
        if (width > 0)
            background->setScale(visible.width / width);
    }
    m_timeline = UIHelper::runActionTimeline(csb, LAYOUT_FILE, "", false);
    if (m_timeline) {
        m_timeline->gotoFrameAndPause(m_timeline->getData().startFrame);
        m_timeline->play("In", false);
    }
    m_pageView = dynamic_cast<engine::PageView*>(UIHelper::getChild(this, "ShopPageView"));

    // The unlock comes before the page view check, so the buttons work even in a layout without
    // pages. The view then goes to the first page, and a draw below 0.5 sends it on to the second
    // if there is one.
    runAction(engine::Sequence::create(engine::DelayTime::create(TOUCH_ON_DELAY), engine::CallFunc::create([this] {
                                           m_isCanTouch = true;
                                           if (!m_pageView)
                                               return;
                                           m_pageView->setEnabled(true);
                                           m_pageView->scrollToPage(0);
                                           const float r = engine::Random::getInstance().randFloat();
                                           if (r < 0.5f && m_pageView->getPageCount() >= 2)
                                               m_pageView->scrollToPage(1);
                                       })));
    setBTEvents();
    // The page can change through the view's own scrolling, so the points are polled ten times a
    // second instead of being updated by each cause.
    schedule([this](float dt) { refreshPagePoint(dt); }, "refreshPagePoint", PAGE_POINT_INTERVAL);
    schedule([this](float dt) { refreshAdsBT(dt); }, "refreshAdsBT", ADS_BT_INTERVAL);

    m_touchListener = addTouchListener(this,
                                       {.began = &ShopUI::onTouchBegan,
                                        .moved = &ShopUI::onTouchMoved,
                                        .ended = &ShopUI::onTouchEnded,
                                        .cancelled = &ShopUI::onTouchCancelled},
                                       false, TOUCH_PRIORITY);
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    engine::NotificationCenter::getInstance().addObserver(
        this, [this](engine::Ref* object) { shareGiftCallback(object); }, NOTIFICATION_SHARE_SUCCESSFUL);
}

void ShopUI::refreshPagePoint(float /*dt*/)
{
    if (!m_pageView)
        return;
    const int pages = static_cast<int>(m_pageView->getPageCount());
    // With one page the loop below reaches only "PagePoint_0", so the second point has to be
    // hidden here. A lone page shows no points at all.
    if (engine::Node* second = UIHelper::getChild(this, "PagePoint_1"))
        second->setVisible(pages > 1);
    const int current = m_pageView->getCurrentPageIndex();
    for (int i = 0; i < pages; ++i) {
        engine::Node* point = UIHelper::getChild(this, formatString("PagePoint_%d", i));
        if (!point)
            continue;
        point->setVisible(pages > 1);
        point->setOpacity(i == current ? CURRENT_POINT_OPACITY : OTHER_POINT_OPACITY);
    }
}

void ShopUI::refreshAdsBT(float /*dt*/)
{
    // A layout that names a "VideoText" offers no gift: the button stays hidden.
    engine::Node* button = UIHelper::getChild(this, "VideoBT");
    if (button && UIHelper::getChild(this, "VideoText"))
        button->setVisible(false);
}

// Asking is not free of effects: a missing or expired window is replaced by one that starts now.
// With a start of 1000, a call at 87399 is 86399 s later and still inside the window, so the count
// decides; a call at 87400 is 86400 s later, so the start is moved, the count goes back to 0 and
// the gift is ready.
int ShopUI::getGiftType()
{
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const int64_t now = nowWholeSeconds();
    const auto last = static_cast<int64_t>(store.getDouble(SHARE_LAST_TIME_KEY, 0));
    if (last == 0) {
        store.setDouble(SHARE_LAST_TIME_KEY, static_cast<double>(now));
        return GIFT_READY;
    }
    const int count = store.getInt(SHARE_COUNTS_KEY, 0);
    if (now - last > SHARE_WINDOW_LAST_SECOND) {
        store.setDouble(SHARE_LAST_TIME_KEY, static_cast<double>(now));
        store.setInt(SHARE_COUNTS_KEY, 0);
        return GIFT_READY;
    }
    // The count is raised in shareGiftCallback, not when a share starts, so a share that reports
    // no success leaves the gift ready.
    return count != 0 ? GIFT_TAKEN : GIFT_READY;
}

void ShopUI::doShare()
{
    if (!UmengConfigMgr::getInstance()->isADEnabled())
        return;
    const bool chinese = engine::Language::getInstance().current() == engine::LanguageType::Chinese;
    engine::Sprite* picture = engine::Sprite::create(chinese ? "shareGift_cn.png" : "shareGift_en.png");
    const std::string title = TextMgr::VALUE("TID_APP_NAME");
    // Gives 1 to 5: a draw of 9 leaves 4 and picks "TID_UI_SHARE_WORDS5".
    const int number = static_cast<int>(engine::Random::getInstance().rand32() % SHARE_TEXTS) + 1;
    const std::string message = TextMgr::VALUE(formatString("TID_UI_SHARE_WORDS%d", number));
    BaseUI::saveToFile(picture, SHARE_FILE, [title, message](engine::RenderTexture*, const std::string&) {
        __Share::shareToFacebook(title, message, MakerLinks::shareLink(), SHARE_FILE);
    });
}

// The gift is granted at once through doHPGift, and its result code is kept for the gift panel,
// which follows 0.2 s later. That panel is added to the shop's parent, so it can outlive the shop.
// The count is raised even if the panel could not be shown, since the gift has already been given.
void ShopUI::shareGiftCallback(engine::Ref* /*object*/)
{
    const int code = UIHelper::doHPGift(1);
    runAction(engine::Sequence::create(engine::DelayTime::create(GIFT_UI_DELAY), engine::CallFunc::create([this, code] {
                                           engine::Node* parent = getParent();
                                           engine::Node* gift = UIHelper::createCsbNode("gift_ui.csb", "", false);
                                           if (gift && parent) {
                                               parent->addChild(gift, UIHelper::POPUP_Z);
                                               UIHelper::setGiftUI(gift, code, 1);
                                           }
                                           countOneMore(SHARE_COUNTS_KEY);
                                       })));
}

void ShopUI::setBTEvents()
{
    auto handler = namedButtonHandler(m_isCanTouch, false, [this](const std::string& name) { onButtonEnded(name); });
    const char* const buttons[] = {"BackBT", "VideoBT"};
    UIHelper::addTouchListeners(this, buttons, handler);
}

void ShopUI::onButtonEnded(const std::string& name)
{
    // The name is tested before getGiftType is called, so only a tap on the gift button can start
    // a new window.
    if (name == "BackBT")
        doBack();
    else if (name == "VideoBT" && getGiftType() == GIFT_READY)
        doShare();
}

// Locks input, stops the page view and brings it back to its first page while "Out" plays. Only a
// shop with an opener then restores that screen's music, by kind, and gives the opener back. The
// removal stays last because it may destroy the shop whose members the callback reads.
void ShopUI::doBack()
{
    m_isCanTouch = false;
    if (m_pageView) {
        m_pageView->setEnabled(false);
        m_pageView->scrollToPage(0);
    }
    doUIExit(m_timeline, engine::CallFunc::create([this] {
                 if (!m_isStandalone) {
                     if (m_opener.kind == SCENE_KIND_STAGE)
                         GameSound::getInstance()->playMusic("TID_SOUND_GAME_BGM", true);
                     else if (m_opener.kind == SCENE_KIND_MAP)
                         GameSound::getInstance()->playMusic("TID_SOUND_CHOOSE_BGM", true);
                     m_opener.giveBack();
                 }
                 removeFromParentAndCleanup(true);
             }),
             "Out", EXIT_SECONDS);
}

// Returning false drops the touch, so no moved or ended call follows for it. Otherwise the page
// and x at the start of the drag are kept, and onTouchMoved measures against them for the whole
// gesture.
bool ShopUI::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!m_isCanTouch || !m_pageView)
        return false;
    m_dragPage = m_pageView->getCurrentPageIndex();
    m_dragX = convertTouchToNodeSpace(touch).x;
    return true;
}

void ShopUI::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!m_pageView)
        return;
    const float x = convertTouchToNodeSpace(touch).x;
    const float w = visibleSize().width;
    // If there is just one page it is both first and last, so it can be pulled either way. For a
    // 640 wide view, a drag from x 100 to 180 on the first page puts the centre at 320 + 40 = 360.
    const int last = static_cast<int>(m_pageView->getPageCount()) - 1;
    // Past either end the view follows the finger at half its travel.
    if (m_dragPage == 0 && x > m_dragX)
        m_pageView->setPositionX(w * 0.5f + (x - m_dragX) * 0.5f);
    else if (m_dragPage == last && x < m_dragX)
        m_pageView->setPositionX(w * 0.5f - (m_dragX - x) * 0.5f);
}

void ShopUI::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    springBack();
}

void ShopUI::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    springBack();
}

// Moves the view back to the centre of the visible area, the same x of half the width that
// onTouchMoved starts from. Release and cancel both end here, so an interrupted drag does not
// leave the view off centre.
void ShopUI::springBack()
{
    if (!m_pageView)
        return;
    const engine::Size visible = visibleSize();
    m_pageView->runAction(engine::EaseIn::create(
        engine::MoveTo::create(SPRING_SECONDS, engine::Vec2(visible.width / 2, visible.height / 2)), SPRING_EASE_RATE));
}

void ShopUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK)
        return;
    // Taken while locked too, so the screen under a standalone shop does not act on it.
    event->stopPropagation();
    if (!m_isCanTouch)
        return;
    // The key does not pass through the button handler, so the click sound is played here.
    doNormalBTSound();
    doBack();
}
