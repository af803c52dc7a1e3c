/*
 * Drives a page view with simulated fingers and frames, then checks where a list view puts its
 * items. The page tests read the inner container's x and a count of events: a turn sets the index
 * at once, while the container arrives and the event comes some frames later, so most checks on
 * them follow settle(). The list tests need no touches and compare bounding boxes after items,
 * gravity or direction change.
 */
#include "ui_fixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"

using namespace uitest;

namespace {

// Three 200x400 pages in a window at (100, 300).
class PageViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        view = PageView::create();
        view->setContentSize(Size(200, 400));
        view->setPosition(100, 300);
        for (int i = 0; i < 3; ++i) {
            view->addPage(Layout::create());
        }
        view->addEventListener([this](Ref*, PageView::EventType) { ++turns; });
        scene->addChild(view);
    }

    // 0 on page 0, -200 on page 1 and -400 on page 2, as the container moves left under a fixed
    // window.
    float x() const { return view->getInnerContainerPosition().x; }
    // One frame more than a turn lasts, because a turn starts moving from the frame after it is
    // asked for.
    void settle() { advance(PageView::TURN_SECONDS + AppHarness::TICK); }

    PageView* view = nullptr;
    int turns = 0;
};

TEST_F(PageViewTest, PagesLieSideBySideInTheViewsSize)
{
    ASSERT_EQ(view->getPageCount(), 3u);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view->getPage(i)->getContentSize(), Size(200, 400));
        EXPECT_EQ(view->getPage(i)->getPosition(), Vec2(200.0f * i, 0));
    }
    EXPECT_EQ(view->getInnerContainerSize(), Size(600, 400));
    EXPECT_EQ(view->getPage(3), nullptr);
}

TEST_F(PageViewTest, ADragTurnsAPageOnlyPastAQuarterOfTheWidth)
{
    struct Case {
        const char* what;
        int from;
        float dx; // finger travel, slow enough not to count as a flick
        int to;
    };
    // A quarter of 200 is 50 points, so 40 falls short and 60 passes. Over 20 steps even the
    // 120-point drags move just 6 points a frame.
    const Case cases[] = {
        {"short drag settles back", 0, -40, 0}, {"to the next", 0, -60, 1},
        {"to the previous", 1, 60, 0},          {"nothing before the first", 0, 120, 0},
        {"nothing after the last", 2, -120, 2},
    };
    for (const Case& c : cases) {
        view->setCurrentPageIndex(c.from);
        // Cleared for each case, so that a turn in an earlier one isn't counted again.
        turns = 0;
        TouchDriver::drag(Vec2(200, 500), Vec2(200 + c.dx, 500), 20);
        // The index is already final when the finger lifts. The container still has to travel,
        // which settle() gives it time for.
        EXPECT_EQ(view->getCurrentPageIndex(), c.to) << c.what;
        settle();
        EXPECT_FLOAT_EQ(x(), -200.0f * c.to) << c.what;
        EXPECT_EQ(turns, c.to != c.from ? 1 : 0) << c.what;
    }
}

