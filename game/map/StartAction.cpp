/*
 * Plays the opening timeline and turns its frame events into sounds, particle bursts and the
 * change of scene. Each event is posted to the notification centre, where this layer's own
 * observer plays the sound, and is then compared with the end and burst names. The end event, a
 * touch and the ready timer all lead to chgToStart. Two flags order them: one opens the way after
 * READY_DELAY and closes it at the change, the other remembers an end that came too early.
 */
#include "game/map/StartAction.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/data/GameConstants.h"
#include "game/map/LoadingUI.h"
#include "game/resources/GameSound.h"
#include "game/stage/Burst.h"
#include "game/ui/Initialised.h"
#include "game/ui/SceneKind.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr const char* MUSIC_ID = "TID_SOUND_STARTACTION_BGM";
constexpr const char* PARTICLE1_FILE = "vnk_startanimation1.plist";
constexpr const char* PARTICLE2_FILE = "vnk_startanimation2.plist";
constexpr int PARTICLE_Z = 10000;

} // namespace

engine::Scene* StartAction::createScene()
{
    return sceneHolding(initialised(new StartAction()));
}

bool StartAction::init()
{
    if (!engine::Layer::init())
        return false;
    setName("StartAction");
    m_isReady = false;
    // The id is kept because chgToStart needs it to stop this sound.
    m_soundId = GameSound::getInstance()->playEffect(MUSIC_ID);
    runAction(engine::Sequence::create(engine::DelayTime::create(READY_DELAY),
                                       engine::CallFunc::create([this] { setReady(); })));

    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    engine::Node* root = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    if (engine::Node* panel = root ? UIHelper::getChild(root, "SaclePanel") : nullptr) {
        const float width = panel->getContentSize().width;
        // Fits the panel to the screen's width: 640 on a screen of 1280 gives a scale of 2. A
        // width of 0 would divide by zero, so it is left alone.
        if (width > 0)
            panel->setScale(visible.width / width);
    }
    m_timeline = UIHelper::runPausedTimeline(root, LAYOUT_FILE);
    if (m_timeline) {
        m_timeline->play(ANIMATION, false);
        m_timeline->setFrameEventCallFunc(
            [this](const std::string& eventName, engine::Node*) { onFrameEvent(eventName); });
    }

    addTouchListener(this, {.began = &StartAction::onTouchBegan}, true);

    engine::NotificationCenter::getInstance().addObserver(
        this, [this](engine::Ref* object) { timelineCallBack(object); }, NOTIFACATION_TIMELINE_ACTION);
    return true;
}

// Setting the key only on leaving is what makes the first opening unskippable: onTouchBegan reads
// the default false until then, and true from the next opening on.
void StartAction::onExit()
{
    engine::Layer::onExit();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    engine::KeyValueStore::getInstance().setBool(IS_CAN_TOUCH_TO_START_KEY, true);
}

// Makes up for an end that came early: an end event at 1.5 s sets the pending flag, and the change
// then happens here at 2 s.
void StartAction::setReady()
{
    m_isReady = true;
    if (m_isEndPending)
        chgToStart();
}

void StartAction::onFrameEvent(const std::string& eventName)
{
    // Posted before the name is examined, because chgToStart removes the observer and the end
    // event's own sound would be lost.
    engine::NotificationCenter::getInstance().post(NOTIFACATION_TIMELINE_ACTION,
                                                   engine::StringObject::create(eventName));
    if (eventName == END_EVENT) {
        if (m_isReady)
            chgToStart();
        else
            m_isEndPending = true;
    } else if (eventName == PARTICLE1_EVENT) {
        addParticle("ParticleNode1", PARTICLE1_FILE);
    } else if (eventName == PARTICLE2_EVENT) {
        addParticle("ParticleNode2", PARTICLE2_FILE);
    }
}

void StartAction::timelineCallBack(engine::Ref* object)
{
    if (auto* name = dynamic_cast<engine::StringObject*>(object))
        GameSound::getInstance()->playEventSound(name->getString().c_str());
}

void StartAction::addParticle(const std::string& nodeName, const std::string& file)
{
    engine::Node* target = UIHelper::getChild(this, nodeName);
    if (!target)
        return;
    engine::ParticleSystem* burst = Burst::create(file);
    if (!burst)
        return;
    burst->setPosition(engine::Vec2::ZERO);
    target->addChild(burst, PARTICLE_Z);
}

bool StartAction::onTouchBegan(engine::Touch*, engine::Event*)
{
    if (engine::KeyValueStore::getInstance().getBool(IS_CAN_TOUCH_TO_START_KEY, false) && m_isReady) {
        chgToStart();
        return false;
    }
    return true;
}

void StartAction::chgToStart()
{
    if (!m_isReady)
        return;
    // Cleared first, since this layer goes on living through the fade. A touch in that time does
    // nothing, and a late end event only sets the pending flag, which setReady, having had its one
    // run, no longer reads.
    m_isReady = false;
    engine::LayoutLoader::purgeCache();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    GameSound::getInstance()->stopEffect(m_soundId, MUSIC_ID);
    GameSound::getInstance()->playEffect("TID_SOUND_SCENE_CHANGE");
    engine::Scene* map = LoadingUI::createScene(SCENE_KIND_MAP, 1, true);
    engine::Director::getInstance().replaceScene(
        engine::TransitionFade::create(FADE_SECONDS, map, engine::Color3B::WHITE));
}
