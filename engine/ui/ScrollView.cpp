/*
 * Moves a container behind a clipped window. Children handed to the view go into m_inner, and
 * scrolling of any kind ends in setInnerContainerPosition, which reports the move. Touches come
 * directly or through interceptTouchEvent and run handlePress, handleMove and handleRelease; the
 * release chooses a bounce, a glide or the end. Timed scrolls, bounces and glides share one timer
 * and the m_motion state, so one runs at a time. In range, positions are zero or negative: with y
 * up, the lowest y shows the top of the content and zero its bottom.
 */
#include "engine/ui/ScrollView.h"

#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "engine/ui/ScrollBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// schedule and unschedule must use the same key, or a stopped motion would go on stepping.
const std::string MOTION_KEY = "ui.scroll.motion";
// Velocity kept per second of a glide, and the speed (points per second) where it stops.
constexpr float GLIDE_KEEP_PER_SECOND = 0.05f;
constexpr float GLIDE_STOP_SPEED = 10;
// Only the moves of the last moment before the release make a flick.
constexpr double FLICK_WINDOW_SECONDS = 0.1;
// Tolerance for rounding, used both for positions at an edge and for elapsed time.
constexpr float EPSILON = 1e-3f;

// Fast first, slow at the end: halfway through the time, 1 - 0.125 = 0.875 of the way is done.
float easeOut(float t)
{
    const float u = 1 - t;
    return 1 - u * u * u;
}

bool near(float a, float b)
{
    return std::fabs(a - b) <= EPSILON;
}

} // namespace

ScrollView* ScrollView::create()
{
    auto* view = new ScrollView();
    view->init();
    view->autorelease();
    return view;
}