TEST_F(PageViewTest, AFlickTurnsAPageWhateverTheDistance)
{
    // 30 is under the 50 points a slow drag needs, so speed alone turns the page.
    TouchDriver::drag(Vec2(200, 500), Vec2(170, 500), 1); // 30 points in one frame
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

TEST_F(PageViewTest, ScrollToPageTurnsInTimeAndSetCurrentJumps)
{
    view->scrollToPage(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(x(), 0); // moves from the next frame on
    EXPECT_EQ(turns, 0);
    settle();
    EXPECT_FLOAT_EQ(x(), -400);
    EXPECT_EQ(turns, 1);

    view->setCurrentPageIndex(7); // clamped
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    view->setCurrentPageIndex(0);
    EXPECT_FLOAT_EQ(x(), 0);
    view->scrollToPage(0); // already there
    settle();
    // Still 1: neither the jump to page 0 nor the scroll to the page already shown counts as a
    // turn.
    EXPECT_EQ(turns, 1);
}

TEST_F(PageViewTest, RemovingPagesKeepsTheIndexOnAPage)
{
    view->setCurrentPageIndex(2);
    // The current page is the last one, so the index falls back from 2 to 1 and the container
    // follows to -200. With no pages left the index is -1.
    view->removePageAtIndex(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(x(), -200);
    view->removeAllPages();
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    EXPECT_EQ(view->getPageCount(), 0u);
}

TEST_F(PageViewTest, AButtonOnAPageTakesTapsAndLosesDrags)
{
    Button* button = Button::create();
    button->setScale9Enabled(true);
    button->setContentSize(Size(80, 80));
    // With page 1 in the window at (100, 300), this is (200, 500) on screen, where the touches
    // below land.
    button->setPosition(100, 200); // middle of page 1
    view->getPage(1)->addChild(button);
    record(button, "b");
    view->setCurrentPageIndex(1);
    TouchDriver::tap(Vec2(200, 500));
    EXPECT_EQ(log, (std::vector<std::string>{"b BEGAN", "b ENDED", "b click"}));
    log.clear();
    // 4 points a frame: the first two moves stay within the threshold.
    TouchDriver::drag(Vec2(200, 500), Vec2(120, 500), 20);
    // The third move brings the finger to 12 points, and the button gets CANCELED in place of
    // ENDED and a click. The whole 80 points pass the quarter mark, so the page turns as well.
    EXPECT_EQ(log, (std::vector<std::string>{"b BEGAN", "b MOVED", "b MOVED", "b CANCELED"}));
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
}

Widget* item(float w, float h)
{
    Widget* widget = Widget::create();
    widget->setContentSize(Size(w, h));
    return widget;
}

TEST(ListViewLayout, ItemsLineUpFromTheStartWithMarginAndGravity)
{
    test::AppHarness harness;
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 300));
    list->setItemsMargin(10);
    Widget* a = item(100, 50);
    Widget* b = item(60, 80);
    Widget* c = item(200, 30);
    for (Widget* w : {a, b, c}) {
        list->pushBackCustomItem(w);
    }
    struct Case {
        ListView::Gravity gravity;
        float ax, bx; // left edges of a and b
    };
    const Case cases[] = {
        {ListView::Gravity::LEFT, 0, 0},
        {ListView::Gravity::RIGHT, 100, 140},
        {ListView::Gravity::CENTER_HORIZONTAL, 50, 70},
    };
    // Items stack down from the top at 300: a starts at 300 - 50 = 250, b at 250 - 10 - 80 = 160
    // and c at 160 - 10 - 30 = 120. Gravity moves them sideways only: b, 60 wide, goes to 140 on
    // the right and 70 in the middle, while c fills the width and stays at 0.
    for (const Case& k : cases) {
        list->setGravity(k.gravity);
        EXPECT_EQ(a->getBoundingBox(), Rect(k.ax, 250, 100, 50)) << int(k.gravity);
        EXPECT_EQ(b->getBoundingBox(), Rect(k.bx, 160, 60, 80)) << int(k.gravity);
        EXPECT_EQ(c->getBoundingBox(), Rect(0, 120, 200, 30)) << int(k.gravity);
    }
    // The items take 180 points with their margins, less than the list, so the container keeps the
    // list's size.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));

    // Now the items run to the right: b starts at 100 + 10 = 110, c at 110 + 60 + 10 = 180, and
    // the container grows to 180 + 200 = 380.
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setGravity(ListView::Gravity::BOTTOM);
    EXPECT_EQ(a->getBoundingBox(), Rect(0, 0, 100, 50));
    EXPECT_EQ(b->getBoundingBox(), Rect(110, 0, 60, 80));
    EXPECT_EQ(c->getBoundingBox(), Rect(180, 0, 200, 30));
    EXPECT_EQ(list->getInnerContainerSize(), Size(380, 300));
    AutoreleasePool::getInstance().drain();
}

TEST(ListViewLayout, ALongListGrowsItsContainerShowsItsTopAndRemovesItems)
{
    test::AppHarness harness;
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 300));
    for (int i = 0; i < 10; ++i) {
        list->pushBackCustomItem(item(100, 50));
    }
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 500));
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0);
    EXPECT_FLOAT_EQ(list->getItem(0)->getBoundingBox().getMaxY(), 500);

    Widget* second = list->getItem(1);
    // The container grows to 600, and the item followed here now lies below 100 + 50 points of
    // others.
    list->insertCustomItem(item(100, 100), 0);
    EXPECT_EQ(list->getIndex(second), 2);
    EXPECT_FLOAT_EQ(second->getBoundingBox().getMaxY(), 600 - 150);
    list->removeItem(0);
    list->removeLastItem();
    EXPECT_EQ(list->getItems().size(), 9u);
    // 600 less the 100 of the inserted item and the 50 of the last one.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 450));
    // A widget that was never put in the list.
    EXPECT_EQ(list->getIndex(item(1, 1)), -1);
    list->removeAllItems();
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
    AutoreleasePool::getInstance().drain();
}

} // namespace
