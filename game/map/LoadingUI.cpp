/*
 * Stands between two scenes: it empties the caches, loads the textures for the next scene and
 * fades to it. onEnter builds the screen and schedules load, which starts the work for m_kind and
 * the per-frame update. update steps TexturesMgr and leaves only when two flags are set, one by a
 * timer and one by the notification that loading is over. The delays alone keep the screen up for
 * at least 2.5 s after it is entered: 1.5 s before load and 1.0 s from there.
 */
#include "game/map/LoadingUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/Text.h"
#include "game/data/GameConstants.h"
#include "game/data/StageMgr.h"
#include "game/guide/StageGuide.h"
#include "game/map/CollectMgr.h"
#include "game/map/CollectScene.h"
#include "game/map/SelectScene.h"
#include "game/resources/GameSound.h"
#include "game/resources/TextMgr.h"
#include "game/resources/TexturesMgr.h"
#include "game/stage/TipsMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

#include <cstdio>

namespace {

// As long as FADE_SECONDS, so the caches are emptied once the white fade into this screen has had
// its time.
constexpr float LOAD_DELAY = 1.5f;
constexpr float MIN_LOADING_SECONDS = 1.0f;
// The white fade into this screen and out of it to the next.
constexpr float FADE_SECONDS = 1.5f;
// The sheet of the background frames and the animation's dots: they are asked for on entering,
// before any group loads, and the scene being left may not have loaded that sheet.
constexpr const char* OWN_SHEET = "purchase.plist";

// 0 to 10: rand() scaled to [0, 1] in single precision, times 10, truncated.
int drawTenth()
{
    return static_cast<int>(engine::Random::getInstance().randFloat() * 10.0f);
}

} // namespace

engine::Scene* LoadingUI::createScene(int kind, int stageId, bool fromStart)
{
    return sceneHolding(create(kind, stageId, fromStart));
}

// The stage id plays no part on the way to the map, so 0 is passed.
void LoadingUI::fadeToMap()
{
    engine::Director::getInstance().replaceScene(
        engine::TransitionFade::create(FADE_SECONDS, createScene(SCENE_KIND_MAP, 0, false), engine::Color3B::WHITE));
}

LoadingUI* LoadingUI::create(int kind, int stageId, bool fromStart)
{
    return initialised(new LoadingUI(), kind, stageId, fromStart);
}

bool LoadingUI::init(int kind, int stageId, bool fromStart)
{
    if (!engine::Layer::init())
        return false;
    setName("LoadingUI");
    runAction(engine::Sequence::create(engine::DelayTime::create(LOAD_DELAY), engine::CallFunc::create([] {
                                           GameSound::getInstance()->playEffect("TID_SOUND_LOADING");
                                       })));
    m_isMinTimePassed = false;
    m_isLoadingOver = false;
    m_kind = kind;
    m_stageId = stageId;
    m_fromStart = fromStart;
    return true;
}

void LoadingUI::onEnter()
{
    engine::Layer::onEnter();
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(OWN_SHEET);
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    UIHelper::addLayoutNode(this, "loading_ui.csb");

    if (auto* bg = dynamic_cast<engine::Sprite*>(UIHelper::getChild(this, "LodingBg"))) {
        // Anchored at the middle of its lower edge, so scaling spreads it evenly to both sides and
        // upwards only.
        bg->setAnchorPoint(engine::Vec2(0.5f, 0));
        char frame[32];
        // A draw of 0 to 10 gives frame 1 when even and frame 2 when odd: 4 gives 1, 7 gives 2.
        std::snprintf(frame, sizeof frame, "loding_bg_%d.png", drawTenth() % 2 + 1);
        bg->setSpriteFrame(frame);
        // Read after the frame is set, because the new frame decides the content size.
        const float width = bg->getContentSize().width;
        if (width > 0)
            bg->setScale(visible.width / width);
    }
    if (auto* tip = dynamic_cast<engine::Text*>(UIHelper::getChild(this, "TipsText"))) {
        char id[32];
        // Gives tips 1 to 7, with draws of 7 to 10 wrapping round to tips 1 to 4.
        std::snprintf(id, sizeof id, "FAIL_TIPS_%d", drawTenth() % 7 + 1);
        tip->setString(TextMgr::VALUE(id));
    }
    if (engine::Node* actionNode = UIHelper::getChild(this, "ActionNode")) {
        if (engine::ActionTimeline* timeline = UIHelper::createActionTimeline("loading_ui_node.csb", "Run", true))
            actionNode->runAction(timeline);
    }

    scheduleOnce([this](float dt) { load(dt); }, LOAD_DELAY, "load");
    engine::NotificationCenter::getInstance().addObserver(
        this, [this](engine::Ref* object) { asyncOver(object); }, NOTIFICATION_RES_ASYNC_OVER);
}

void LoadingUI::onExit()
{
    engine::Layer::onExit();
    // The observer captures this, so it must not outlive the screen.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void LoadingUI::load(float /*dt*/)
{
    // Everything cached goes before the new groups are asked for, so old and new textures do not
    // pile up. This also drops the frames of OWN_SHEET, which is why onEnter picks the background
    // frame before this point.
    engine::LayoutLoader::purgeCache();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();

    scheduleOnce([this](float dt) { setMinTimePassed(dt); }, MIN_LOADING_SECONDS, "setMinTimePassed");
    scheduleUpdate();
    switch (m_kind) {
    case 1:
        CollectMgr::getInstance()->loadRes();
        break;
    case 2:
        TexturesMgr::getInstance()->load({"purchase", "set", "stage", "select_bg_01", "select_bg_02"});
        break;
    case 3:
        // The only kind whose textures depend on m_stageId.
        StageMgr::getInstance()->loadRes(StageMgr::getInstance()->getCFG(m_stageId));
        break;
    default:
        break;
    }
}

void LoadingUI::setMinTimePassed(float /*dt*/)
{
    m_isMinTimePassed = true;
}

// Only records the end of loading; update makes the change. If loading takes 0.4 s the screen
// waits until 1.0 s has passed, and if it takes 3 s it leaves then.
void LoadingUI::asyncOver(engine::Ref* /*object*/)
{
    m_isLoadingOver = true;
}

void LoadingUI::update(float dt)
{
    // Loading advances from here, so without the per-frame update this screen would not drive it
    // on.
    TexturesMgr::getInstance()->step(dt);
    if (m_isMinTimePassed && m_isLoadingOver) {
        // Stopped before the change, since both flags stay set and the next frame would start a
        // second one while the fade runs.
        unscheduleUpdate();
        chgScene();
    }
}

void LoadingUI::chgScene()
{
    engine::Scene* next = nullptr;
    switch (m_kind) {
    case SCENE_KIND_COLLECTION:
        next = CollectScene::createScene();
        break;
    case SCENE_KIND_MAP:
        next = SelectScene::createScene(m_fromStart);
        break;
    case SCENE_KIND_STAGE:
        // The guide and tips states are set before the stage scene is created, so that it is built
        // with them already in place.
        if (m_stageId == 1 || m_stageId == 2)
            StageGuide::setIsCanShowGuide(false);
        TipsMgr::getInstance()->setTipsState(false);
        next = StageMgr::createScene(StageMgr::getInstance()->getCFG(m_stageId));
        break;
    default:
        // Nothing to go to: the screen stays.
        return;
    }
    engine::TransitionFade* fade = engine::TransitionFade::create(FADE_SECONDS, next, engine::Color3B::WHITE);
    GameSound::getInstance()->playEffect("TID_SOUND_SCENE_CHANGE");
    engine::Director::getInstance().replaceScene(fade);
}
