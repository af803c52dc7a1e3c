#pragma once

#include "engine/scene/EventKeyboard.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/ui/BaseUI.h"

#include <string>

namespace engine {
class Event;
class FiniteTimeAction;
class ActionTimeline;
}

// The sound of a button press: 0 plays the click, any other value plays none.
enum BTSoundType { BT_SOUND_CLICK = 0, BT_SOUND_NONE = 1 };

// The base of every screen: a layer with the shared button feel, exit animation, timed touch
// lock and sounds. No data and no virtual operations of its own.
class BaseLayer : public BaseUI, public engine::Layer {
public:
    static constexpr float BT_EFFECT_SECONDS = 0.2f;
    static constexpr float BT_PRESSED_SCALE_TINT = 0.97f;
    static constexpr float BT_PRESSED_SCALE = 0.9f;

    // The press feel of a button (sender): every event first stops the button's actions; a
    // press plays the click (sound 0) and shrinks it, tinted or not; a release or cancel
    // brings it back over 0.2 s; a move does nothing more.
    void doBTEffect(engine::Ref* sender, engine::Widget::TouchEventType type, bool tint, BTSoundType sound);
    // Plays animationName of timeline once and runs action on this screen after delay seconds.
    void doUIExit(engine::ActionTimeline* timeline, engine::FiniteTimeAction* action, const std::string& animationName,
                  float delay);
    // flag = value now; with restore, flag = true after delay seconds (while this screen lives).
    void setTouch(bool& flag, bool value, bool restore, float delay);
    // Locks flag for lockSeconds and opens url after delay seconds; the lock keeps a second
    // press from opening it twice.
    void openUrlLocked(bool& flag, const std::string& url, float lockSeconds, float delay);
    void doNormalBTSound();
    // Key releases go to onReleased while this screen is in the running scene.
    void addKeyReleasedListener(engine::EventListenerKeyboard::Callback onReleased);
    // True for the back key while canTouch: the key is then kept from the screens below and
    // clicks. False, and the key left alone, for any other key or while locked.
    bool takeBackKey(engine::EventKeyboard::KeyCode code, engine::Event* event, bool canTouch);
    // One of the four card-flip sounds, 1 and 2 three times in ten, 3 and 4 twice in ten.
    void doFlopSound();

protected:
    BaseLayer() = default;
};
