/*
 * Shows the prompt for the official version and takes its body text, its link and the forced state
 * from UmengConfigMgr. m_isCanTouch starts off, is switched on shortly after the layout begins to
 * play and goes off for good in doBack, so input counts only in between. Both buttons report by
 * name to onButtonEnded; an optional update leaves through doBack, a forced one keeps the prompt
 * up. The exit notification is tied to onExit and not to a particular button.
 */
#include "game/screens/DownloadOfficialUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameConstants.h"
#include "game/map/HeadphoneScene.h"
#include "game/resources/TextMgr.h"
#include "game/services/UmengConfigMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

DownloadOfficialUI* DownloadOfficialUI::create()
{
    return initialised(new DownloadOfficialUI());
}

bool DownloadOfficialUI::init()
{
    if (!engine::Layer::init())
        return false;
    setName("DownloadOfficialUI");
    addCsbNode();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    return true;
}

void DownloadOfficialUI::onExit()
{
    engine::Layer::onExit();
    // Posted here so that it goes out both when the layer removes itself and when the whole scene
    // is replaced.
    engine::NotificationCenter::getInstance().post(NOTIFICATION_SHOW_ADSUI_EXIT, nullptr);
}

void DownloadOfficialUI::addCsbNode()
{
    m_csbNode = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    m_timeline = UIHelper::runActionTimeline(m_csbNode, LAYOUT_FILE, "In", false);
    // Buttons and back key stay dead for the first 0.5 s. The delay runs as an action of this
    // layer, so it ends with the layer.
    runAction(engine::Sequence::create(engine::DelayTime::create(TOUCH_ON_DELAY),
                                       engine::CallFunc::create([this] { m_isCanTouch = true; })));
    // The widgets are looked up from this layer down, so the layout must have been added before
    // these two calls.
    setBTEvents();
    setText();
}

void DownloadOfficialUI::setBTEvents()
{
    auto handler = namedButtonHandler(m_isCanTouch, true, [this](const std::string& name) { onButtonEnded(name); });
    if (auto* download = dynamic_cast<engine::Button*>(UIHelper::getChild(this, "OfficialBT"))) {
        download->setTitleText(TextMgr::VALUE("OFFICIAL_BT_ADS"));
        download->addTouchEventListener(handler);
    }
    if (auto* back = dynamic_cast<engine::Button*>(UIHelper::getChild(this, "BackBT"))) {
        back->setTitleText(TextMgr::VALUE("OFFICIAL_BT_BACK"));
        // In a forced update the button is hidden and also gets no handler, so there is no path
        // from it to doBack.
        if (UmengConfigMgr::getInstance()->isMustUpOfficial())
            back->setVisible(false);
        else
            back->addTouchEventListener(handler);
    }
}

void DownloadOfficialUI::setText()
{
    UIHelper::setText(this, "OfficialTitleText", "OFFICIAL_TEXT_ADS_TITLE");
    // The remote text is shown as it comes; the title above is given as a text id instead.
    if (auto* text = dynamic_cast<engine::Text*>(UIHelper::getChild(this, "OfficialText")))
        text->setString(UmengConfigMgr::getInstance()->getUpdes());
}

void DownloadOfficialUI::onButtonEnded(const std::string& name)
{
    if (name == "OfficialBT") {
        UmengConfigMgr* config = UmengConfigMgr::getInstance();
        config->downOfficialVersion();
        // A forced prompt stays open after the link was opened, so the download can be tapped
        // again when the player returns.
        if (!config->isMustUpOfficial())
            doBack();
    } else if (name == "BackBT") {
        doBack();
    }
}

void DownloadOfficialUI::doBack()
{
    // Off before anything else: a second tap or key during the scene change must not act.
    m_isCanTouch = false;
    // The scene change takes this layer along with its parent, so "Out" is neither played nor
    // waited for here.
    if (dynamic_cast<HeadphoneScene*>(getParent())) {
        HeadphoneScene::chgToStartAction();
        return;
    }
    doUIExit(m_timeline, engine::RemoveSelf::create(), "Out", OUT_SECONDS);
}

void DownloadOfficialUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK || !m_isCanTouch)
        return;
    event->stopPropagation();
    // Tested after stopPropagation on purpose: in a forced update the key closes nothing, yet it
    // does not reach other listeners either.
    if (UmengConfigMgr::getInstance()->isMustUpOfficial())
        return;
    doNormalBTSound();
    doBack();
}
