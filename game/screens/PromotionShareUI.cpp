/*
 * Builds the share pop-up, shares its picture and hands out the gift once a success is announced.
 * doShare grants nothing itself: the gift waits for NOTIFICATION_SHARE_SUCCESSFUL, which init
 * subscribes to and shareGiftCallback answers. The callback grants first, then shows the gift
 * panel on the parent and closes through doBack, the same exit that the back button and the back
 * key take. That exit gives the opener back just before the layer removes itself.
 */
#include "game/screens/PromotionShareUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Language.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/data/GameConstants.h"
#include "game/data/StringUtil.h"
#include "game/resources/GameSound.h"
#include "game/resources/TextMgr.h"
#include "game/services/MakerLinks.h"
#include "game/services/Share.h"
#include "game/ui/UIHelper.h"

PromotionShareUI::~PromotionShareUI()
{
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool PromotionShareUI::showUI(engine::Node* /*parent*/, int /*kind*/, int /*zOrder*/)
{
    return false;
}

bool PromotionShareUI::init(engine::Node* opener, int kind)
{
    if (!engine::Layer::init())
        return false;
    setName("PromotionShareUI");
    // This overwrites an earlier setShareGetGift, so another gift type has to be chosen after
    // init.
    m_giftType = SHARE_GIFT_PROP;
    m_opener = OverlayOpener::of(opener, kind);
    addCsbNode();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    // The callback holds a bare this, so the subscription must not outlive the layer; onExit and
    // the destructor both end it. It is made here and not on entering, so once onExit has run the
    // layer hears no further success.
    engine::NotificationCenter::getInstance().addObserver(
        this, [this](engine::Ref* object) { shareGiftCallback(object); }, NOTIFICATION_SHARE_SUCCESSFUL);
    return true;
}

void PromotionShareUI::onExit()
{
    engine::Layer::onExit();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void PromotionShareUI::addCsbNode()
{
    if (engine::Node* csb = UIHelper::addLayoutNode(this, LAYOUT_FILE)) {
        m_timeline = engine::LayoutLoader::createTimeline(LAYOUT_FILE);
        if (m_timeline) {
            csb->runAction(m_timeline);
            m_timeline->play("In", false);
        }
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(TOUCH_ON_DELAY),
                                       engine::CallFunc::create([this] { m_isCanTouch = true; })));
    setText("PROMOTION_TEXT_SHARE");
    setShareBTText("PROMOTION_BT_SHARE");
    auto handler = namedButtonHandler(m_isCanTouch, true, [this](const std::string& name) { onButtonEnded(name); });
    // The cast gives null for a missing button or a node of another type, and that button is then
    // left without a listener.
    if (auto* share = dynamic_cast<engine::Button*>(UIHelper::getChild(this, "ShareBT")))
        share->addTouchEventListener(handler);
    if (auto* back = dynamic_cast<engine::Button*>(UIHelper::getChild(this, "BackBT"))) {
        back->setTitleText(TextMgr::VALUE("PROMOTION_BT_BACK"));
        back->addTouchEventListener(handler);
    }
}

void PromotionShareUI::setText(const std::string& textId)
{
    UIHelper::setText(this, "ShareText", textId);
}

void PromotionShareUI::setShareBTText(const std::string& textId)
{
    UIHelper::setTitle(this, "ShareBT", textId);
}

void PromotionShareUI::onButtonEnded(const std::string& name)
{
    if (name == "ShareBT")
        doShare();
    else if (name == "BackBT")
        doBack();
}

void PromotionShareUI::doShare()
{
    const bool chinese = engine::Language::getInstance().current() == engine::LanguageType::Chinese;
    engine::Sprite* picture = engine::Sprite::create(chinese ? "shareGift_cn.png" : "shareGift_en.png");
    setTouch(m_isCanTouch, false, true, SHARE_LOCK_SECONDS);
    const std::string title = TextMgr::VALUE("TID_APP_NAME");
    // The texts are numbered from 1: with SHARE_TEXTS at 5, a draw of 12 leaves 2 and picks
    // TID_UI_SHARE_WORDS3.
    const int number = static_cast<int>(engine::Random::getInstance().rand32() % SHARE_TEXTS) + 1;
    const std::string message = TextMgr::VALUE(formatString("TID_UI_SHARE_WORDS%d", number));
    // The callback owns copies of both strings and does not capture this, so it depends neither on
    // doShare's locals nor on the pop-up still being open.
    BaseUI::saveToFile(picture, SHARE_FILE, [title, message](engine::RenderTexture*, const std::string&) {
        __Share::shareToFacebook(title, message, MakerLinks::shareLink(), SHARE_FILE);
    });
}

int PromotionShareUI::grantGift() const
{
    switch (m_giftType) {
    case SHARE_GIFT_HEART:
        return UIHelper::doHPGift(1);
    case SHARE_GIFT_PROP:
        return UIHelper::doPropGift(1);
    case SHARE_GIFT_HEART_OR_PROP:
        return UIHelper::hpAndPropGift();
    }
    // Reached just for a value outside the enum, which then counts as a prop.
    return UIHelper::doPropGift(1);
}

void PromotionShareUI::shareGiftCallback(engine::Ref* /*object*/)
{
    GameSound::getInstance()->playEffect("TID_SOUND_PURCHASE_SUCCESS");
    // Granted before the delay, so closing the layer during the wait costs the player the panel
    // but not the gift. The code is kept to tell the panel what was given.
    const int code = grantGift();
    runAction(engine::Sequence::create(engine::DelayTime::create(GIFT_UI_DELAY), engine::CallFunc::create([this, code] {
                                           engine::Node* parent = getParent();
                                           engine::Node* gift = UIHelper::createCsbNode("gift_ui.csb", "", false);
                                           // The panel goes on the parent because doBack takes
                                           // this layer away.
                                           if (gift && parent) {
                                               parent->addChild(gift, UIHelper::POPUP_Z);
                                               UIHelper::setGiftUI(gift, code, 1);
                                           }
                                           doBack();
                                       })));
}

void PromotionShareUI::doBack()
{
    m_isCanTouch = false;
    // The opener is given back after the exit animation but before the removal, which can destroy
    // this layer and m_opener with it.
    doUIExit(m_timeline, engine::CallFunc::create([this] {
                 m_opener.giveBack();
                 removeFromParentAndCleanup(true);
             }),
             "Out", EXIT_SECONDS);
}

void PromotionShareUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
