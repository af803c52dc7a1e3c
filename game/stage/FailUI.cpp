/*
 * Builds the screen shown over a lost stage and leads from it to a restart, the map or a share.
 * init loads the layout first, since the later steps look up their widgets in m_csbNode, then
 * keeps the hearts current through a repeating refresh. Restarting takes a heart at once and plays
 * its animations before the stage begins again; with no hearts it leads to the shop. m_isCanTouch
 * is the shared lock that restart and exit clear so that a button cannot start a second action.
 */
#include "game/stage/FailUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/resources/TextMgr.h"
#include "game/screens/PromotionFollowUI.h"
#include "game/screens/ShopUI.h"
#include "game/services/QuelmAdsMgr.h"
#include "game/services/Umeng.h"
#include "game/stage/Burst.h"
#include "game/stage/HeartBar.h"
#include "game/stage/PromotionIcon.h"
#include "game/stage/Stage.h"
#include "game/stage/StageScreen.h"
#include "game/stage/StageShot.h"
#include "game/ui/Retained.h"
#include "game/ui/TableFormat.h"
#include "game/ui/UIHelper.h"

#include <string>

namespace {

constexpr const char* LAYOUT_FILE = "fail_ui.csb";
constexpr const char* HP_NODE_FILE = "fail_node.csb";
constexpr const char* LIGHT_FILE = "fail_light.csb";
constexpr const char* HP_DOWN_BURST = "VNK2_hpdown1.plist";
// These names must match the ones onButtonTouch compares, or a button gets a listener and does
// nothing.
const char* const BUTTONS[] = {"ToSelectBT", "ShareBT", "RestartBT"};

} // namespace

bool FailUI::init(Stage* stage)
{
    if (!engine::Layer::init())
        return false;
    m_stage = stage;
    setName("FailUI");
    // The count is shared by all fail screens, so it survives this one.
    ++UIHelper::m_failNums;
    // Asked once and kept, so showQuelmAds and onExit act on the same answer even if availability
    // changes meanwhile.
    m_isShowQuelm = QuelmAdsMgr::getInstance()->haveQuelmAds();
    addCsbNode();

    if (engine::Node* breathing = UIHelper::getChild(m_csbNode, "BreathingNode")) {
        if (engine::ActionTimeline* light = engine::LayoutLoader::createTimeline(LIGHT_FILE)) {
            breathing->runAction(light);
            light->gotoFrameAndPlay(light->getData().startFrame, true);
        }
    }

    runAction(engine::Sequence::create(engine::DelayTime::create(FOLLOW_DELAY), engine::CallFunc::create([stage] {
                                           // Counts this failure too: the values 1 and 2 show
                                           // nothing, 3 does. The prompt is given the stage and
                                           // not this screen.
                                           if (UIHelper::m_failNums > 2)
                                               PromotionFollowUI::showUI(stage, UIHelper::POPUP_Z);
                                       })));

    initHPNode();
    setText();
    setBTEvents();
    showQuelmAds();
    // Fills in the heart text right away; the schedule alone would leave the layout's text until
    // its first tick. The bar was set to 0 in initHPNode before this.
    refreshHp(0);
    scheduleRefreshHp();

    // Sid 12 is reported as "level_12".
    const std::string level = "level_" + std::to_string(stage->getCfg().Sid);
    __Umeng::failLevel(level.c_str());
    return true;
}

void FailUI::onExit()
{
    // The next icon is asked for only if this screen had a promotion to show.
    engine::Layer::onExit();
    if (m_isShowQuelm)
        QuelmAdsMgr::getInstance()->loadNextIconFile();
}

void FailUI::addCsbNode()
{
    StageScreen::addLayout(this, LAYOUT_FILE, m_csbNode, m_timeline);
    m_hpText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_csbNode, "HPText"));
}

void FailUI::initHPNode()
{
    engine::Node* hpNode = UIHelper::getChild(m_csbNode, "FaileHPNode");
    if (!hpNode)
        return;
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(UIHelper::getChild(hpNode, "HPBar")))
        bar->setPercent(0);
    m_hpTimeline = UIHelper::createActionTimeline(HP_NODE_FILE, "Run", true);
    if (m_hpTimeline)
        hpNode->runAction(m_hpTimeline);
}

void FailUI::setText()
{
    UIHelper::setText(m_csbNode, "TitleText", "TID_GAME_FAILED_TITLE");
}

void FailUI::setBTEvents()
{
    UIHelper::addTouchListeners(m_csbNode, BUTTONS, [this](engine::Ref* sender, engine::Widget::TouchEventType type) {
        onButtonTouch(sender, type);
    });
}

void FailUI::onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    // A name that matches no branch, such as an empty one, does nothing.
    const std::string name = StageScreen::releasedButton(this, m_isCanTouch, sender, type);
    if (name == "ToSelectBT")
        chgToSelect();
    else if (name == "ShareBT")
        doShare();
    else if (name == "RestartBT")
        doRestart();
}

