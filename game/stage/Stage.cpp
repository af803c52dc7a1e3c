/*
 * Builds a stage in init and looks after what does not depend on how its blocks are dyed. The
 * display goes in first, then the background, then the layout, whose blocks come from the virtual
 * loadObjs and are shrunk if they spread too wide. m_isCanTouch is the gate the rest shares:
 * refreshBlocks opens it after half a second, and fading out or calling up the colour panel closes
 * it. The stage ends by replacing the scene in restart or by fading to the map.
 */
#include "game/stage/Stage.h"

#include "engine/action/Actions.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/data/GameConstants.h"
#include "game/data/StageMgr.h"
#include "game/data/StoredCounter.h"
#include "game/map/LoadingUI.h"
#include "game/resources/GameSound.h"
#include "game/resources/SoundMgr.h"
#include "game/services/Umeng.h"
#include "game/stage/ColorUI.h"
#include "game/stage/GameUI.h"
#include "game/stage/TipsMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kPlayCountsKey = "play_game_counts";

std::string levelName(int sid)
{
    char text[32];
    std::snprintf(text, sizeof text, "level_%d", sid);
    return text;
}

} // namespace

Stage::~Stage()
{
    // The observers capture this, so they must be gone before the stage is. Each release below
    // gives back the reference loadObjs took when it made the block.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    for (BlockObj* block : m_objs)
        block->release();
}

bool Stage::init(StageCfg cfg)
{
    if (!engine::Layer::init())
        return false;
    if (!m_isAlgorithm) // a stage being solved writes its hints; it has none to read
        TipsMgr::getInstance()->flush(cfg);

    // Written in the background at once, without holding the build up for the disk.
    countOneMore(kPlayCountsKey);

    SoundMgr::getInstance()->stopMusic();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([] {
                                           GameSound::getInstance()->playMusic("TID_SOUND_GAME_BGM", true);
                                       })));

    // Set before the steps below, which take the step count, the layout's file name and the blocks
    // from m_cfg.
    m_cfg = cfg;
    m_gameUI = initialised(new GameUI(), this);
    if (!m_gameUI)
        return false;
    addChild(m_gameUI, OVERLAY_Z);

    m_steps = m_cfg.SpecifiedStep;
    m_gameUI->refreshStepText(true, false);

    createBG();
    // Reaches the derived class's loadObjs, which works because init runs after construction and
    // not inside a constructor.
    refreshBlocks();

    __Umeng::startLevel(levelName(m_cfg.Sid).c_str());

    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    center.addObserver(
        this, [this](engine::Ref* obj) { timelineCallBack(obj); }, NOTIFACATION_TIMELINE_ACTION);
    center.addObserver(
        this, [this](engine::Ref* obj) { applicationWillEnterForeground(obj); }, NOTIFICATION_DIDENTER_BACKGROUND);
    return true;
}

void Stage::createBG()
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    if (engine::Sprite* bg = engine::Sprite::create("game_bg.png")) {
        bg->setAnchorPoint(engine::Vec2(0.5f, 0));
        bg->setPosition(visible.width / 2, 0);
        // Scaled by width alone from a base of 640, so a visible width of 960 gives 1.5. With the
        // anchor at the bottom centre the picture grows upwards and evenly to both sides.
        bg->setScale(visible.width / 640);
        addChild(bg, BG_Z);
    }

    engine::Node* effect = UIHelper::createCsbNode("game_effect.csb", "Run", true);
    if (!effect)
        return;
    addChild(effect, BG_EFFECT_Z);
    if (engine::Node* mountain = UIHelper::getChild(effect, "BgMountain")) {
        if (mountain->getContentSize().width > 0)
            mountain->setScale(visible.width / mountain->getContentSize().width);
    }
    if (auto* colorBT = dynamic_cast<engine::Widget*>(UIHelper::getChild(effect, "ColorBT"))) {
        colorBT->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onColorBTTouch(sender, type); });
    }
}

void Stage::onColorBTTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_isCanTouch || m_isGuiding || TipsMgr::getInstance()->isTiping())
        return;
    doBTEffect(sender, type, false, BT_SOUND_CLICK);
    if (type == engine::Widget::TouchEventType::ENDED)
        addColorUI();
}

