/*
 * Offers an interstitial ad in a small panel over a stage or the map. The kind given to init is
 * only kept; onEnter uses it to find the opener from the parent, dims that screen and builds the
 * layout. Both buttons end in doBack, which fades the opener in again and removes the panel, and
 * onExit announces its departure by notification.
 */
#include "game/screens/ShowAdsUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/NotificationCenter.h"
#include "game/data/GameConstants.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/resources/SoundMgr.h"
#include "game/services/AdsMgr.h"
#include "game/stage/GameUI.h"
#include "game/stage/Stage.h"
#include "game/ui/UIHelper.h"

bool ShowAdsUI::init(int kind)
{
    if (!engine::Layer::init())
        return false;
    setName("ShowAdsUI");
    m_opener.kind = kind;
    return true;
}

void ShowAdsUI::onEnter()
{
    engine::Layer::onEnter();
    // A layer can enter a scene more than once; with the layout already in place, the opener must
    // not be dimmed or the buttons added again.
    if (m_csbNode)
        return;
    // This cannot be done in init, because the layer has no parent until it has been added to one.
    m_opener = OverlayOpener::of(getParent(), m_opener.kind);
    dimOpener();
    addCsbNode();
}

void ShowAdsUI::onExit()
{
    engine::Layer::onExit();
    engine::NotificationCenter::getInstance().post(NOTIFICATION_SHOW_ADSUI_EXIT, nullptr);
}

// The stage is tried first and the map only without one; doBack tests them in the same order, so
// the fade out and the fade in reach the same screen.
void ShowAdsUI::dimOpener()
{
    if (m_opener.stage) {
        m_opener.stage->gamesFadeAction(FADE_SECONDS, true);
        if (GameUI* display = m_opener.stage->getGameUI())
            display->doAction("FillOut");
    } else if (m_opener.map) {
        m_opener.map->fadeAction(FADE_SECONDS, true);
        if (m_opener.map->m_selectBTsUI)
            m_opener.map->m_selectBTsUI->doAction("Out", false);
    }
}

void ShowAdsUI::addCsbNode()
{
    m_csbNode = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    m_timeline = UIHelper::runPausedTimeline(m_csbNode, LAYOUT_FILE);
    if (m_timeline)
        m_timeline->play("In", false);
    auto handler = namedButtonHandler(m_isCanTouch, true, [this](const std::string& name) { onButtonEnded(name); });
    const UIHelper::NamedText buttons[] = {{"ShowBT", "PROMOTION_BT_WATCHADS"}, {"BackBT", "PROMOTION_BT_BACK"}};
    UIHelper::addTitledButtons(this, buttons, handler);
    UIHelper::setText(this, "WatchText", "PROMOTION_TEXT_WATCHADS");
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
}

void ShowAdsUI::onButtonEnded(const std::string& name)
{
    if (name == "ShowBT") {
        SoundMgr* sound = SoundMgr::getInstance();
        // The music is paused by its id before the ad is requested, so that it does not play on
        // under the ad. The panel closes right away without waiting for a result.
        sound->pauseEffect(sound->getMusicID());
        AdsMgr::getInstance()->showInterstitial();
        doBack();
    } else if (name == "BackBT") {
        doBack();
    }
}

void ShowAdsUI::doBack()
{
    m_isCanTouch = false;
    doUIExit(m_timeline, engine::CallFunc::create([this] {
                 if (m_opener.stage) {
                     m_opener.stage->gamesFadeAction(FADE_SECONDS, false);
                 } else if (m_opener.map) {
                     m_opener.map->fadeAction(FADE_SECONDS, false);
                     if (m_opener.map->m_selectBTsUI)
                         m_opener.map->m_selectBTsUI->doAction("In", true);
                 }
                 // Last step, since the removal may destroy the panel and m_opener with it.
                 removeFromParentAndCleanup(true);
             }),
             "Out", EXIT_SECONDS);
}

void ShowAdsUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