void FailUI::showQuelmAds()
{
    engine::Node* round = UIHelper::getChild(m_csbNode, "AdsMaskRound");
    auto* mask = dynamic_cast<engine::Sprite*>(UIHelper::getChild(m_csbNode, "AdsMask"));
    if (!round || !mask)
        return;
    round->setVisible(true);
    round->setLocalZOrder(1);
    // The mask serves as the placement mark for the promotion icon and stays hidden whether or not
    // there is one.
    mask->setVisible(false);
    if (!m_isShowQuelm) {
        round->setVisible(false);
        return;
    }
    PromotionIcon::addBeside(mask);
    if (auto* panel = dynamic_cast<engine::Widget*>(UIHelper::getChild(m_csbNode, "AdsPanel"))) {
        panel->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType type) {
            // Acts on the press alone, so the later events of the same tap do not start the
            // download again.
            if (type != engine::Widget::TouchEventType::BEGAN)
                return;
            doNormalBTSound();
            QuelmAdsMgr::getInstance()->doDownload();
        });
    }
}

void FailUI::scheduleRefreshHp()
{
    // The key names this schedule, so HeartBar::follow can be given it together with a callback
    // that sets the schedule up again.
    schedule([this](float dt) { refreshHp(dt); }, REFRESH_KEY, REFRESH_SECONDS);
}

void FailUI::refreshHp(float /*dt*/)
{
    // Without the text widget the whole refresh is skipped, the restoring of hearts and the bar
    // included.
    if (!m_hpText)
        return;
    DataMgr* inventory = DataMgr::getInstance();
    // Runs before the hearts are read, so the text shows the count after any restoring.
    inventory->restoreHeart();
    m_hpText->setString(
        formatTableText(TextMgr::VALUE("STORY_HP_TEXT"), inventory->getHeart(), inventory->getMaxHeart()));
    engine::Node* hpNode = UIHelper::getChild(m_csbNode, "FaileHPNode");
    auto* bar = hpNode ? dynamic_cast<engine::LoadingBar*>(UIHelper::getChild(hpNode, "HPBar")) : nullptr;
    if (bar)
        HeartBar::follow(this, bar, REFRESH_KEY, [this] { scheduleRefreshHp(); });
}

void FailUI::doRestart()
{
    const int hearts = DataMgr::getInstance()->getHeart();
    m_isCanTouch = false;
    // No heart is taken on this path. The popup is given to the stage, so its callback holds a
    // retained self and a separate stage pointer.
    if (hearts == 0) {
        auto self = retainShared(this);
        Stage* stage = m_stage;
        UIHelper::addNoGiftUI(stage, TextMgr::VALUE("TID_NO_HP_TIPS"), engine::CallFunc::create([self, stage] {
                                  self->setTouch(self->m_isCanTouch, false, true, 1.0f);
                                  if (ShopUI* shop = ShopUI::create())
                                      stage->addChild(shop, UIHelper::POPUP_Z);
                              }));
        return;
    }
    // Only for show: its early returns skip the burst, while the heart is still spent and the
    // restart still follows.
    doHPAction();
    DataMgr::getInstance()->lostHeart();
    Stage* stage = m_stage;
    // The stage restarts 1.0 + 1.6 = 2.6 s after the tap, leaving time for the heart animation and
    // then "Out". The sequence runs on this screen, so the removal is its last step.
    runAction(engine::Sequence::create(engine::DelayTime::create(RESTART_OUT_DELAY), engine::CallFunc::create([this] {
                                           if (m_timeline)
                                               m_timeline->play("Out", false);
                                       }),
                                       engine::DelayTime::create(RESTART_AFTER_OUT),
                                       engine::CallFunc::create([this, stage] {
                                           stage->restart();
                                           removeFromParent();
                                       })));
}

void FailUI::doHPAction()
{
    if (m_hpTimeline)
        m_hpTimeline->play("HpDown", false);
    engine::Node* hpNode = UIHelper::getChild(m_csbNode, "FaileHPNode");
    if (!hpNode || !hpNode->getParent())
        return;
    engine::ParticleSystem* burst = Burst::create(HP_DOWN_BURST);
    if (!burst)
        return;
    // The burst becomes a sibling of the heart node, so that node's position can be used
    // unchanged.
    burst->setPosition(hpNode->getPosition());
    hpNode->getParent()->addChild(burst);
}

void FailUI::chgToSelect()
{
    m_isCanTouch = false;
    StageScreen::exitToMap(this, m_timeline, EXIT_SECONDS);
}

void FailUI::doShare()
{
    // Gives 1 to SHARE_TEXTS, not 0 to 3: a random 7 becomes 7 % 4 + 1 = 4.
    const int number = engine::Random::getInstance().rand() % SHARE_TEXTS + 1;
    StageShot::share(this, m_isCanTouch, m_stage, number);
}
