/*
 * Builds the pause screen over a stage and carries out its buttons. init loads the layout, and the
 * text, button and ad steps then look up their nodes in it by name. Touches and the back key obey
 * one flag, which goes on after a short delay and off again when an exit starts. Exits to the
 * stage or the shop play "Out" through doUIExit and finish in a callback that removes the screen;
 * the exit to the map is left to StageScreen. The stage gets its touch back in giveStageBack.
 */
#include "game/stage/StopUI.h"

#include "engine/action/Actions.h"
#include "engine/platform/Language.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/screens/ShopUI.h"
#include "game/services/ChannelMgr.h"
#include "game/services/KTPlayMgr.h"
#include "game/services/MakerLinks.h"
#include "game/services/Platform.h"
#include "game/services/QuelmAdsMgr.h"
#include "game/stage/PromotionIcon.h"
#include "game/stage/Stage.h"
#include "game/stage/StageScreen.h"
#include "game/stage/StageShot.h"
#include "game/ui/Initialised.h"
#include "game/ui/SceneKind.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr const char* LAYOUT_FILE = "stop_ui.csb";
constexpr float ADS_TEXT_WIDTH = 0.48f;
constexpr float ADS_TEXT_LINE_HEIGHT = 1.5f;
constexpr float CJK_MASK_HEIGHT = 0.43f;
// The names must match the layout's nodes and the branches of onButtonTouch. "KtBT" is not listed
// because setBTEvents connects it only on some channels.
const char* const BUTTONS[] = {"ToSelectBT", "ShareBT", "ShopBT", "BackBT"};

bool isJapaneseOrKorean()
{
    const engine::LanguageType language = engine::Language::getInstance().current();
    return language == engine::LanguageType::Japanese || language == engine::LanguageType::Korean;
}

} // namespace

bool StopUI::init(Stage* stage)
{
    if (!engine::Layer::init())
        return false;
    // The order matters from here on: setText reads m_stage, setText and showQuelmAds read
    // m_isShowQuelm, and the three set-up calls after addCsbNode search the node that it stores.
    m_stage = stage;
    setName("StopUI");
    m_isShowQuelm = QuelmAdsMgr::getInstance()->haveQuelmAds();
    addCsbNode();
    // Until this fires, after 5/12 s, the buttons and the back key do nothing, so no exit can
    // begin while the opening animation has just started.
    runAction(engine::Sequence::create(engine::DelayTime::create(TOUCH_ON_DELAY),
                                       engine::CallFunc::create([this] { m_isCanTouch = true; })));
    setText();
    setBTEvents();
    showQuelmAds();

    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    return true;
}

void StopUI::onExit()
{
    engine::Layer::onExit();
    // Only a screen that had an ad asks for the next icon file; m_isShowQuelm keeps the answer
    // from init, so a change in the ads meanwhile does not matter here.
    if (m_isShowQuelm)
        QuelmAdsMgr::getInstance()->loadNextIconFile();
}

void StopUI::addCsbNode()
{
    StageScreen::addLayout(this, LAYOUT_FILE, m_csbNode, m_timeline);
}

void StopUI::setText()
{
    if (auto* ads = dynamic_cast<engine::Text*>(UIHelper::getChild(m_csbNode, "AdsText"))) {
        ads->setVisible(m_isShowQuelm);
        if (m_isShowQuelm) {
            ads->setString(QuelmAdsMgr::getInstance()->getAdsMsg());
            // The text wraps at 48% of its parent's width: a parent 500 wide gives lines of at
            // most 240.
            if (engine::Node* parent = ads->getParent())
                ads->getLabel()->setMaxLineWidth(ADS_TEXT_WIDTH * parent->getContentSize().width);
            ads->setLineHeight(ADS_TEXT_LINE_HEIGHT * ads->getLineHeight());
        }
        // Comes after the ad check so that it wins: in these two languages the text stays hidden
        // even when there is an ad.
        if (isJapaneseOrKorean())
            ads->setVisible(false);
    }
    // The key is built from the stage's Sid: 7 looks up "TITLE_TEXT_7".
    UIHelper::setText(m_csbNode, "TitleText", "TITLE_TEXT_" + std::to_string(m_stage->getCfg().Sid));
}

void StopUI::setBTEvents()
{
    auto handler = [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButtonTouch(sender, type); };
    UIHelper::addTouchListeners(m_csbNode, BUTTONS, handler);
    const bool social = ChannelMgr::getInstance()->isKTEnabled();
    // The button and "KtSprite" take turns: with the service enabled the button shows and listens,
    // otherwise the picture shows and the button gets no listener.
    if (auto* kt = dynamic_cast<engine::Widget*>(UIHelper::getChild(m_csbNode, "KtBT"))) {
        kt->setVisible(social);
        if (social)
            kt->addTouchEventListener(handler);
    }
    if (engine::Node* picture = UIHelper::getChild(m_csbNode, "KtSprite"))
        picture->setVisible(!social);
}

