/*
 * Builds the in-stage display, shows the remaining steps and prop counts, and turns button presses
 * into stage actions. onButtonTouch is the single entry for presses and passes them on to
 * doRestart, doStop or doPropBT. Of the props, fill and hints act at once, while dye is armed:
 * m_propType and m_propBT remember it until doPropBTAction lowers the button again. Counts and
 * hearts live in DataMgr, and the texts are refreshed through notifications and scheduled calls.
 * Before an overlay opens or the stage restarts, the stage's touch is switched off so that a
 * second press cannot start another action.
 */
#include "game/stage/GameUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Log.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/data/GameConstants.h"
#include "game/resources/GameSound.h"
#include "game/resources/SoundMgr.h"
#include "game/resources/TextMgr.h"
#include "game/screens/PromotionActionUI.h"
#include "game/screens/PromotionShareUI.h"
#include "game/screens/ShopUI.h"
#include "game/stage/Burst.h"
#include "game/stage/HeartBar.h"
#include "game/stage/Stage.h"
#include "game/stage/StopUI.h"
#include "game/stage/TipsMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/Retained.h"
#include "game/ui/SceneKind.h"
#include "game/ui/TableFormat.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* LAYOUT_FILE = "game_ui.csb";
constexpr const char* HP_TIMELINE_FILE = "game_ui_hpdown.csb";
constexpr const char* PROP_SOUND = "TID_SOUND_GAME_PROP";
constexpr const char* DYE_ARMED_BURST = "vnk_dyeing1.plist";
constexpr const char* DYE_USED_BURST = "vnk_dyeing2.plist";
constexpr float ENTRANCE_DELAY = 1.5f;
constexpr float PROP_TEXT_DELAY = 0.2f;
constexpr float LEAVE_SECONDS = 1.0f;
constexpr float FADE_SECONDS = 0.3f;
constexpr float ARMED_RISE = 0.2f;

const char* const BUTTONS[] = {"RestartBT", "StopBT", "FillBT", "DyeingBT", "HintsBT"};

std::string intText(int n)
{
    // The longest int, -2147483648, needs 11 characters and the terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

// Picks the exit animation by the prop that was pressed; fill shares the default with everything
// else.
const char* leaveAnimation(GameUI::PropType type)
{
    switch (type) {
    case GameUI::PROP_DYE:
        return "DyeingOut";
    case GameUI::PROP_HINTS:
        return "HintOut";
    default:
        return "FillOut";
    }
}

} // namespace

GameUI::~GameUI()
{
    // Repeats the removal in onExit because a node destroyed without having left a scene gets no
    // onExit, and the observers hold a bare this.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void GameUI::onExit()
{
    engine::Layer::onExit();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool GameUI::init(Stage* stage)
{
    if (!engine::Layer::init())
        return false;
    // The pointer is used without a check from here on, so the stage must not be null and must
    // outlive this display.
    m_stage = stage;
    setName("GameUI");

    m_csbNode = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    // Paused at its start: the display stays out of view until an animation plays.
    m_timeline = UIHelper::runPausedTimeline(m_csbNode, LAYOUT_FILE);
    if (m_timeline)
        UIHelper::postFrameEvents(m_timeline);

    const bool tiping = TipsMgr::getInstance()->isTiping();
    // In hint mode the entrance comes without the 1.5 s wait.
    runAction(engine::Sequence::create(engine::DelayTime::create(tiping ? 0.0f : ENTRANCE_DELAY),
                                       engine::CallFunc::create([this] { entrance(); })));

    if (auto* props = dynamic_cast<engine::ScrollView*>(UIHelper::getChild(m_csbNode, "PropScrollView")))
        props->setScrollBarEnabled(false);

    m_stepText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_csbNode, "StepText"));
    m_fillText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_csbNode, "FillText"));
    m_dyeText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_csbNode, "DyeingText"));
    m_hintsText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_csbNode, "HintsText"));
    for (PropType type : {PROP_FILL, PROP_DYE, PROP_HINTS}) {
        engine::Text* text = type == PROP_FILL ? m_fillText : type == PROP_DYE ? m_dyeText : m_hintsText;
        // The count follows the same unlock test as its button in doBTs, so a locked prop shows
        // neither.
        if (text)
            text->setVisible(UIHelper::isPropUnlock(getPropKey(type)));
    }

    // These calls need m_stage and the text pointers, so they come after the lookups above. A text
    // missing from the layout stays null and is skipped.
    refreshStepText(false, false);
    refreshPropText(nullptr);
    doBTs();

    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    // Registered under this as owner, which lets onExit and the destructor drop all four with one
    // call.
    center.addObserver(
        this, [this](engine::Ref* object) { refreshPropText(object); }, NOTIFACATION_PROP_CHGED);
    center.addObserver(
        this, [this](engine::Ref* object) { promotionCallback(object); }, NOTIFICATION_VIDEO_COMPLETED);
    center.addObserver(
        this, [this](engine::Ref* object) { interstitialClose(object); }, NOTIFICATION_INTERSTITIAL_CLOSE);
    center.addObserver(
        this, [this](engine::Ref* object) { adsUIExit(object); }, NOTIFICATION_SHOW_ADSUI_EXIT);
    return true;
}

