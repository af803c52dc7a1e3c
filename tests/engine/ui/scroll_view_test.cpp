/*
 * Moves a scroll view by jumps, timed scrolls and simulated fingers, and checks the container's
 * position and the events that come with it. The fixture counts events by type, while the tests on
 * touch order read the log filled through record(). Positions are those of the container's
 * bottom-left corner in the window, so y runs from -800 with the top in view to 0 with the bottom
 * in view. Tests that loop over settings jump to a known place first, and those that count events
 * clear the counts after the jump.
 */
#include "ui_fixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <cmath>
#include <map>

using namespace uitest;

namespace {

using Log = std::vector<std::string>;
using Ev = ScrollView::EventType;

// A 200x400 window at (100, 300) over a 200x1200 container, shown from the top.
class ScrollViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        view = ScrollView::create();
        view->setContentSize(Size(200, 400));
        view->setPosition(100, 300);
        view->setInnerContainerSize(Size(200, 1200));
        // With inertia off, a drag leaves the content where the finger left it, so positions can
        // be checked exactly. The inertia test switches it on itself.
        view->setInertiaScrollEnabled(false);
        view->addEventListener([this](Ref*, Ev type) { ++events[type]; });
        scene->addChild(view);
    }

    float y() const { return view->getInnerContainerPosition().y; }
    // The subscript adds a zero for a type not seen yet, which is why this method isn't const.
    int count(Ev type) { return events[type]; }

    ScrollView* view = nullptr;
    std::map<Ev, int> events;
};

TEST_F(ScrollViewTest, PercentZeroIsTopAndHundredIsBottom)
{
    // The container starts with its top in view.
    EXPECT_FLOAT_EQ(y(), -800);
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0);

    view->setDirection(ScrollView::Direction::BOTH);
    view->setInnerContainerSize(Size(600, 1200));
    struct Case {
        Vec2 percent; // horizontal, vertical
        Vec2 position;
    };
    // The container can travel 600 - 200 = 400 across and 1200 - 400 = 800 down. 25 percent down
    // is -800 + 200 = -600, and 50 percent across is -200. Percentages outside 0 to 100 are held
    // at the nearer end, so {-10, 150} lands at {0, 0}.
    const Case cases[] = {
        {{0, 0}, {0, -800}},  {{50, 25}, {-200, -600}},   {{100, 100}, {-400, 0}},
        {{-10, 150}, {0, 0}}, {{150, -10}, {-400, -800}},
    };
    for (const Case& c : cases) {
        view->jumpToPercentBothDirection(c.percent);
        EXPECT_EQ(view->getInnerContainerPosition(), c.position) << c.percent.x << "," << c.percent.y;
    }
    view->jumpToPercentVertical(25);
    view->jumpToPercentHorizontal(75);
    // Each jump changes its own axis only: the vertical 25 survives the horizontal jump after it.
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 25);
    EXPECT_FLOAT_EQ(view->getScrolledPercentHorizontal(), 75);

    // What the percentages mean on screen: the container's top row, then its bottom row,
    // lies inside the window.
    Node* top = Node::create();
    top->setPosition(10, 1195);
    Node* bottom = Node::create();
    bottom->setPosition(10, 5);
    view->addChild(top);
    view->addChild(bottom);
    const auto shown = [](Node* n) {
        // Seen from the top, the upper node is at 1195 - 800 + 300 = 695, just inside the window,
        // and the lower one at 5 - 800 + 300 = -495.
        const float wy = n->getParent()->convertToWorldSpace(n->getPosition()).y;
        return wy >= 300 && wy <= 700;
    };
    view->jumpToTop();
    EXPECT_TRUE(shown(top));
    EXPECT_FALSE(shown(bottom));
    view->jumpToBottom();
    EXPECT_FALSE(shown(top));
    EXPECT_TRUE(shown(bottom));
}

TEST_F(ScrollViewTest, InnerContainerNeverSmallerThanTheViewAndKeepsItsTop)
{
    view->setInnerContainerSize(Size(50, 100));
    // Both sides are raised to the view's own size, which leaves no room to scroll and puts the
    // container at the origin.
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 400));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    view->setInnerContainerSize(Size(200, 1000));
    // 400 - 1000 = -600 is where a container 1000 high has its top level with the window's.
    EXPECT_FLOAT_EQ(y(), -600); // the top edge stayed at the window's top
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0);
}

