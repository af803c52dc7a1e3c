/*
 * Checks which touches reach a widget and what it reports for them. The fixture builds a chain of
 * scene, plain node, full-size panel and one touchable widget tagged "w", so a test can change any
 * link and see the effect. Gestures go in through the finger steps or TouchDriver, and the
 * expected result is the exact order of lines in the shared log. Tests that send several gestures
 * clear the log between them unless they mean to compare the sum.
 */
#include "ui_fixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace uitest;

namespace {

const Vec2 CENTRE{320, 568};
// The widget is 100 wide around x = 320 and so spans 270 to 370: this point lies exactly on its
// right border, which counts as a hit.
const Vec2 EDGE{370, 568};
const Vec2 OUTSIDE{500, 568};

class WidgetTouchTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        grand = Node::create();
        scene->addChild(grand);
        panel = Layout::create();
        panel->setContentSize(Size(640, 1136));
        grand->addChild(panel);
        widget = makeWidget(panel, CENTRE, "w");
    }

    Widget* makeWidget(Node* parent, const Vec2& at, const std::string& tag)
    {
        Widget* w = Widget::create();
        w->setContentSize(Size(100, 50));
        w->setPosition(at);
        w->setTouchEnabled(true);
        parent->addChild(w);
        record(w, tag);
        return w;
    }

    // The first point presses and the last releases; only those between are moves. A path of two
    // points therefore has no move at all, which lets a case release somewhere the finger was
    // never reported. The path must not be empty.
    void gesture(const std::vector<Vec2>& path)
    {
        down(path.front());
        for (std::size_t i = 1; i + 1 < path.size(); ++i) {
            move(path[i]);
        }
        up(path.back());
    }

    Node* grand = nullptr;
    Layout* panel = nullptr;
    Widget* widget = nullptr;
};

using Log = std::vector<std::string>;
const Log TAPPED{"w BEGAN", "w ENDED", "w click"};