void GameUI::entrance()
{
    // When the share panel comes up, the stage's display is faded and the "In" animation is not
    // played. Otherwise the paused timeline starts, with "noAction" as its hint mode variant.
    if (PromotionShareUI::showUI(m_stage, SCENE_KIND_STAGE, OVERLAY_Z))
        m_stage->gamesFadeAction(FADE_SECONDS, true);
    else if (m_timeline)
        m_timeline->play(TipsMgr::getInstance()->isTiping() ? "noAction" : "In", false);
    if (!m_stage->isGuiding())
        PromotionActionUI::showPromotionActionUI(m_stage, OVERLAY_Z + 1, SCENE_KIND_STAGE);
}

void GameUI::refreshStepText(bool burst, bool fillBurst)
{
    if (!m_stepText)
        return;
    if (burst) {
        if (engine::Node* particle = Burst::create(fillBurst ? "vnk_fill2.plist" : "particle_step.plist")) {
            // The burst is a child of the text, so its centre is half the text's own size, not a
            // position in the panel.
            const engine::Size size = m_stepText->getContentSize();
            particle->setPosition(size.width / 2, size.height / 2);
            m_stepText->addChild(particle);
        }
    }
    const int n = m_stage->getSteps();
    const int s = m_stage->getCfg().SpecifiedStep;
    m_stepText->setString(intText(n));
    if (n < s) {
        // The text turns from white to red as the steps fall below the specified number. With s =
        // 10 and n = 4 the result is 255 - 25.5 * 6 = 102, giving (255, 102, 102); at n = 0 it is
        // full red.
        const float left = 255.0f - (255.0f / static_cast<float>(s)) * static_cast<float>(s - n);
        // Steps below zero would make the value negative, and converting a negative float to
        // uint8_t is undefined, so it is clamped first.
        const auto c = static_cast<uint8_t>(std::max(left, 0.0f));
        m_stepText->setColor(engine::Color3B(255, c, c));
    } else {
        m_stepText->setColor(engine::Color3B::WHITE);
    }
    // The number is centred in its panel, except that a lone 1 is moved 3 units to the left.
    if (engine::Node* parent = m_stepText->getParent())
        m_stepText->setPositionX(parent->getContentSize().width / 2 - (n == 1 ? 3.0f : 0.0f));
}

void GameUI::refreshPropText(engine::Ref* /*object*/)
{
    // The counts are read when the delay ends, not when the call is made, so a change made within
    // those 0.2 s is already included.
    runAction(engine::Sequence::create(engine::DelayTime::create(PROP_TEXT_DELAY), engine::CallFunc::create([this] {
                                           DataMgr* inventory = DataMgr::getInstance();
                                           if (m_fillText)
                                               m_fillText->setString(intText(inventory->getProp(FILL_STEP_PROP_KEY)));
                                           if (m_dyeText)
                                               m_dyeText->setString(intText(inventory->getProp(DYE_PROP_KEY)));
                                           if (m_hintsText)
                                               m_hintsText->setString(intText(inventory->getProp(HINTS_PROP_KEY)));
                                       })));
}

void GameUI::doBTs()
{
    for (const char* name : BUTTONS) {
        auto* button = dynamic_cast<engine::Widget*>(UIHelper::getChild(m_csbNode, name));
        if (!button)
            continue;
        const PropType type = getPropType(name);
        // Restart and stop map to PROP_NONE and stay visible; a prop button appears only once its
        // prop is unlocked.
        button->setVisible(type == PROP_NONE || UIHelper::isPropUnlock(getPropKey(type)));
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType event) { onButtonTouch(sender, event); });
    }
}

