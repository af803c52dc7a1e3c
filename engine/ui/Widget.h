#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

// Where a widget's picture comes from: a file through the search paths, or a sprite-frame
// name of the sprite-frame cache.
enum class TextureResType { LOCAL, PLIST };

// A node that takes touches through its own one-by-one listener, registered with the node's
// scene-graph priority. A touch counts as on the widget when it lands inside the content box
// (edges included), while the widget and every ancestor are visible, and inside every
// clipping panel above it.
//
// Events of a claimed touch: BEGAN, then MOVED for each move, then ENDED when it is released
// on the widget (followed by the click callback) or CANCELED when it is released elsewhere,
// cancelled by the system, or taken over by a scroll view above the widget.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // Off by default for plain widgets, texts, pictures and panels; on for buttons, edit
    // boxes and scroll views.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // A disabled widget takes no touch; a button shows its disabled picture.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Bright is the normal look; a button that is not bright shows its disabled picture.
    virtual void setBright(bool bright);
    bool isBright() const { return m_bright; }
    // True while a claimed touch is down on the widget.
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    // On by default: a claimed touch is hidden from the listeners after this one.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallowTouches; }

    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { m_clickCallback = std::move(callback); }

    // worldPoint inside the content box (the shape test alone).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The whole test of a new touch: shape, visibility of the widget and its ancestors, and
    // the clipping panels above it.
    bool isTouchOn(const Vec2& worldPoint) const;

    const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }

    // A scroll view above the widget took the touch over: the widget reports CANCELED now and
    // nothing more of this touch (its moves still reach the scroll view).
    void cancelTouchFromParent();

    void onEnter() override;

protected:
    Widget() = default;

    // What a widget below reports of its claimed touch, passed up to the nearest widget
    // ancestor; scroll views use it to scroll when a drag starts on a child. The default
    // passes it further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void passTouchUp(TouchEventType type, Widget* sender, Touch* touch);

    // The listener's handlers; overrides call the base to keep the events.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Hooks for the look of the states.
    virtual void onPressStateChanged() {}
    void fireTouchEvent(TouchEventType type);

private:
    void registerListener();
    bool ancestorsVisible() const;
    bool insideClippingAncestors(const Vec2& worldPoint) const;

    bool m_touchEnabled = false;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_swallowTouches = true;
    // The claimed touch was taken over by a scroll view above.
    bool m_cancelledByParent = false;
    EventListenerTouchOneByOne* m_touchListener = nullptr;
    TouchCallback m_touchCallback;
    ClickCallback m_clickCallback;
    Vec2 m_touchBeganPosition;
    Vec2 m_touchMovePosition;
    Vec2 m_touchEndPosition;
};

} // namespace engine