TEST_F(ScrollViewTest, DragPastTheThresholdCancelsAChildButton)
{
    Button* button = Button::create();
    button->setScale9Enabled(true);
    button->setContentSize(Size(100, 60));
    button->setPosition(100, 1000); // on screen at (200, 500)
    view->addChild(button);
    record(button, "b");
    const Vec2 on(200, 500);

    struct Case {
        const char* what;
        float rise; // finger travel, upwards
        int steps;
        Log expected;
        float scrolled;
    };
    // Jitter is two moves of 3 points, which the button gets as moves and still ends as a click.
    // The drag goes 10 points a step, and its first step already cancels the button.
    const Case cases[] = {
        {"jitter under the threshold", 6, 2, {"b BEGAN", "b MOVED", "b MOVED", "b ENDED", "b click"}, 0},
        {"drag", 60, 6, {"b BEGAN", "b CANCELED"}, 60},
    };
    for (const Case& c : cases) {
        view->jumpToTop();
        log.clear();
        TouchDriver::drag(on, on + Vec2(0, c.rise), c.steps);
        EXPECT_EQ(log, c.expected) << c.what;
        // The content follows the finger from where it went down.
        EXPECT_FLOAT_EQ(y(), -800 + c.scrolled) << c.what;
        EXPECT_FALSE(button->isHighlighted()) << c.what;
    }
}

TEST_F(ScrollViewTest, ContainerMovedComesOnEveryMove)
{
    // 100 points in 5 steps: each step brings one CONTAINER_MOVED and one SCROLLING, and the whole
    // drag a single begin and end.
    TouchDriver::drag(Vec2(150, 400), Vec2(150, 500), 5);
    EXPECT_FLOAT_EQ(y(), -700);
    EXPECT_EQ(count(Ev::CONTAINER_MOVED), 5);
    EXPECT_EQ(count(Ev::SCROLLING), 5);
    EXPECT_EQ(count(Ev::SCROLLING_BEGAN), 1);
    EXPECT_EQ(count(Ev::SCROLLING_ENDED), 1);

    view->jumpToBottom();
    EXPECT_EQ(count(Ev::CONTAINER_MOVED), 6);
    view->jumpToBottom(); // no change, no event
    EXPECT_EQ(count(Ev::CONTAINER_MOVED), 6);
    EXPECT_EQ(count(Ev::SCROLL_TO_BOTTOM), 0); // jumps are not scrolls
}

TEST_F(ScrollViewTest, TimedScrollStepsFromTheNextFrameAndEndsOnTime)
{
    view->scrollToBottom(1.0f, false);
    EXPECT_TRUE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(y(), -800);
    advance(0.5);
    EXPECT_NEAR(y(), -400, 1);
    const int movesSoFar = count(Ev::CONTAINER_MOVED);
    // One move a frame, 30 in half a second. A step on the frame of the call itself would make it
    // 31.
    EXPECT_EQ(movesSoFar, 30);
    advance(0.5);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_EQ(count(Ev::CONTAINER_MOVED), 60);
    EXPECT_EQ(count(Ev::AUTOSCROLL_ENDED), 1);
    EXPECT_EQ(count(Ev::SCROLL_TO_BOTTOM), 1);
    EXPECT_FALSE(view->isAutoScrolling());

    // Attenuated: ahead of the linear pace half-way, there on time.
    view->scrollToTop(1.0f, true);
    advance(0.5);
    // An even pace would be at -400 half-way. The attenuated scroll has to be at least 100 points
    // further on.
    EXPECT_LT(y(), -400 - 100);
    advance(0.5);
    EXPECT_FLOAT_EQ(y(), -800);
    EXPECT_EQ(count(Ev::SCROLL_TO_TOP), 1);
}

TEST_F(ScrollViewTest, ATouchStopsATimedScrollAndAReleaseOutsideIsCancelled)
{
    record(view, "sv");
    view->scrollToBottom(10, false);
    advance(1);
    down(Vec2(150, 500));
    EXPECT_FALSE(view->isAutoScrolling());
    // One second into a ten-second scroll, so without the stop the next frame would move the
    // container.
    const float held = y();
    tick();
    EXPECT_FLOAT_EQ(y(), held);
    // The window spans 100 to 300 across, so 500 is outside it and the release counts as
    // cancelled.
    up(Vec2(500, 500));
    EXPECT_EQ(log, (Log{"sv BEGAN", "sv CANCELED"}));
}