void GameUI::onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    // Tested before the press effect, so a blocked button gives neither sound nor movement.
    if (!m_stage->isCanTouch() || m_stage->isGuiding())
        return;
    auto* button = static_cast<engine::Widget*>(sender);
    const std::string name = button->getName();
    // These two press silently.
    const bool silent = name == "FillBT" || name == "HintsBT";
    doBTEffect(sender, type, false, silent ? BT_SOUND_NONE : BT_SOUND_CLICK);
    // The effect above needs every touch phase, while the action waits for the finger to lift on
    // the button.
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    // Restart and stop are handled ahead of the hint mode test below, so they keep working there.
    if (name == "RestartBT") {
        UIHelper::doPromotionUIOut(m_stage);
        doRestart(button);
        return;
    }
    if (name == "StopBT") {
        UIHelper::doPromotionUIOut(m_stage);
        doStop();
        return;
    }
    // The prop buttons are dead in hint mode.
    if (TipsMgr::getInstance()->isTiping())
        return;
    if (getPropType(name) != PROP_NONE)
        doPropBT(button);
}

void GameUI::doPropBT(engine::Node* button)
{
    if (!button)
        return;
    const PropType type = getPropType(button->getName());
    // Stock is tested first: pressing a prop that has run out leads to the shop even while dye is
    // armed.
    if (DataMgr::getInstance()->getProp(getPropKey(type)) < 1) {
        doShopUI(type);
        return;
    }
    // With dye armed, a press on a stocked prop button only disarms it. Nothing is spent, and the
    // pressed prop is not used either.
    if (m_propType != PROP_NONE) {
        doPropBTAction(false, false);
        return;
    }
    if (type == PROP_HINTS) {
        doHintsProp(false);
    } else if (type == PROP_FILL) {
        doFillProp();
    } else {
        // Only dye gets here, since onButtonTouch has dropped names without a prop. The type and
        // the button are stored before arming because doPropBTAction moves the button through
        // m_propBT.
        m_propType = type;
        m_propBT = button;
        doPropBTAction(true, false);
    }
}

GameUI::PropType GameUI::getPropType(const std::string& buttonName)
{
    if (buttonName == "FillBT")
        return PROP_FILL;
    if (buttonName == "DyeingBT")
        return PROP_DYE;
    if (buttonName == "HintsBT")
        return PROP_HINTS;
    // Doubles as the test for whether a button is a prop button at all; "StopBT", for example,
    // ends here.
    return PROP_NONE;
}

std::string GameUI::getPropKey(PropType type)
{
    switch (type) {
    case PROP_FILL:
        return FILL_STEP_PROP_KEY;
    case PROP_DYE:
        return DYE_PROP_KEY;
    case PROP_HINTS:
        return HINTS_PROP_KEY;
    default:
        return "";
    }
}

void GameUI::doShopUI(const PropType& type)
{
    m_stage->setIsCanTouch(false);
    m_stage->gamesFadeAction(FADE_SECONDS, true);
    // A local copy lets the callback capture the stage alone, so it does not depend on this
    // display when it runs. The shop is added to the stage for the same reason.
    Stage* stage = m_stage;
    doUIExit(m_timeline, engine::CallFunc::create([stage] {
                 if (auto* shop = initialised(new ShopUI(), stage, SCENE_KIND_STAGE))
                     stage->addChild(shop, OVERLAY_Z);
             }),
             leaveAnimation(type), LEAVE_SECONDS);
}

void GameUI::doFillProp()
{
    // The stock is not checked here; doPropBT has done that, and any other caller must do it
    // first.
    m_stage->doAddStepPorp();
    DataMgr::getInstance()->lostProp(FILL_STEP_PROP_KEY);
}

