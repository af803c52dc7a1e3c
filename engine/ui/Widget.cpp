/*
 * Turns the touches of a one-by-one listener into press state and callbacks. onTouchBegan decides
 * whether the widget claims a touch; the later handlers run only for a claimed one. Each handler
 * passes the touch to the nearest widget ancestor before firing its own callback. An ancestor can
 * take the touch over with cancelTouchFromParent, whose flag m_cancelledByParent silences the
 * widget until the touch ends.
 */
#include "engine/ui/Widget.h"

#include "engine/render/ChildClipping.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerTouchOneByOne.h"
#include "engine/scene/Touch.h"

namespace engine {

Widget* Widget::create()
{
    auto* widget = new Widget();
    widget->init();
    widget->autorelease();
    return widget;
}

bool Widget::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_touchListener = EventListenerTouchOneByOne::create();
    // The widget keeps its own reference, released in the destructor, so the listener outlives any
    // removal from the dispatcher and can be registered again.
    m_touchListener->retain();
    m_touchListener->setSwallowTouches(m_swallowTouches);
    m_touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    m_touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    m_touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    m_touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    return true;
}

// The listener's lambdas hold a bare this, so it must leave the dispatcher before the widget is
// gone.
Widget::~Widget()
{
    if (m_touchListener) {
        EventDispatcher::getInstance().removeEventListener(m_touchListener);
        m_touchListener->release();
    }
}

// Reached from both setTouchEnabled and onEnter, hence the isRegistered check against adding the
// listener twice.
void Widget::registerListener()
{
    if (m_touchListener && m_touchEnabled && !m_touchListener->isRegistered()) {
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(m_touchListener, this);
    }
}

void Widget::setTouchEnabled(bool enabled)
{
    if (enabled == m_touchEnabled) {
        return;
    }
    m_touchEnabled = enabled;
    if (enabled) {
        registerListener();
    } else if (m_touchListener) {
        EventDispatcher::getInstance().removeEventListener(m_touchListener);
        m_highlighted = false;
    }
}

void Widget::onEnter()
{
    // A cleanup (removal with cleanup, then a new parent) dropped the registration.
    registerListener();
    Node::onEnter();
}

// m_highlighted is cleared directly rather than through setHighlighted, so onPressStateChanged
// runs once, after both flags have their new values.
void Widget::setEnabled(bool enabled)
{
    m_enabled = enabled;
    markDrawChanged();
    if (!enabled) {
        m_highlighted = false;
    }
    onPressStateChanged();
}

void Widget::setBright(bool bright)
{
    m_bright = bright;
    markDrawChanged();
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted) {
        return;
    }
    m_highlighted = highlighted;
    markDrawChanged();
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow)
{
    m_swallowTouches = swallow;
    if (m_touchListener) {
        m_touchListener->setSwallowTouches(swallow);
    }
}

// Testing in node space lets the plain content rectangle serve however the widget is moved, scaled
// or rotated.
bool Widget::hitTest(const Vec2& worldPoint) const
{
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(local);
}

bool Widget::ancestorsVisible() const
{
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// Starts at the parent, as a widget's own clipping affects only its children. A button scrolled
// out of its view's window still passes hitTest but is refused here.
bool Widget::insideClippingAncestors(const Vec2& worldPoint) const
{
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* clipping = dynamic_cast<const ChildClipping*>(node);
        if (clipping && clipping->isClippingEnabled() &&
            !Rect(Vec2::ZERO, node->getContentSize()).containsPoint(node->convertToNodeSpace(worldPoint))) {
            return false;
        }
    }
    return true;
}

bool Widget::isTouchOn(const Vec2& worldPoint) const
{
    return ancestorsVisible() && hitTest(worldPoint) && insideClippingAncestors(worldPoint);
}

void Widget::fireTouchEvent(TouchEventType type)
{
    // The callback may drop the last reference to this widget; the guard keeps it alive for the
    // click callback that follows.
    RefGuard<Widget> guard(this);
    if (m_touchCallback) {
        // A copy: the callback may replace itself.
        TouchCallback callback = m_touchCallback;
        callback(this, type);
    }
    if (type == TouchEventType::ENDED && m_clickCallback) {
        ClickCallback callback = m_clickCallback;
        callback(this);
    }
}

// Hands over to the nearest widget ancestor only, skipping plain nodes. The default
// interceptTouchEvent passes the touch on from there, so an override that does not do so ends the
// chain.
void Widget::passTouchUp(TouchEventType type, Widget* sender, Touch* touch)
{
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            widget->interceptTouchEvent(type, sender, touch);
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    passTouchUp(type, sender, touch);
}

void Widget::cancelTouchFromParent()
{
    if (m_cancelledByParent) {
        return;
    }
    // Set before the callback runs, so a nested call returns early and CANCELED fires once per
    // touch.
    m_cancelledByParent = true;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

bool Widget::onTouchBegan(Touch* touch, Event*)
{
    m_touchBeganPosition = touch->getLocation();
    m_touchMovePosition = m_touchBeganPosition;
    if (!m_enabled || !m_touchEnabled || !isTouchOn(m_touchBeganPosition)) {
        // Returning false leaves the touch unclaimed.
        return false;
    }
    RefGuard<Widget> guard(this);
    m_cancelledByParent = false;
    setHighlighted(true);
    passTouchUp(TouchEventType::BEGAN, this, touch);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*)
{
    RefGuard<Widget> guard(this);
    m_touchMovePosition = touch->getLocation();
    // The scroll view above hears first, so the move that starts a drag cancels this widget
    // instead of reaching it as a move.
    passTouchUp(TouchEventType::MOVED, this, touch);
    if (m_cancelledByParent) {
        return;
    }
    // Sliding off the widget drops the highlight but keeps the touch; sliding back on restores it.
    setHighlighted(m_enabled && isTouchOn(m_touchMovePosition));
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*)
{
    RefGuard<Widget> guard(this);
    m_touchEndPosition = touch->getLocation();
    passTouchUp(TouchEventType::ENDED, this, touch);
    // CANCELED was already sent when the parent took over, so the end of the touch only resets the
    // flag.
    if (m_cancelledByParent) {
        m_cancelledByParent = false;
        return;
    }
    setHighlighted(false);
    // A release off the widget, or after it was disabled, reports CANCELED, and the click callback
    // stays silent.
    const bool on = m_enabled && isTouchOn(m_touchEndPosition);
    fireTouchEvent(on ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*)
{
    RefGuard<Widget> guard(this);
    m_touchEndPosition = touch->getLocation();
    // The ancestor hears of the cancel even when it took the touch over itself, so it can drop its
    // own tracking.
    passTouchUp(TouchEventType::CANCELED, this, touch);
    if (m_cancelledByParent) {
        m_cancelledByParent = false;
        return;
    }
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

} // namespace engine
