/*
 * Builds one panel for two messaging apps, with the texts and the call behind the go button chosen
 * by the contact type. The press is locked and delayed briefly, then the function for that type
 * tries to open the app. A failed attempt puts a notice on the map rather than on this layer, so
 * the notice can outlive the panel.
 */
#include "game/screens/ConfirmContactUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "game/map/SelectLayer.h"
#include "game/screens/SetUI.h"
#include "game/services/MakerLinks.h"
#include "game/services/Share.h"
#include "game/stage/StageScreen.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

ConfirmContactUI* ConfirmContactUI::create(SelectLayer* map, ContactType type)
{
    return initialised(new ConfirmContactUI(), map, type);
}

bool ConfirmContactUI::init(SelectLayer* map, ContactType type)
{
    if (!engine::Layer::init())
        return false;
    setName("ConfirmContactUI");
    m_selectLayer = map;
    m_contactType = type;
    StageScreen::addLayout(this, LAYOUT_FILE, m_csbNode, m_timeline);
    const bool wechat = type == CONTACT_WECHAT;
    // Both types share the layout and its node names: for QQ, "GoWeixinText" shows "JUMP_QQ_TEXT"
    // and "GoWeixinBT" is titled "JUMP_QQ_BT".
    UIHelper::setText(m_csbNode, "GoWeixinText", wechat ? "JUMP_WEIXIN_TEXT" : "JUMP_QQ_TEXT");
    const UIHelper::NamedText buttons[] = {{"BackBT", "CONTACT_BT_BACK"},
                                           {"GoWeixinBT", wechat ? "JUMP_WEIXIN_BT" : "JUMP_QQ_BT"}};
    UIHelper::addTitledButtons(m_csbNode, buttons, [this](engine::Ref* sender, engine::Widget::TouchEventType t) {
        onButtonTouch(sender, t);
    });
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    return true;
}

void ConfirmContactUI::onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_isCanTouch)
        return;
    // Comes before the test for ENDED so that the effect also receives the start of a touch.
    doBTEffect(sender, type, true, BT_SOUND_CLICK);
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    const std::string name = static_cast<engine::Node*>(sender)->getName();
    if (name == "BackBT") {
        doBack();
    } else if (name == "GoWeixinBT") {
        // The 1.5 s lock outlasts the 0.3 s delay, so a second press cannot queue another call
        // before the first has run.
        setTouch(m_isCanTouch, false, true, BUTTON_LOCK_SECONDS);
        runAction(engine::Sequence::create(engine::DelayTime::create(CALL_DELAY), engine::CallFunc::create([this] {
                                               if (m_contactType == CONTACT_WECHAT)
                                                   doContactWechat();
                                               else
                                                   doContactQQ();
                                           })));
    }
}

void ConfirmContactUI::doContactWechat()
{
    // A false result is what leads to the notice; on success the panel is left as it is.
    if (!__Share::followWecaht(MakerLinks::publicAccount()))
        doContactFail(CONTACT_WECHAT);
}

void ConfirmContactUI::doContactQQ()
{
    if (!__Share::addQQGroup(MakerLinks::chatGroup()))
        doContactFail(CONTACT_QQ);
}

void ConfirmContactUI::doContactFail(int type)
{
    engine::Node* notice =
        m_selectLayer ? UIHelper::addLayoutNode(m_selectLayer, NOTICE_FILE, UIHelper::POPUP_Z) : nullptr;
    // Without a map, or when the notice layout gives no node, the failure passes silently.
    if (!notice)
        return;
    UIHelper::setText(notice, "NoweixinText", type == CONTACT_WECHAT ? "NOWEIXIN_TEXT" : "NOQQ_TEXT");
    engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(NOTICE_FILE);
    if (!timeline)
        return;
    notice->runAction(timeline);
    timeline->play("Run", false);
    // The notice removes itself when its animation reaches the end event. The callback captures
    // nothing and uses the node it is handed, so it does not depend on this panel still existing.
    timeline->setFrameEventCallFunc([](const std::string& event, engine::Node* node) {
        if (event == NOTICE_END_EVENT)
            node->removeFromParentAndCleanup(true);
    });
}

void ConfirmContactUI::doBack()
{
    // No unlock is scheduled here, since the panel goes away when the exit ends.
    m_isCanTouch = false;
    SelectLayer* map = m_selectLayer;
    // The settings panel is created at the end of the exit, not before, and is added to the map
    // because this layer is about to be removed. A null panel is skipped, but the removal still
    // happens.
    doUIExit(m_timeline, engine::CallFunc::create([this, map] {
                 if (SetUI* settings = SetUI::create(map))
                     map->addChild(settings, UIHelper::POPUP_Z);
                 removeFromParentAndCleanup(true);
             }),
             "Out", LEAVE_SECONDS);
}

void ConfirmContactUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
