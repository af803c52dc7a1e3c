// Taps on the map's buttons, and the operations through which the screens opened over the map
// lock it, fade it and give it back.
#include "game/map/SelectLayer.h"

#include "engine/action/Actions.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/EventListenerTouchAllAtOnce.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/data/DynamicData.h"
#include "game/data/StageMgr.h"
#include "game/map/ForksChoiceUI.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/StoryUI.h"
#include "game/screens/StageContinueUI.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr const char* LINK_BUTTON = "StageBT_vnk1";
constexpr const char* TAP_PARTICLE = "particle_stage.plist";
constexpr float OPEN_FADE_SECONDS = 0.5f;
// One fade of the map at a time: a new one takes over from where the last one got to.
constexpr int FADE_TAG = 7301;

// The tap's sparkle, in the middle of the button.
void sparkle(engine::Button* button)
{
    if (!button)
        return;
    engine::ParticleSystem* particle = engine::ParticleSystem::create(TAP_PARTICLE);
    if (!particle)
        return;
    particle->setName(TAP_PARTICLE);
    particle->setAutoRemoveOnFinish(true);
    // Grouped particles move with their node, so the sparkle stays on the button while the map
    // moves.
    particle->setPositionType(engine::ParticleSystem::PositionType::GROUPED);
    particle->setPosition(engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    button->addChild(particle, UIHelper::POPUP_Z);
}

} // namespace

// Touch reaches the map by three ways, and they have to be switched together: the flag stops taps
// in the button handlers, the scroll view stops dragging, and the pinch listener is separate from
// both. The flag is set even while the other two do not exist yet.
void SelectLayer::setIsCanTouch(bool on)
{
    m_isCanTouch = on;
    if (m_selectScroll)
        m_selectScroll->setEnabled(on);
    if (m_pinchListener)
        m_pinchListener->setEnabled(on);
}

// Fading out locks the map at once, while fading in unlocks it only at the end.
void SelectLayer::fadeAction(float seconds, bool out)
{
    if (!m_selectScroll)
        return;
    // Stopping the old fade also drops its closing callback, so a fade-in that is cut short by a
    // fade-out cannot unlock the map under an open screen.
    m_selectScroll->stopActionByTag(FADE_TAG);
    engine::Action* fade = nullptr;
    if (out) {
        fade = engine::FadeOut::create(seconds);
        setIsCanTouch(false);
    } else {
        // A reveal that began meanwhile (a fork's branch) keeps the map locked until it ends.
        fade = engine::Sequence::create(engine::FadeIn::create(seconds), engine::CallFunc::create([this] {
                                            // The order matters: addGuideUI is not even tried
                                            // during a reveal, and if it puts up a guide the map
                                            // stays locked here.
                                            if (!m_isRevealing && !addGuideUI())
                                                setIsCanTouch(true);
                                        }));
    }
    fade->setTag(FADE_TAG);
    m_selectScroll->runAction(fade);
}

// Clears the map away before another screen opens. The lock is set here as well because fadeAction
// returns before locking when there is no scroll view.
void SelectLayer::addOtherUIsAction()
{
    UIHelper::doPromotionUIOut(this);
    setIsCanTouch(false);
    fadeAction(OPEN_FADE_SECONDS, true);
    m_selectBTsUI->doAction("StroyOut", false);
}

// Sends a finished tap to the screen for its button, whose tag is the stage's sid.
void SelectLayer::onStageBT(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (type != engine::Widget::TouchEventType::ENDED || !m_isCanTouch)
        return;
    auto* button = static_cast<engine::Button*>(sender);
    const int sid = button->getTag();
    // Locked before anything opens, so a second tap during the opening delay finds m_isCanTouch
    // false and cannot open another screen.
    setIsCanTouch(false);
    if (button->getName() == LINK_BUTTON) {
        doNormalBTSound();
        UIHelper::gotoVornakel1();
        // No screen opens over the map in this branch, so touch has to be given back right here.
        setIsCanTouch(true);
    } else if (StageMgr::getInstance()->isStageBT(sid)) {
        addStoryUI(sid);
    } else {
        addStageContinueUI(sid);
    }
}

void SelectLayer::onForksBT(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (type != engine::Widget::TouchEventType::ENDED || !m_isCanTouch)
        return;
    setIsCanTouch(false);
    addForksChoiceUI(static_cast<engine::Node*>(sender)->getTag());
}

// Opens the story screen after a delay that lets the map start fading and the sparkle show.
void SelectLayer::addStoryUI(int sid)
{
    doNormalBTSound();
    addOtherUIsAction();
    sparkle(getBT(sid, false));
    // scrollToLastBT reads this sid to find the button to scroll to when the map next opens.
    DynamicData::getInstance()->setLastStageSid(sid);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(OPEN_SCREEN_DELAY), engine::CallFunc::create([this, sid] {
                                     if (StoryUI* story = StoryUI::create(this, StageMgr::getInstance()->getCFG(sid)))
                                         addChild(story, UIHelper::POPUP_Z);
                                 })));
}

// Works like addStoryUI but sparkles on the fork button and leaves the last stage sid as it is.
void SelectLayer::addForksChoiceUI(int sid)
{
    doNormalBTSound();
    addOtherUIsAction();
    sparkle(getBT(sid, true));
    runAction(engine::Sequence::create(
        engine::DelayTime::create(OPEN_SCREEN_DELAY), engine::CallFunc::create([this, sid] {
            if (ForksChoiceUI* choice = ForksChoiceUI::create(this, StageMgr::getInstance()->getCFG(sid)))
                addChild(choice, UIHelper::POPUP_Z);
        })));
}

// The sid goes unused: the same screen opens for every button that is not a stage's own.
void SelectLayer::addStageContinueUI(int /*sid*/)
{
    doNormalBTSound();
    addOtherUIsAction();
    runAction(engine::Sequence::create(engine::DelayTime::create(OPEN_SCREEN_DELAY), engine::CallFunc::create([this] {
                                           if (auto* continued = initialised(new StageContinueUI(), this))
                                               addChild(continued, UIHelper::POPUP_Z);
                                       })));
}