void GameUI::doPropBTAction(bool arm, bool used)
{
    if (!m_propBT) {
        // Only setArmedProp arms without a button; there is nothing to move back.
        if (!arm)
            m_propType = PROP_NONE;
        return;
    }
    // A button 100 units high moves by 20. Raising and lowering use the same formula, so the
    // button returns to its place as long as its height has not changed in between.
    const float rise = ARMED_RISE * m_propBT->getContentSize().height;
    if (arm) {
        m_propBT->setPositionY(m_propBT->getPositionY() + rise);
        doPropBTParticle("DyeingBT", DYE_ARMED_BURST);
        return;
    }
    // Burst names a particle after its file, which is how the armed effect is found again without
    // keeping a pointer to it.
    if (engine::Node* armedBurst = UIHelper::getChild(this, DYE_ARMED_BURST))
        armedBurst->removeFromParent();
    m_propBT->setPositionY(m_propBT->getPositionY() - rise);
    // The closing burst plays only when the dye was really applied; a plain disarm is silent.
    if (used)
        doPropBTParticle("DyeingBT", DYE_USED_BURST);
    // Both fields are cleared together, after the last use of the button. A leftover m_propType
    // would make the next press on a stocked prop disarm instead of act.
    m_propType = PROP_NONE;
    m_propBT = nullptr;
}

void GameUI::doHintsProp(bool free)
{
    TipsMgr* tips = TipsMgr::getInstance();
    if (!tips->isTiping() && !tips->hasTips()) {
        // Hint mode would show nothing: say so and keep the prop.
        UIHelper::addNoGiftUI(m_stage, TextMgr::VALUE("TID_NO_TIPS"), nullptr);
        return;
    }
    // A repeat while hint mode is already on costs nothing, and neither does a free call;
    // otherwise one prop is taken.
    if (!tips->isTiping() && !free)
        DataMgr::getInstance()->lostProp(HINTS_PROP_KEY);
    GameSound::getInstance()->playEffect(PROP_SOUND);
    // Set before the restart because init and entrance choose their timing and animation by this
    // flag.
    tips->setTipsState(true);
    m_stage->setIsCanTouch(false);
    m_stage->restart();
}

void GameUI::doPropBTParticle(const std::string& nodeName, const std::string& file)
{
    engine::Node* node = UIHelper::getChild(this, nodeName);
    if (!node || !node->getParent())
        return;
    engine::Node* particle = Burst::create(file);
    if (!particle)
        return;
    // The node's position is in its parent's coordinates, so it goes through world space into this
    // layer's. The burst hangs on this layer and does not follow the button if that moves later.
    const engine::Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
    particle->setPosition(convertToNodeSpace(world));
    addChild(particle, OVERLAY_Z);
}

void GameUI::doRestart(engine::Ref* /*button*/)
{
    const int hearts = DataMgr::getInstance()->getHeart();
    m_stage->setIsCanTouch(false);
    Stage* stage = m_stage;
    // Without a heart the stage is not restarted: the notice gets a callback that leads to the
    // shop instead.
    if (hearts == 0) {
        UIHelper::addNoGiftUI(
            stage, TextMgr::VALUE("TID_NO_HP_TIPS"), engine::CallFunc::create([this, stage] {
                // Touch stays off for one second while the shop is opened, then comes back through
                // the action on this display.
                stage->setIsCanTouch(false);
                runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                   engine::CallFunc::create([stage] { stage->setIsCanTouch(true); })));
                ShopUI* shop = ShopUI::create();
                if (shop)
                    stage->addChild(shop, OVERLAY_Z);
            }));
        return;
    }

    // A restart from the button leaves hint mode, unlike the restart in doHintsProp, which enters
    // it.
    TipsMgr::getInstance()->setTipsState(false);
    scheduleRefreshHp();
    if (engine::Node* stepPanel = UIHelper::getChild(m_csbNode, "StepPanel"))
        stepPanel->runAction(engine::FadeOut::create(0.3f));
    engine::Node* hpNode = UIHelper::getChild(m_csbNode, "HpLostNode");
    engine::ActionTimeline* hpTimeline = nullptr;
    if (hpNode) {
        if (auto* bar = dynamic_cast<engine::LoadingBar*>(UIHelper::getChild(hpNode, "HPBar")))
            bar->setPercent(0);
        hpNode->runAction(engine::FadeIn::create(0.5f));
        hpTimeline = engine::LayoutLoader::createTimeline(HP_TIMELINE_FILE);
        if (hpTimeline) {
            UIHelper::postFrameEvents(hpTimeline);
            hpNode->runAction(hpTimeline);
        }
    }
    // The callback runs half a second later, so it carries handles for the node and its timeline
    // instead of bare pointers. Either may be null when the layout lacks the part, hence the
    // checks inside.
    auto heldNode = retainShared(hpNode);
    auto heldTimeline = retainShared(hpTimeline);
    // The heart is spent after 0.5 s, together with the burst and the "HpDown" animation, and the
    // stage restarts 1 s later, 1.5 s after the press.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([heldNode, heldTimeline] {
            // The node may have been taken out of its parent during the wait, and the burst needs
            // that parent.
            if (heldNode && heldNode->getParent()) {
                if (engine::Node* particle = Burst::create("VNK2_hpdown.plist")) {
                    particle->setPosition(heldNode->getPosition());
                    heldNode->getParent()->addChild(particle, OVERLAY_Z);
                }
            }
            if (heldTimeline)
                heldTimeline->play("HpDown", false);
            DataMgr::getInstance()->lostHeart();
        }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([stage] { stage->restart(); })));
}

