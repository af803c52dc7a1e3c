#pragma once

#include "engine/scene/EventKeyboard.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "engine/scene/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/ui/BaseUI.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Event;
class FiniteTimeAction;
class ActionTimeline;
class Touch;
} // namespace engine

// The sound of a button press: 0 plays the click, any other value plays none.
enum BTSoundType { BT_SOUND_CLICK = 0, BT_SOUND_NONE = 1 };

// A screen's handlers of its one-by-one touches: began claims a touch by returning true; the
// others hear of a claimed touch's moves, end and cancel. Any but began may be left out.
template <class Screen>
struct TouchHandlers {
    using Began = bool (Screen::*)(engine::Touch*, engine::Event*);
    using Other = void (Screen::*)(engine::Touch*, engine::Event*);
    Began began = nullptr;
    Other moved = nullptr;
    Other ended = nullptr;
    Other cancelled = nullptr;
};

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

    // The touch handler of a screen's named buttons: nothing while canTouch is false; otherwise
    // the press feel (tinted or not, with the click) and, when a press ends on a button, onEnded
    // with its name. canTouch is read at every touch.
    engine::Widget::TouchCallback namedButtonHandler(const bool& canTouch, bool tint,
                                                     std::function<void(const std::string& name)> onEnded);
    // A one-by-one touch listener, swallowing or not, whose touches go to screen's handlers:
    // ordered with the scene graph by this screen's place in it, or at fixedPriority when one
    // is given (a fixed listener stays until removeTouchListener).
    template <class Screen>
    engine::EventListenerTouchOneByOne* addTouchListener(Screen* screen, const TouchHandlers<Screen>& handlers,
                                                         bool swallow, std::optional<int> fixedPriority = std::nullopt)
    {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [screen, began = handlers.began](engine::Touch* touch, engine::Event* event) {
            return (screen->*began)(touch, event);
        };
        listener->onTouchMoved = forward(screen, handlers.moved);
        listener->onTouchEnded = forward(screen, handlers.ended);
        listener->onTouchCancelled = forward(screen, handlers.cancelled);
        addListener(listener, fixedPriority);
        return listener;
    }
    // Takes a listener added by addTouchListener off the dispatcher and clears it; nothing when
    // it is already null.
    static void removeTouchListener(engine::EventListenerTouchOneByOne*& listener);

protected:
    BaseLayer() = default;

private:
    template <class Screen>
    static std::function<void(engine::Touch*, engine::Event*)> forward(Screen* screen,
                                                                       typename TouchHandlers<Screen>::Other handler)
    {
        if (!handler)
            return nullptr;
        return [screen, handler](engine::Touch* touch, engine::Event* event) { (screen->*handler)(touch, event); };
    }
    void addListener(engine::EventListenerTouchOneByOne* listener, std::optional<int> fixedPriority);
};
