#pragma once

#include "engine/ui/Layout.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace engine {

class ScrollBar;

// A clipping window over an inner container that the player drags. Children added to the
// scroll view go into the inner container (read them back through getInnerContainer()).
//
// The inner container is anchored at its bottom-left corner; it is never smaller than the
// view, and at rest its position lies between (view − inner) and 0 on each axis. Percent
// positions: vertical 0 % shows the top of the container and 100 % its bottom; horizontal
// 0 % its left and 100 % its right edge.
//
// A drag that starts on a child widget scrolls once it has gone CHILD_CANCEL_DISTANCE from
// where it began; the child then gets CANCELED and nothing more of that touch. A drag on
// the view itself scrolls at once. Past the ends the container follows the finger at half
// speed while bounce is on and springs back on release; without bounce it stops at the
// ends. With inertia the container glides on after a flick.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    // CONTAINER_MOVED (9) comes on every change of the inner container's position, whatever
    // moved it. SCROLLING comes for each step of a drag or of a scroll, SCROLL_TO_<edge> when
    // one reaches that edge, BOUNCE_<edge> when a spring-back ends at it. SCROLLING_BEGAN and
    // SCROLLING_ENDED bracket a drag and the glide or spring-back after it; AUTOSCROLL_ENDED
    // ends a timed scrollTo.
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // Design points a drag that began on a child travels before it scrolls.
    static constexpr float CHILD_CANCEL_DISTANCE = 8;
    // Seconds of a spring-back into range.
    static constexpr float BOUNCE_SECONDS = 0.3f;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return m_direction; }
    void setBounceEnabled(bool enabled) { m_bounceEnabled = enabled; }
    bool isBounceEnabled() const { return m_bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { m_inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return m_inertiaEnabled; }
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return m_scrollBarEnabled; }

    Layout* getInnerContainer() const { return m_inner; }
    // Grown to the view's size where smaller. The top edge stays where it was on screen, then
    // the position is brought into range.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Set as given (even out of range); CONTAINER_MOVED when it changes.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // x horizontal, y vertical.
    void jumpToPercentBothDirection(const Vec2& percent);

    // Timed scrolls from the current position: linear, or easing out when attenuated. The
    // first step comes on the next frame; a time of 0 or less jumps. A touch on the view
    // stops them.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated);
    // Stops a timed scroll, a glide or a spring-back where it is.
    void stopAutoScroll();
    bool isAutoScrolling() const { return m_motion != Motion::NONE; }

    // The current position as percentages (0 on an axis with no range).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    void addEventListener(EventCallback callback) { m_eventCallback = std::move(callback); }

    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    // Children of the inner container (and the view's own).
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setContentSize(const Size& size) override;

protected:
    ScrollView() = default;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    // After a drag: glide, spring back or end. velocity in points per second (node space).
    // Page views turn pages here instead.
    virtual void onDragReleased(const Vec2& velocity);
    // A timed move to target (brought into range); onAutoScrollEnded when it arrives.
    void startAutoScroll(const Vec2& target, float seconds, bool attenuated);
    Vec2 getMinPosition() const;
    Vec2 clampToRange(const Vec2& position) const;
    void fireEvent(EventType type);
    // Called when a timed scroll (not a glide or spring-back) reaches its target.
    virtual void onAutoScrollEnded();

private:
    enum class Motion { NONE, AUTO, INERTIA, BOUNCE };
    struct Sample {
        double time;
        Vec2 location; // node space
    };

    void handlePress(Touch* touch, bool direct);
    void handleMove(Touch* touch, Widget* sender);
    void handleRelease(Touch* touch);
    // Moves by a drag step: restricted to the direction, halved (bounce) or stopped (no
    // bounce) past the ends.
    void dragBy(const Vec2& delta);
    // A scroll step: position, SCROLLING, and SCROLL_TO_<edge> on reaching an edge.
    void scrollTo(const Vec2& position);
    void startMotion(Motion motion);
    void step(float dt);
    void finishMotion();
    bool outOfRange(const Vec2& position) const;
    void fireBounceEvents(const Vec2& from);
    Vec2 positionForPercent(const Vec2& percent) const;

    Layout* m_inner = nullptr;
    ScrollBar* m_scrollBar = nullptr;
    Direction m_direction = Direction::VERTICAL;
    bool m_bounceEnabled = false;
    bool m_inertiaEnabled = true;
    bool m_scrollBarEnabled = true;
    EventCallback m_eventCallback;

    // The touch being followed, claimed by the view or by a child below it.
    Touch* m_trackedTouch = nullptr;
    uint64_t m_trackedFrame = 0;
    bool m_dragging = false;
    Vec2 m_pressLocation; // world
    // Where the container would be without the half-speed pull past the ends.
    Vec2 m_dragUnresisted;
    // Where the last drag step put the container.
    Vec2 m_dragShown;
    std::deque<Sample> m_samples;

    Motion m_motion = Motion::NONE;
    Vec2 m_motionStart;
    Vec2 m_motionTarget;
    float m_motionSeconds = 0;
    float m_motionElapsed = 0;
    bool m_motionAttenuated = false;
    Vec2 m_velocity;
};

} // namespace engine