// What matters is where the finger was pressed and where it is released: a widget pressed first
// gets ENDED and a click, or only CANCELED, by the release point alone, while a touch begun
// elsewhere never becomes its own. All cases run on the same widget, so each must leave it
// unhighlighted for the next.
TEST_F(WidgetTouchTest, GesturesReportReleaseOutsideAsCancelled)
{
    struct Case {
        const char* what;
        std::vector<Vec2> path; // down, moves, up
        Log expected;
    };
    const Case cases[] = {
        {"tap", {CENTRE, CENTRE}, TAPPED},
        {"tap on the edge", {EDGE, EDGE}, TAPPED},
        {"dragged off and released", {CENTRE, OUTSIDE, OUTSIDE}, {"w BEGAN", "w MOVED", "w CANCELED"}},
        {"released off without a move", {CENTRE, OUTSIDE}, {"w BEGAN", "w CANCELED"}},
        {"off and back on", {CENTRE, OUTSIDE, CENTRE, CENTRE}, {"w BEGAN", "w MOVED", "w MOVED", "w ENDED", "w click"}},
        {"pressed outside, released on it", {OUTSIDE, CENTRE, CENTRE}, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        gesture(c.path);
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_FALSE(widget->isHighlighted()) << c.what;
    }
}

TEST_F(WidgetTouchTest, HighlightFollowsTheFingerOnAndOff)
{
    down(CENTRE);
    EXPECT_TRUE(widget->isHighlighted());
    move(OUTSIDE);
    EXPECT_FALSE(widget->isHighlighted());
    move(CENTRE);
    EXPECT_TRUE(widget->isHighlighted());
    up(CENTRE);
    EXPECT_FALSE(widget->isHighlighted());
}

TEST_F(WidgetTouchTest, NoHitWhileAnyAncestorIsHiddenOrTheWidgetIsOff)
{
    struct Case {
        const char* what;
        std::function<void(bool)> block; // true blocks, false restores
    };
    const Case cases[] = {
        {"widget hidden", [&](bool b) { widget->setVisible(!b); }},
        {"parent hidden", [&](bool b) { panel->setVisible(!b); }},
        {"grandparent hidden", [&](bool b) { grand->setVisible(!b); }},
        {"disabled", [&](bool b) { widget->setEnabled(!b); }},
        {"touch disabled", [&](bool b) { widget->setTouchEnabled(!b); }},
        {"outside a clipping panel",
         [&](bool b) {
             panel->setClippingEnabled(b);
             panel->setContentSize(b ? Size(320, 1136) : Size(640, 1136));
             // Blocked, the widget spans 280 to 380 and the panel clips at 320, so the tap at 350
             // is on the widget but outside the clip. Restored, it spans 270 to 370 and the same
             // tap hits.
             widget->setPositionX(b ? 330 : 320); // the left 40 points stay inside the clip
         }},
    };
    for (const Case& c : cases) {
        c.block(true);
        log.clear();
        TouchDriver::tap(Vec2(350, 568));
        EXPECT_EQ(log, Log{}) << c.what;
        c.block(false);
        // The log is not cleared before this second tap: it must hold exactly one tap, which also
        // proves that the blocked one left nothing behind.
        TouchDriver::tap(Vec2(350, 568));
        EXPECT_EQ(log, TAPPED) << c.what << " restored";
    }
}

TEST_F(WidgetTouchTest, InsideAClippingPanelTheVisiblePartStillTakesTouches)
{
    panel->setClippingEnabled(true);
    panel->setContentSize(Size(320, 1136));
    widget->setPositionX(330); // spans 280..380, the clip ends at 320
    TouchDriver::tap(Vec2(300, 568));
    EXPECT_EQ(log, TAPPED);
}

TEST_F(WidgetTouchTest, SwallowingHidesTheTouchFromWidgetsBelow)
{
    // Added after "w" at the same place, so it lies above it and is asked first.
    Widget* top = makeWidget(panel, CENTRE, "top");
    TouchDriver::tap(CENTRE);
    EXPECT_EQ(log, (Log{"top BEGAN", "top ENDED", "top click"}));

    log.clear();
    top->setSwallowTouches(false);
    TouchDriver::tap(CENTRE);
    // Both widgets now take the touch, the upper one first. On release each finishes its ENDED and
    // click before the next one gets its turn.
    EXPECT_EQ(log, (Log{"top BEGAN", "w BEGAN", "top ENDED", "top click", "w ENDED", "w click"}));
}

TEST_F(WidgetTouchTest, ReaddedAfterRemovalWithCleanupTakesTouchesAgain)
{
    // Holds a reference of the test's own, so that removal from the panel does not destroy the
    // widget. It is given back only once addChild has made the panel an owner again.
    widget->retain();
    widget->removeFromParentAndCleanup(true);
    TouchDriver::tap(CENTRE);
    EXPECT_EQ(log, Log{});
    panel->addChild(widget);
    widget->release();
    TouchDriver::tap(CENTRE);
    EXPECT_EQ(log, TAPPED);
}

TEST_F(WidgetTouchTest, AWidgetMayRemoveItselfFromItsOwnCallback)
{
    // This replaces the touch listener set by record, while the click listener stays. The click is
    // thus still expected after the widget has left its parent during ENDED.
    widget->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) {
        log.push_back(std::string("w ") + name(type));
        if (type == Widget::TouchEventType::ENDED) {
            static_cast<Node*>(sender)->removeFromParent();
        }
    });
    TouchDriver::tap(CENTRE);
    EXPECT_EQ(log, TAPPED);
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    // The log stays as it was, since nothing is left to hit. From the removal on, the checks use
    // only the panel and the log, not the widget pointer.
    TouchDriver::tap(CENTRE);
    EXPECT_EQ(log, TAPPED);
}

TEST_F(WidgetTouchTest, ButtonsTakeTouchesFromTheStartPlainWidgetsDoNot)
{
    // Touch is never enabled by hand here, so the tap below also proves the button's default in
    // use.
    Button* button = Button::create();
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_FALSE(Widget::create()->isTouchEnabled());
    EXPECT_FALSE(Layout::create()->isTouchEnabled());
    button->setScale9Enabled(true);
    button->setContentSize(Size(100, 50));
    button->setPosition(Vec2(320, 200));
    panel->addChild(button);
    record(button, "b");
    TouchDriver::tap(Vec2(320, 200));
    EXPECT_EQ(log, (Log{"b BEGAN", "b ENDED", "b click"}));
}

} // namespace