void StopUI::onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    // The name is empty for a press, a move or a touch while m_isCanTouch is off, so no branch
    // below matches then.
    const std::string name = StageScreen::releasedButton(this, m_isCanTouch, sender, type);
    if (name == "ToSelectBT")
        chgToSelect();
    else if (name == "ShareBT")
        doShare();
    else if (name == "ShopBT")
        toShopUI();
    else if (name == "BackBT")
        doBack();
    else if (name == "KtBT")
        runAction(engine::Sequence::create(engine::DelayTime::create(SOCIAL_DELAY),
                                           engine::CallFunc::create([] { openSocial(); })));
}

// Static, so the delayed callback that calls it holds no pointer to the screen. Where the service
// cannot be used, the social web page opens instead.
void StopUI::openSocial()
{
    if (KTPlayMgr::isCanUseKT())
        KTPlayMgr::showKTPlay();
    else
        __Platform::openUrl(MakerLinks::socialPage());
}

void StopUI::showQuelmAds()
{
    auto* round = UIHelper::getChild(m_csbNode, "AdsMaskRound");
    auto* mask = dynamic_cast<engine::Sprite*>(UIHelper::getChild(m_csbNode, "AdsMask"));
    if (!round || !mask)
        return;
    round->setVisible(true);
    mask->setVisible(false);
    // In the languages where setText hides the ad text, both masks move to 43% of the parent's
    // height (86 for a parent 200 high). This has to precede addBeside, which is given the mask.
    if (isJapaneseOrKorean() && mask->getParent()) {
        const float y = CJK_MASK_HEIGHT * mask->getParent()->getContentSize().height;
        mask->setPositionY(y);
        round->setPositionY(y);
    }
    round->setLocalZOrder(1);
    if (!m_isShowQuelm) {
        round->setVisible(false);
        return;
    }
    PromotionIcon::addBeside(mask);
    if (auto* panel = dynamic_cast<engine::Widget*>(UIHelper::getChild(m_csbNode, "AdsPanel"))) {
        panel->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType type) {
            // Gated like the buttons, so a tap during an exit cannot turn them back on.
            if (type != engine::Widget::TouchEventType::BEGAN || !m_isCanTouch)
                return;
            // The flag is off just for the length of the doDownload call; the pause screen stays
            // open afterwards, so it goes straight back on.
            m_isCanTouch = false;
            doNormalBTSound();
            QuelmAdsMgr::getInstance()->doDownload();
            m_isCanTouch = true;
        });
    }
}

// The common end of resuming and restarting. removeFromParent stays last because it may free this
// screen, and m_stage is read before it.
void StopUI::giveStageBack()
{
    m_stage->setIsCanTouch(true);
    m_stage->gamesFadeAction(STAGE_FADE_IN, false);
    removeFromParent();
}

void StopUI::doBack()
{
    // Turned off before the animation, so that a second tap or back key within the next second
    // cannot start another exit.
    m_isCanTouch = false;
    doUIExit(m_timeline, engine::CallFunc::create([this] { giveStageBack(); }), "Out", EXIT_SECONDS);
}

void StopUI::stopBackGame()
{
    m_isCanTouch = false;
    giveStageBack();
}

void StopUI::doRestart()
{
    m_isCanTouch = false;
    doUIExit(m_timeline, engine::CallFunc::create([this] {
                 // The restart comes first, so the stage that becomes touchable and fades in is
                 // already the new one.
                 m_stage->restart();
                 giveStageBack();
             }),
             "Out", EXIT_SECONDS);
}

void StopUI::toShopUI()
{
    m_isCanTouch = false;
    // The shop becomes a child of the stage, not of this screen, so it outlives the removal that
    // follows. The stage's touch is not turned on here, unlike in giveStageBack.
    Stage* stage = m_stage;
    doUIExit(m_timeline, engine::CallFunc::create([this, stage] {
                 if (auto* shop = initialised(new ShopUI(), stage, SCENE_KIND_STAGE))
                     stage->addChild(shop, UIHelper::POPUP_Z);
                 removeFromParent();
             }),
             "Out", EXIT_SECONDS);
}

void StopUI::chgToSelect()
{
    m_isCanTouch = false;
    StageScreen::exitToMap(this, m_timeline, EXIT_SECONDS);
}

void StopUI::doShare()
{
    // Picks a text from 1 to SHARE_TEXTS: a rand() of 12 gives 12 % 5 + 1 = 3, hence
    // "SHARE_OTHER_TEXT3".
    const int number = engine::Random::getInstance().rand() % SHARE_TEXTS + 1;
    StageShot::share(this, m_isCanTouch, m_stage, number);
}

void StopUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    // While m_isCanTouch is off, takeBackKey refuses the key and lets the event travel on to other
    // listeners.
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
