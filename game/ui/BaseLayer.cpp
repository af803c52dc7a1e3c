/*
 * Gives the game's screens their common button feel, touch locks, exit timing and listener
 * handling. The delays run as actions on the layer itself, so they depend on the layer staying
 * alive and running. Touch flags belong to the screens and are passed by reference; helpers that
 * act later keep the flag's address. namedButtonHandler combines such a flag with doBTEffect, so
 * that a screen gets only the names of released buttons.
 */
#include "game/ui/BaseLayer.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/Random.h"
#include "engine/scene/Event.h"
#include "engine/scene/EventDispatcher.h"
#include "game/resources/GameSound.h"
#include "game/services/Platform.h"

#include <utility>

namespace {

constexpr const char* CLICK_SOUND = "TID_SOUND_CLICK";
const engine::Color3B PRESSED_TINT(127, 198, 191);

} // namespace

void BaseLayer::doBTEffect(engine::Ref* sender, engine::Widget::TouchEventType type, bool tint, BTSoundType sound)
{
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button)
        return;
    // Ends a release animation that is still running, which would otherwise pull against the
    // pressed look set below. It stops the button's other actions too.
    button->stopAllActions();
    switch (type) {
    case engine::Widget::TouchEventType::BEGAN:
        if (sound == BT_SOUND_CLICK)
            GameSound::getInstance()->playEffect(CLICK_SOUND);
        if (tint) {
            button->setScale(BT_PRESSED_SCALE_TINT);
            button->setColor(PRESSED_TINT);
        } else {
            button->setScale(BT_PRESSED_SCALE);
        }
        break;
    case engine::Widget::TouchEventType::ENDED:
    case engine::Widget::TouchEventType::CANCELED:
        // The resting look is taken to be scale 1 and white: a button laid out at scale 0.8 would
        // end at 1 after its first tap. Scale and tint run side by side.
        button->runAction(engine::ScaleTo::create(BT_EFFECT_SECONDS, 1.0f));
        if (tint)
            button->runAction(engine::TintTo::create(BT_EFFECT_SECONDS, engine::Color3B::WHITE));
        break;
    case engine::Widget::TouchEventType::MOVED:
        break;
    }
}

void BaseLayer::doUIExit(engine::ActionTimeline* timeline, engine::FiniteTimeAction* action,
                         const std::string& animationName, float delay)
{
    // Without a timeline there is no animation, but the action still runs after the delay. The
    // delay is not tied to the animation's length, so the caller has to choose one that covers it.
    if (timeline)
        timeline->play(animationName, false);
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), action));
}

void BaseLayer::setTouch(bool& flag, bool value, bool restore, float delay)
{
    flag = value;
    if (restore) {
        // The timer writes through this address, so the flag must live as long as the action; a
        // member of the layer does. It ends true whatever it was before the call. Without restore,
        // delay is unused.
        bool* target = &flag;
        runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                           engine::CallFunc::create([target] { *target = true; })));
    }
}

void BaseLayer::openUrlLocked(bool& flag, const std::string& url, float lockSeconds, float delay)
{
    // Both times count from this call. With a lock of 1 s and a delay of 0.3 s the page opens at
    // 0.3 s and touches return at 1 s.
    setTouch(flag, false, true, lockSeconds);
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([url] { __Platform::openUrl(url); })));
}

void BaseLayer::doNormalBTSound()
{
    GameSound::getInstance()->playEffect(CLICK_SOUND);
}

void BaseLayer::addKeyReleasedListener(engine::EventListenerKeyboard::Callback onReleased)
{
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = std::move(onReleased);
    // Scene-graph priority ties the listener to this layer, so the order among listeners follows
    // what is drawn on top.
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);
}

engine::Widget::TouchCallback BaseLayer::namedButtonHandler(const bool& canTouch, bool tint,
                                                            std::function<void(const std::string& name)> onEnded)
{
    // Captures the flag's address, not its value, so each touch sees the current state; the flag
    // must outlive the handler.
    return [this, flag = &canTouch, tint, onEnded = std::move(onEnded)](engine::Ref* sender,
                                                                        engine::Widget::TouchEventType type) {
        if (!*flag)
            return;
        doBTEffect(sender, type, tint, BT_SOUND_CLICK);
        if (type != engine::Widget::TouchEventType::ENDED)
            return;
        // The cast is unchecked, so the handler may be attached to widgets only.
        onEnded(static_cast<engine::Widget*>(sender)->getName());
    };
}

void BaseLayer::removeTouchListener(engine::EventListenerTouchOneByOne*& listener)
{
    if (!listener)
        return;
    engine::EventDispatcher::getInstance().removeEventListener(listener);
    // The caller's pointer is cleared through the reference, which makes a second call do nothing.
    listener = nullptr;
}

void BaseLayer::addListener(engine::EventListenerTouchOneByOne* listener, std::optional<int> fixedPriority)
{
    engine::EventDispatcher& dispatcher = engine::EventDispatcher::getInstance();
    // Tests whether a priority was given, not its value, so a given 0 also takes this branch.
    if (fixedPriority)
        dispatcher.addEventListenerWithFixedPriority(listener, *fixedPriority);
    else
        dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
}

bool BaseLayer::takeBackKey(engine::EventKeyboard::KeyCode code, engine::Event* event, bool canTouch)
{
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK || !canTouch)
        return false;
    // Keeps listeners further down from acting on the same key press, for instance a screen
    // beneath this one.
    event->stopPropagation();
    doNormalBTSound();
    return true;
}

void BaseLayer::doFlopSound()
{
    // Takes the first decimal digit modulo 4: 0.75 gives 7, then 3, and plays "TID_SOUND_FLIP4".
    // The digits 0 to 9 do not divide evenly by 4, so the first two sounds come up more often
    // (three digits each against two).
    const int k = static_cast<int>(engine::Random::getInstance().randFloat() * 10.0f) % 4;
    GameSound::getInstance()->playEffect("TID_SOUND_FLIP" + std::to_string(k + 1));
}
