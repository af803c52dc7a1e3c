/*
 * Decides when the follow prompt is due, builds it on the caller's node and carries out the
 * player's choice. showUI is the way in: it weighs the saved time and flags, and init then loads
 * the layout ahead of the texts and buttons, which are looked up in it by name. Button and
 * back-key input depends on m_isCanTouch, which stays false until the opening delay ends and drops
 * again when a choice is taken. A follow either records the departure and opens a page, or hands
 * over to a confirmation layer after the exit animation.
 */
#include "game/screens/PromotionFollowUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Language.h"
#include "game/data/GameConstants.h"
#include "game/screens/ConfirmPromotionFollow.h"
#include "game/screens/FollowNotice.h"
#include "game/services/ChannelMgr.h"
#include "game/services/MakerLinks.h"
#include "game/services/Platform.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

#include <cmath>
#include <cstdint>

void PromotionFollowUI::showUI(engine::Node* parent, int zOrder)
{
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // NODE_NAME is the name given to the prompt below, so a second call while one is on parent
    // does nothing.
    if (!parent || !ChannelMgr::getInstance()->isKTEnabled() || store.getBool(FOLLOW_GIFT_KEY, false) ||
        UIHelper::getChild(parent, NODE_NAME))
        return;
    const double current = engine::Clock::getInstance().nowSeconds();
    const auto now = static_cast<int64_t>(std::floor(current));
    // With no saved time the default is the current one, so now equals last on the first call.
    const auto last = static_cast<int64_t>(store.getDouble(LAST_FOLLOW_TIME_KEY, current));
    const bool shown = store.getBool(IS_SHOW_FOLLOWED_KEY, false);
    // The first due occasion only starts the clock; the prompt shows from the next one on.
    if (now == last)
        store.setDouble(LAST_FOLLOW_TIME_KEY, current);
    // Once shown, the wait must exceed SHOW_INTERVAL: a saved time of 1000 holds the prompt back
    // at 87400 (86400 waited) and lets it through at 87401. Before the first showing one second is
    // enough. A clock set back makes the wait negative, which passes neither test.
    const int64_t waited = now - last;
    if (!(waited > SHOW_INTERVAL || (waited > 0 && !shown)))
        return;
    if (auto* prompt = initialised(new PromotionFollowUI(), parent)) {
        prompt->setName(NODE_NAME);
        parent->addChild(prompt, zOrder);
        store.setDouble(LAST_FOLLOW_TIME_KEY, static_cast<double>(now));
        store.setBool(IS_SHOW_FOLLOWED_KEY, true);
    }
}

void PromotionFollowUI::setFollowState()
{
    // The time goes to a static variable, which does not outlast the process, while the flag goes
    // to the key-value store.
    UIHelper::m_inFollowTime = static_cast<time_t>(std::floor(engine::Clock::getInstance().nowSeconds()));
    engine::KeyValueStore::getInstance().setBool(IS_FOLLOWING_KEY, true);
}

bool PromotionFollowUI::init(engine::Node* /*unused*/)
{
    if (!engine::Layer::init())
        return false;
    addCsbNode();
    runAction(engine::Sequence::create(engine::DelayTime::create(TOUCH_ON_DELAY),
                                       engine::CallFunc::create([this] { m_isCanTouch = true; })));
    setText();
    setBTEvents();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    return true;
}

void PromotionFollowUI::addCsbNode()
{
    engine::Node* csb = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    if (!csb)
        return;
    m_timeline = engine::LayoutLoader::createTimeline(LAYOUT_FILE);
    if (m_timeline) {
        csb->runAction(m_timeline);
        m_timeline->play("In", false);
    }
}

void PromotionFollowUI::setText()
{
    UIHelper::setText(this, "FollowTitleText", "PROMOTION_TEXT_FOLLOWTITLE");
    UIHelper::setText(this, "FollowText", "PROMOTION_TEXT_FOLLOW");
    UIHelper::setTitle(this, "FollowBT", "PROMOTION_BT_FOLLOW");
    UIHelper::setTitle(this, "BackBT", "PROMOTION_BT_BACK");
}

void PromotionFollowUI::setBTEvents()
{
    auto handler = namedButtonHandler(m_isCanTouch, true, [this](const std::string& name) { onButtonEnded(name); });
    const char* const buttons[] = {"FollowBT", "BackBT"};
    UIHelper::addTouchListeners(this, buttons, handler);
}

void PromotionFollowUI::onButtonEnded(const std::string& name)
{
    if (name == "FollowBT") {
        // Touch closes at the press, not when doFollow runs, so it is already shut during the
        // FOLLOW_DELAY wait.
        m_isCanTouch = false;
        runAction(engine::Sequence::create(engine::DelayTime::create(FOLLOW_DELAY),
                                           engine::CallFunc::create([this] { doFollow(); })));
    } else if (name == "BackBT") {
        doBack();
    }
}

void PromotionFollowUI::doFollow()
{
    if (engine::Language::getInstance().current() != engine::LanguageType::Chinese) {
        setFollowState();
        doBack();
        __Platform::openUrl(MakerLinks::facebookPage());
        return;
    }
    m_isCanTouch = false;
    // The confirmation goes on the parent because this layer is about to leave. The parent is
    // fetched before the removal, after which getParent() would give null.
    doUIExit(m_timeline, engine::CallFunc::create([this] {
                 if (engine::Node* parent = getParent()) {
                     if (auto* confirm = initialised(new ConfirmPromotionFollow(), nullptr))
                         parent->addChild(confirm, UIHelper::POPUP_Z);
                 }
                 removeFromParentAndCleanup(true);
             }),
             "Out", EXIT_SECONDS);
}

void PromotionFollowUI::doSuccessFollow()
{
    setFollowState();
}

void PromotionFollowUI::doFailFollow()
{
    setTouch(m_isCanTouch, false, true, FAIL_LOCK_SECONDS);
    FollowNotice::show(getParent());
}

void PromotionFollowUI::doBack()
{
    m_isCanTouch = false;
    doUIExit(m_timeline, engine::RemoveSelf::create(), "Out", EXIT_SECONDS);
}

void PromotionFollowUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