TEST_F(ScrollViewTest, PastTheEndsBounceSpringsBackAndNoBounceStops)
{
    // Finger down 100 points from the top: the container would go 100 past its end.
    for (bool bounce : {true, false}) {
        view->jumpToTop();
        events.clear();
        view->setBounceEnabled(bounce);
        TouchDriver::drag(Vec2(150, 600), Vec2(150, 500), 5);
        // With bounce on, half of the 100 points past the end is followed, giving -850. Without it
        // the container stays at its end.
        EXPECT_FLOAT_EQ(y(), bounce ? -850 : -800) << bounce;
        // With bounce, the scroll isn't over when the finger lifts: the ended event waits until
        // the container has sprung back.
        EXPECT_EQ(count(Ev::SCROLLING_ENDED), bounce ? 0 : 1);
        advance(ScrollView::BOUNCE_SECONDS + AppHarness::TICK);
        EXPECT_FLOAT_EQ(y(), -800) << bounce;
        EXPECT_EQ(count(Ev::BOUNCE_TOP), bounce ? 1 : 0);
        EXPECT_EQ(count(Ev::SCROLLING_ENDED), 1);
    }
}

// Code that moves the container during a drag (a pinch zoom does) is kept: the next step of
// the finger goes on from there, with bounce on and off.
TEST_F(ScrollViewTest, ADragGoesOnFromWhereCodeMovedTheContainer)
{
    for (bool bounce : {true, false}) {
        view->setBounceEnabled(bounce);
        view->jumpToPercentVertical(50);
        // Events are queued by hand, because the container has to be moved while the finger is
        // still down.
        InputQueue::getInstance().touchBegan(0, Vec2(150, 500));
        TouchDriver::tick();
        InputQueue::getInstance().touchMoved(0, Vec2(150, 510));
        TouchDriver::tick();
        EXPECT_FLOAT_EQ(y(), -390) << bounce;
        view->setInnerContainerPosition(Vec2(0, -200));
        InputQueue::getInstance().touchMoved(0, Vec2(150, 530));
        TouchDriver::tick();
        // -200 plus the 20 points since the last move. Counting all 30 points from where the drag
        // began would give -400 + 30 = -370 and undo the move made by code.
        EXPECT_FLOAT_EQ(y(), -180) << bounce;
        InputQueue::getInstance().touchEnded(0, Vec2(150, 530));
        advance(1);
    }
}

TEST_F(ScrollViewTest, InertiaGlidesAfterAFlickOnlyWhenOn)
{
    for (bool inertia : {false, true}) {
        view->jumpToTop();
        events.clear();
        view->setInertiaScrollEnabled(inertia);
        TouchDriver::drag(Vec2(150, 400), Vec2(150, 500), 2);
        EXPECT_FLOAT_EQ(y(), -700);
        advance(2);
        if (inertia) {
            // The glide has to add more than 50 points to the drag's own 100, but may not run past
            // the end at 0.
            EXPECT_GT(y(), -700 + 50);
            EXPECT_LE(y(), 0);
        } else {
            EXPECT_FLOAT_EQ(y(), -700);
        }
        // One end event either way, whether the scroll stops at the release or after a glide.
        EXPECT_EQ(count(Ev::SCROLLING_ENDED), 1) << inertia;
        EXPECT_FALSE(view->isAutoScrolling());
    }
}

TEST_F(ScrollViewTest, OnlyTheDirectionsAxisScrolls)
{
    view->setInnerContainerSize(Size(600, 1200));
    struct Case {
        ScrollView::Direction direction;
        Vec2 moved;
    };
    const Case cases[] = {
        {ScrollView::Direction::VERTICAL, {0, 50}},
        {ScrollView::Direction::HORIZONTAL, {-50, 0}},
        {ScrollView::Direction::BOTH, {-50, 50}},
        {ScrollView::Direction::NONE, {0, 0}},
    };
    for (const Case& c : cases) {
        view->setDirection(c.direction);
        view->jumpToPercentBothDirection(Vec2(0, 0));
        // The start is read back, so that each case checks the distance moved and not the place.
        const Vec2 before = view->getInnerContainerPosition();
        // The finger goes 50 left and 50 up at once, and the part along an axis the direction
        // leaves out has to be dropped.
        TouchDriver::drag(Vec2(250, 400), Vec2(200, 450), 5);
        EXPECT_EQ(view->getInnerContainerPosition() - before, c.moved) << int(c.direction);
    }
}

} // namespace