void Stage::refreshBlocks()
{
    if (m_csbNode) {
        m_csbNode->removeFromParent();
        m_csbNode = nullptr;
    }
    char file[64];
    // Collection 1, chapter 2, stage 3 gives stage_01_02_03.csb.
    std::snprintf(file, sizeof file, "stage_%02d_%02d_%02d.csb", m_cfg.Collection, m_cfg.Chapter, m_cfg.Stage);
    m_csbNode = UIHelper::createCsbNode(file, "", false);
    if (m_csbNode)
        addChild(m_csbNode, CSB_Z);
    loadObjs();
    resetObjsSize();
    // Touches open 0.5 s after the layout is added; in hint mode this step leaves the flag as it
    // is.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
                                           if (!TipsMgr::getInstance()->isTiping())
                                               m_isCanTouch = true;
                                       })));
}

// Shrinks the layout when its blocks span more than 90% of the visible width, and never enlarges
// it. At a visible width of 640 the limit is 576, so blocks from -360 to 360 span 720 and the
// panel is scaled by 0.8, the guide panel by 1.25. Both edges start at 0, so the span takes in x =
// 0 even when the blocks all lie to one side.
void Stage::resetObjsSize()
{
    float smallestLeft = 0;
    float largestRight = 0;
    for (BlockObj* block : m_objs) {
        const engine::Sprite* sprite = block->getObj().node;
        const float half = sprite->getContentSize().width / 2;
        smallestLeft = std::min(smallestLeft, sprite->getPositionX() - half);
        largestRight = std::max(largestRight, sprite->getPositionX() + half);
    }
    const float limit = 0.9f * engine::Director::getInstance().getVisibleSize().width;
    const float extent = largestRight - smallestLeft;
    if (extent <= limit)
        return;
    const float s = limit / extent;
    if (engine::Node* panel = UIHelper::getChild(m_csbNode, "Panel_1"))
        panel->setScale(s);
    if (engine::Node* guidePanel = UIHelper::getChild(m_csbNode, "GuidePanel"))
        guidePanel->setScale(1 / s);
}

void Stage::timelineCallBack(engine::Ref* obj)
{
    // The sound event's name travels as the notification's object; an object of another type is
    // ignored.
    if (auto* name = dynamic_cast<engine::StringObject*>(obj))
        GameSound::getInstance()->playEventSound(name->getString().c_str());
}

void Stage::applicationWillEnterForeground(engine::Ref* /*object*/)
{
    for (BlockObj* block : m_objs)
        block->initRenderTex();
}

void Stage::gamesFadeAction(float seconds, bool out)
{
    if (m_csbNode) {
        if (out)
            m_csbNode->runAction(engine::FadeOut::create(seconds));
        else
            m_csbNode->runAction(engine::FadeIn::create(seconds));
    }
    // Changes at once and not at the end of the fade, so no tap gets through while the blocks fade
    // out.
    m_isCanTouch = !out;
    m_gameUI->doAction(out ? "" : "In");
}

void Stage::restart()
{
    engine::LayoutLoader::purgeCache();
    engine::Director::getInstance().replaceScene(
        engine::TransitionFade::create(1.0f, StageMgr::createScene(m_cfg), engine::Color3B::WHITE));
}

void Stage::chgToSelect()
{
    LoadingUI::fadeToMap();
}

void Stage::addColorUI()
{
    gamesFadeAction(0.3f, true);
    m_gameUI->doAction("FillOut");
    m_isCanTouch = false;
    // The wait matches the 0.3 s fade, so the panel arrives once the blocks are gone.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
                                           if (auto* panel = initialised(new ColorUI(), this))
                                               addChild(panel, OVERLAY_Z);
                                       })));
}

BlockObj* Stage::getBlockObj(const std::string& id) const
{
    const auto it = m_objsByID.find(id);
    return it == m_objsByID.end() ? nullptr : it->second;
}

void Stage::setObjsZorder(int z)
{
    if (m_csbNode)
        m_csbNode->setLocalZOrder(z);
}

void Stage::fillSteps()
{
    // Sets the count back to the row's value and does not add to it, so steps still left are not
    // carried over.
    m_steps = m_cfg.SpecifiedStep;
    m_gameUI->refreshStepText(true, false);
}

bool Stage::isFillSteps() const
{
    return m_steps == m_cfg.SpecifiedStep;
}

bool Stage::isPropDyeArmed() const
{
    // 2 is PROP_DYE. The display holds the armed prop, so the stage has no copy to keep in step.
    return m_gameUI->getArmedProp() == 2;
}