bool ScrollView::init()
{
    if (!Layout::init()) {
        return false;
    }
    m_inner = Layout::create();
    // insertChild is used because addChild here passes children on to m_inner. The container and
    // the bar belong to the view itself, the bar with the highest order so that it stays over the
    // content.
    insertChild(m_inner, 0);
    m_scrollBar = ScrollBar::create(this);
    insertChild(m_scrollBar, std::numeric_limits<int>::max());
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

// --- settings ------------------------------------------------------------------------------

void ScrollView::setDirection(Direction direction)
{
    m_direction = direction;
}

void ScrollView::setScrollBarEnabled(bool enabled)
{
    m_scrollBarEnabled = enabled;
    m_scrollBar->setVisible(enabled);
}

// --- children ------------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder)
{
    m_inner->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag)
{
    m_inner->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    m_inner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    // Content lives in the container; anything else is looked for among the view's own children.
    if (child && child->getParent() == m_inner) {
        m_inner->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup)
{
    // Clears the content alone; the container and the scroll bar stay, as the other methods use
    // them without a check.
    m_inner->removeAllChildrenWithCleanup(cleanup);
}

// --- geometry ------------------------------------------------------------------------------

const Size& ScrollView::getInnerContainerSize() const
{
    return m_inner->getContentSize();
}

const Vec2& ScrollView::getInnerContainerPosition() const
{
    return m_inner->getPosition();
}

void ScrollView::setContentSize(const Size& size)
{
    Layout::setContentSize(size);
    if (m_inner) {
        m_scrollBar->setContentSize(size);
        // Applying the container's own size again grows it to a larger view and brings its
        // position back into range.
        setInnerContainerSize(m_inner->getContentSize());
    }
}

void ScrollView::setInnerContainerSize(const Size& size)
{
    const Size& view = getContentSize();
    const Size old = m_inner->getContentSize();
    const Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    m_inner->setContentSize(grown);
    const Vec2 position = m_inner->getPosition();
    // Keeps the top edge in place, since content is read from the top. A container 140 high at y
    // -40 has its top at 100; grown to 200 it moves to -100, and the top is still at 100.
    setInnerContainerPosition(clampToRange(Vec2(position.x, position.y + old.height - grown.height)));
}

void ScrollView::setInnerContainerPosition(const Vec2& position)
{
    // No event without a move. Layout changes report CONTAINER_MOVED too, while SCROLLING comes
    // from scrollTo.
    if (position == m_inner->getPosition()) {
        return;
    }
    m_inner->setPosition(position);
    fireEvent(EventType::CONTAINER_MOVED);
}

Vec2 ScrollView::getMinPosition() const
{
    const Size& view = getContentSize();
    const Size& inner = m_inner->getContentSize();
    // A view 100 high over a container of 300 gives -200. A container that fits gives 0, so that
    // axis has a single position; the result is never positive, as clampToRange needs.
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampToRange(const Vec2& position) const
{
    const Vec2 low = getMinPosition();
    return Vec2(std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f));
}

bool ScrollView::outOfRange(const Vec2& position) const
{
    return clampToRange(position) != position;
}

Vec2 ScrollView::positionForPercent(const Vec2& percent) const
{
    const Vec2 low = getMinPosition();
    const float px = std::clamp(percent.x, 0.0f, 100.0f) / 100;
    const float py = std::clamp(percent.y, 0.0f, 100.0f) / 100;
    // Vertical percents count from the top, where y is lowest: with a low of -200, 25 percent is x
    // -50 but y -150.
    return Vec2(low.x * px, low.y * (1 - py));
}

float ScrollView::getScrolledPercentVertical() const
{
    const float low = getMinPosition().y;
    // The reverse of positionForPercent: y -150 with a low of -200 gives 25. It is not clamped, so
    // a container pulled past an end reads below 0 or above 100. Content that fits reads 0.
    return low == 0 ? 0 : (1 - m_inner->getPositionY() / low) * 100;
}

float ScrollView::getScrolledPercentHorizontal() const
{
    const float low = getMinPosition().x;
    return low == 0 ? 0 : m_inner->getPositionX() / low * 100;
}

// --- jumps and timed scrolls ---------------------------------------------------------------

void ScrollView::jumpToTop()
{
    jumpToPercentVertical(0);
}
void ScrollView::jumpToBottom()
{
    jumpToPercentVertical(100);
}
void ScrollView::jumpToLeft()
{
    jumpToPercentHorizontal(0);
}
void ScrollView::jumpToRight()
{
    jumpToPercentHorizontal(100);
}

void ScrollView::jumpToPercentVertical(float percent)
{
    // A motion left running would move the container away again on its next step.
    stopAutoScroll();
    setInnerContainerPosition(Vec2(m_inner->getPositionX(), positionForPercent(Vec2(0, percent)).y));
}

void ScrollView::jumpToPercentHorizontal(float percent)
{
    stopAutoScroll();
    setInnerContainerPosition(Vec2(positionForPercent(Vec2(percent, 0)).x, m_inner->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent)
{
    stopAutoScroll();
    setInnerContainerPosition(positionForPercent(percent));
}

void ScrollView::scrollToTop(float seconds, bool attenuated)
{
    scrollToPercentVertical(0, seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated)
{
    scrollToPercentVertical(100, seconds, attenuated);
}
void ScrollView::scrollToLeft(float seconds, bool attenuated)
{
    scrollToPercentHorizontal(0, seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated)
{
    scrollToPercentHorizontal(100, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated)
{
    startAutoScroll(Vec2(m_inner->getPositionX(), positionForPercent(Vec2(0, percent)).y), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated)
{
    startAutoScroll(Vec2(positionForPercent(Vec2(percent, 0)).x, m_inner->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated)
{
    startAutoScroll(positionForPercent(percent), seconds, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool attenuated)
{
    stopAutoScroll();
    const Vec2 goal = clampToRange(target);
    // Without a duration this is a jump: no timer runs and no AUTOSCROLL_ENDED follows. It also
    // keeps zero out of the division in step.
    if (seconds <= 0) {
        setInnerContainerPosition(goal);
        return;
    }
    m_motionStart = m_inner->getPosition();
    m_motionTarget = goal;
    m_motionSeconds = seconds;
    m_motionAttenuated = attenuated;
    startMotion(Motion::AUTO);
}

void ScrollView::stopAutoScroll()
{
    // Stops silently; end events are sent by finishMotion.
    if (m_motion != Motion::NONE) {
        m_motion = Motion::NONE;
        unschedule(MOTION_KEY);
    }
}

void ScrollView::startMotion(Motion motion)
{
    m_motion = motion;
    m_motionElapsed = 0;
    // Timers made now first run on the next frame.
    schedule([this](float dt) { step(dt); }, MOTION_KEY);
}

void ScrollView::step(float dt)
{
    // The listeners called below may drop the last reference to the view.
    RefGuard<ScrollView> guard(this);
    m_motionElapsed += dt;
    switch (m_motion) {
    case Motion::NONE:
        return;
    case Motion::AUTO:
    case Motion::BOUNCE: {
        const float t = std::min(1.0f, m_motionElapsed / m_motionSeconds);
        const float k = m_motionAttenuated ? easeOut(t) : t;
        // The last step lands on the target itself, so no rounding error is left in the resting
        // position.
        const bool done = m_motionElapsed >= m_motionSeconds - EPSILON;
        scrollTo(done ? m_motionTarget : m_motionStart + (m_motionTarget - m_motionStart) * k);
        if (done) {
            finishMotion();
        }
        return;
    }
    case Motion::INERTIA: {
        Vec2 next = m_inner->getPosition() + m_velocity * dt;
        // Raising to the power dt makes the slowdown independent of the frame rate: 1000 points
        // per second become 50 after one second, however many steps that took.
        m_velocity = m_velocity * std::pow(GLIDE_KEEP_PER_SECOND, dt);
        const bool past = outOfRange(next);
        // With bounce on, the container may overshoot, and finishMotion then springs it back.
        if (past && !m_bounceEnabled) {
            next = clampToRange(next);
        }
        scrollTo(next);
        if (past || m_velocity.length() < GLIDE_STOP_SPEED) {
            finishMotion();
        }
        return;
    }
    }
}

void ScrollView::finishMotion()
{
    // Remembered because stopping resets it. Stopping comes first so that a motion started below
    // or by a listener is not cancelled.
    const Motion ended = m_motion;
    stopAutoScroll();
    if (ended == Motion::AUTO) {
        onAutoScrollEnded();
        return;
    }
    if (ended == Motion::INERTIA && outOfRange(m_inner->getPosition())) {
        // A zero velocity leaves just the bounce to start; SCROLLING_ENDED waits until that is
        // over.
        onDragReleased(Vec2::ZERO);
        return;
    }
    if (ended == Motion::BOUNCE) {
        // The container is back in range by now, so the side is told from where the bounce began.
        fireBounceEvents(m_motionStart);
    }
    fireEvent(EventType::SCROLLING_ENDED);
}

void ScrollView::onAutoScrollEnded()
{
    fireEvent(EventType::AUTOSCROLL_ENDED);
}

void ScrollView::fireBounceEvents(const Vec2& from)
{
    const Vec2 low = getMinPosition();
    // Below the lowest y the content's top was pulled down into the view. Each axis is checked by
    // itself, so a diagonal bounce reports two sides.
    if (from.y < low.y) {
        fireEvent(EventType::BOUNCE_TOP);
    } else if (from.y > 0) {
        fireEvent(EventType::BOUNCE_BOTTOM);
    }
    if (from.x > 0) {
        fireEvent(EventType::BOUNCE_LEFT);
    } else if (from.x < low.x) {
        fireEvent(EventType::BOUNCE_RIGHT);
    }
}

void ScrollView::scrollTo(const Vec2& position)
{
    const Vec2 before = m_inner->getPosition();
    setInnerContainerPosition(position);
    if (before == position) {
        return;
    }
    fireEvent(EventType::SCROLLING);
    const Vec2 low = getMinPosition();
    // An edge is reported on arrival, not while resting there: moving from -150 to -200 with a low
    // of -200 reports the top once. An axis that cannot scroll stays at its edge and reports
    // nothing.
    const auto reached = [](float was, float now, float edge) { return !near(was, edge) && near(now, edge); };
    if (reached(before.y, position.y, low.y)) {
        fireEvent(EventType::SCROLL_TO_TOP);
    }
    if (reached(before.y, position.y, 0)) {
        fireEvent(EventType::SCROLL_TO_BOTTOM);
    }
    if (reached(before.x, position.x, 0)) {
        fireEvent(EventType::SCROLL_TO_LEFT);
    }
    if (reached(before.x, position.x, low.x)) {
        fireEvent(EventType::SCROLL_TO_RIGHT);
    }
}

void ScrollView::fireEvent(EventType type)
{
    if (m_eventCallback) {
        RefGuard<ScrollView> guard(this);
        // Called through a copy, so a listener may replace itself while it runs.
        EventCallback callback = m_eventCallback;
        callback(this, type);
    }
}

// --- touches -------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch, Event* event)
{
    // A child below already passed this touch up: follow it once only.
    if (touch == m_trackedTouch && m_trackedFrame == Director::getInstance().getTotalFrames()) {
        return false;
    }
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    // A touch on the view itself has no child to compete with, so it drags from the first move.
    handlePress(touch, true);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
    RefGuard<ScrollView> guard(this);
    Widget::onTouchMoved(touch, event);
    handleMove(touch, nullptr);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event)
{
    RefGuard<ScrollView> guard(this);
    Widget::onTouchEnded(touch, event);
    handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    RefGuard<ScrollView> guard(this);
    Widget::onTouchCancelled(touch, event);
    handleRelease(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    if (!isEnabled() || !isTouchEnabled()) {
        return;
    }
    switch (type) {
    case TouchEventType::BEGAN:
        // The press must land inside the window: a child can lie outside it.
        if (isTouchOn(touch->getLocation())) {
            handlePress(touch, false);
        }
        break;
    case TouchEventType::MOVED:
        // The child is passed along so that its touch can be cancelled once this becomes a scroll.
        handleMove(touch, sender);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        handleRelease(touch);
        break;
    }
}

void ScrollView::handlePress(Touch* touch, bool direct)
{
    // Touching moving content halts it where it is.
    stopAutoScroll();
    m_trackedTouch = touch;
    // Together with the touch this lets onTouchBegan recognise a press already taken in this
    // frame.
    m_trackedFrame = Director::getInstance().getTotalFrames();
    m_pressLocation = touch->getLocation();
    m_dragging = direct;
    m_dragUnresisted = m_inner->getPosition();
    m_dragShown = m_dragUnresisted;
    m_samples.clear();
    m_samples.push_back({Clock::getInstance().monotonicSeconds(), convertToNodeSpace(m_pressLocation)});
    if (direct) {
        fireEvent(EventType::SCROLLING_BEGAN);
    }
}

void ScrollView::handleMove(Touch* touch, Widget* sender)
{
    if (touch != m_trackedTouch || m_direction == Direction::NONE) {
        return;
    }
    // Both points are converted to the view's own space, so the content follows the finger when
    // the view is scaled or rotated.
    const Vec2 here = convertToNodeSpace(touch->getLocation());
    Vec2 delta = here - convertToNodeSpace(touch->getPreviousLocation());
    if (!m_dragging) {
        // Up to this distance the touch still belongs to the child, and a small tremble does not
        // spoil a tap.
        if (touch->getLocation().distance(m_pressLocation) <= CHILD_CANCEL_DISTANCE) {
            return;
        }
        m_dragging = true;
        // The content catches up with the finger from where it went down.
        delta = here - convertToNodeSpace(m_pressLocation);
        if (sender) {
            sender->cancelTouchFromParent();
        }
        fireEvent(EventType::SCROLLING_BEGAN);
    }
    const double now = Clock::getInstance().monotonicSeconds();
    m_samples.push_back({now, here});
    // Two samples are always kept, as a velocity needs a pair.
    while (m_samples.size() > 2 && now - m_samples.front().time > FLICK_WINDOW_SECONDS) {
        m_samples.pop_front();
    }
    dragBy(delta);
}

void ScrollView::handleRelease(Touch* touch)
{
    if (touch != m_trackedTouch) {
        return;
    }
    m_trackedTouch = nullptr;
    // A tap on a child that never became a drag ends without scroll events.
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    Vec2 velocity;
    const double now = Clock::getInstance().monotonicSeconds();
    // A finger that rested before lifting leaves an old last sample and so a zero velocity.
    // Otherwise 40 points in 0.08 seconds give 500 points per second.
    if (m_samples.size() >= 2 && now - m_samples.back().time <= FLICK_WINDOW_SECONDS) {
        const Sample& first = m_samples.front();
        const Sample& last = m_samples.back();
        // The lower limit avoids dividing by zero when samples share a time.
        const double span = std::max(last.time - first.time, 1e-3);
        velocity = (last.location - first.location) / static_cast<float>(span);
    }
    m_samples.clear();
    onDragReleased(velocity);
}

void ScrollView::dragBy(const Vec2& delta)
{
    Vec2 step = delta;
    if (m_direction == Direction::VERTICAL) {
        step.x = 0;
    } else if (m_direction == Direction::HORIZONTAL) {
        step.y = 0;
    }
    if (!m_bounceEnabled) {
        scrollTo(clampToRange(m_inner->getPosition() + step));
        return;
    }
    // Moved by someone else since the last step (a pinch zoom): the drag goes on from there.
    if (m_inner->getPosition() != m_dragShown) {
        m_dragUnresisted = m_inner->getPosition();
    }
    // Past an end the container follows at half the finger's speed.
    m_dragUnresisted += step;
    const Vec2 inRange = clampToRange(m_dragUnresisted);
    // m_dragUnresisted sums the full finger movement, and half of its excess is shown: 30 past an
    // end shows 15. Dragging back therefore retraces the same path.
    scrollTo(inRange + (m_dragUnresisted - inRange) * 0.5f);
    m_dragShown = m_inner->getPosition();
}

void ScrollView::onDragReleased(const Vec2& velocity)
{
    const Vec2 position = m_inner->getPosition();
    // Coming back into range takes precedence over any flick.
    if (outOfRange(position)) {
        m_motionStart = position;
        m_motionTarget = clampToRange(position);
        m_motionSeconds = BOUNCE_SECONDS;
        m_motionAttenuated = true;
        startMotion(Motion::BOUNCE);
        return;
    }
    Vec2 glide = velocity;
    if (m_direction == Direction::VERTICAL) {
        glide.x = 0;
    } else if (m_direction == Direction::HORIZONTAL) {
        glide.y = 0;
    }
    // A slower release would reach the stopping speed at once, so it ends here instead.
    if (m_inertiaEnabled && glide.length() >= GLIDE_STOP_SPEED) {
        m_velocity = glide;
        startMotion(Motion::INERTIA);
        return;
    }
    // Nothing is left to move; after a bounce or a glide, finishMotion sends this event.
    fireEvent(EventType::SCROLLING_ENDED);
}

} // namespace engine