void GameUI::scheduleRefreshHp()
{
    // The key names this schedule; refreshHp passes the same key to HeartBar::follow, so both must
    // keep using REFRESH_HP_KEY.
    schedule([this](float dt) { refreshHp(dt); }, REFRESH_HP_KEY, 0);
}

void GameUI::refreshHp(float /*dt*/)
{
    DataMgr* inventory = DataMgr::getInstance();
    // Restoring comes before the text is written, so hearts regained by now are counted in the
    // number shown.
    inventory->restoreHeart();
    if (auto* text = dynamic_cast<engine::Text*>(UIHelper::getChild(m_csbNode, "HPText")))
        text->setString(
            formatTableText(TextMgr::VALUE("STORY_HP_TEXT"), inventory->getHeart(), inventory->getMaxHeart()));
    auto* bar = dynamic_cast<engine::LoadingBar*>(UIHelper::getChild(m_csbNode, "HPBar"));
    // The bar's movement is handed over along with the key and a function that schedules refreshHp
    // again.
    if (bar)
        HeartBar::follow(this, bar, REFRESH_HP_KEY, [this] { scheduleRefreshHp(); });
}

void GameUI::doStop()
{
    m_stage->setIsCanTouch(false);
    m_stage->gamesFadeAction(FADE_SECONDS, true);
    Stage* stage = m_stage;
    doUIExit(m_timeline, engine::CallFunc::create([this, stage] {
                 // Unlike the shop, the pause panel is added to this display and not to the stage,
                 // so it goes away with it.
                 if (auto* pause = initialised(new StopUI(), stage))
                     addChild(pause, OVERLAY_Z);
             }),
             "DyeingOut", LEAVE_SECONDS);
}

void GameUI::doAction(const std::string& name)
{
    // An empty name or a layout without a timeline makes this a no-op.
    if (m_timeline && !name.empty())
        m_timeline->play(name, false);
}

void GameUI::promotionCallback(engine::Ref* /*object*/)
{
    SoundMgr* sound = SoundMgr::getInstance();
    sound->resumeEffect(sound->getMusicID());
    int gift;
    if (UIHelper::m_isMustGiftHp) {
        // The flag is good for one video: it is cleared as it is used, so the next one goes to
        // hpAndPropGift unless the flag is set again.
        UIHelper::m_isMustGiftHp = false;
        gift = UIHelper::doHPGift(1);
    } else {
        gift = UIHelper::hpAndPropGift();
    }
    Stage* stage = m_stage;
    // The gift call has already been made, and the popup 0.2 s later only receives its result. If
    // the layout cannot be loaded, just the popup is lost.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([stage, gift] {
                                           engine::Node* popup = UIHelper::createCsbNode("gift_ui.csb", "", false);
                                           if (!popup)
                                               return;
                                           stage->addChild(popup, OVERLAY_Z);
                                           UIHelper::setGiftUI(popup, gift, 1);
                                       })));
}

void GameUI::interstitialClose(engine::Ref* /*object*/)
{
    engine::logDebug("GameUI", "----------------adsUIExit");
    SoundMgr* sound = SoundMgr::getInstance();
    // Only the music is resumed here; touch is given back separately, in adsUIExit.
    sound->resumeEffect(sound->getMusicID());
}

void GameUI::adsUIExit(engine::Ref* /*object*/)
{
    m_stage->setIsCanTouch(true);
}
