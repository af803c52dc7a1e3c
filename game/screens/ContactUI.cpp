/*
 * Offers the contact channels and picks the route by device language: on a Chinese device the
 * messaging apps go through ConfirmContactUI, elsewhere the WeixinBT button opens a web page.
 * Moves to another panel go through leaveFor, which plays the exit and then calls the function it
 * was given to create the next panel. m_isCanTouch gates the buttons and the back key.
 */
#include "game/screens/ContactUI.h"

#include "engine/action/Actions.h"
#include "engine/platform/Language.h"
#include "game/map/SelectLayer.h"
#include "game/screens/ConfirmContactUI.h"
#include "game/screens/SetUI.h"
#include "game/services/MakerLinks.h"
#include "game/stage/StageScreen.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

#include <utility>

namespace {

const UIHelper::NamedText BUTTON_TITLES[] = {{"BackBT", "CONTACT_BT_BACK"},
                                             {"WeixinBT", "CONTACT_BT_WEIXIN"},
                                             {"QQBT", "CONTACT_BT_QQ"},
                                             {"WeiboBT", "CONTACT_BT_WEIBO"}};

bool isChinese()
{
    return engine::Language::getInstance().current() == engine::LanguageType::Chinese;
}

} // namespace

ContactUI* ContactUI::create(SelectLayer* map)
{
    return initialised(new ContactUI(), map);
}

bool ContactUI::init(SelectLayer* map)
{
    if (!engine::Layer::init())
        return false;
    setName("ContactUI");
    m_selectLayer = map;
    StageScreen::addLayout(this, LAYOUT_FILE, m_csbNode, m_timeline);
    UIHelper::setText(m_csbNode, "ContactText", "CONTACT_TEXT_TITLE");
    UIHelper::addTitledButtons(
        m_csbNode, BUTTON_TITLES,
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButtonTouch(sender, type); });
    // Hidden on any device that is not Chinese, which leaves confirmContact(CONTACT_QQ) out of the
    // player's reach there.
    if (engine::Node* qq = UIHelper::getChild(m_csbNode, "QQBT"); qq && !isChinese())
        qq->setVisible(false);
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    return true;
}

void ContactUI::onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_isCanTouch)
        return;
    doBTEffect(sender, type, true, BT_SOUND_CLICK);
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    const std::string name = static_cast<engine::Node*>(sender)->getName();
    if (name == "BackBT") {
        doBack();
    } else if (name == "WeixinBT") {
        // Input is locked at the press, before the delay, so that repeated taps do not queue
        // several calls.
        setTouch(m_isCanTouch, false, true, BUTTON_LOCK_SECONDS);
        runAction(engine::Sequence::create(engine::DelayTime::create(CALL_DELAY),
                                           engine::CallFunc::create([this] { doContactWechat(); })));
    } else if (name == "QQBT") {
        confirmContact(CONTACT_QQ);
    } else if (name == "WeiboBT") {
        // A link keeps this panel open, unlike the routes through leaveFor. The same button leads
        // to Weibo or Twitter depending on the language.
        openUrlLocked(m_isCanTouch, isChinese() ? MakerLinks::weiboPage() : MakerLinks::twitterPage(),
                      LINK_LOCK_SECONDS, CALL_DELAY);
    }
}

void ContactUI::doContactWechat()
{
    // The language is asked for when the delayed call runs, not when the panel is built.
    if (isChinese())
        confirmContact(CONTACT_WECHAT);
    else
        openUrlLocked(m_isCanTouch, MakerLinks::facebookPage(), LINK_LOCK_SECONDS, CALL_DELAY);
}

void ContactUI::confirmContact(ContactType type)
{
    SelectLayer* map = m_selectLayer;
    // map and type are captured by value, because the function runs after the exit, when
    // confirmContact has long returned.
    leaveFor([map, type]() -> BaseLayer* { return ConfirmContactUI::create(map, type); });
}

void ContactUI::doBack()
{
    SelectLayer* map = m_selectLayer;
    leaveFor([map]() -> BaseLayer* { return SetUI::create(map); });
}

void ContactUI::leaveFor(std::function<BaseLayer*()> next)
{
    // Stays off for the whole exit, so a second press cannot start another exit and add a second
    // panel.
    m_isCanTouch = false;
    SelectLayer* map = m_selectLayer;
    // next is copied into the closure to survive until the exit ends. The new panel is added
    // before this one is removed, and a null result adds nothing but still closes this panel.
    doUIExit(m_timeline, engine::CallFunc::create([this, map, next] {
                 if (BaseLayer* panel = next())
                     map->addChild(panel, UIHelper::POPUP_Z);
                 removeFromParentAndCleanup(true);
             }),
             "Out", LEAVE_SECONDS);
}

void ContactUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    // A back key that is accepted takes the same way out as "BackBT", to a new settings panel.
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
