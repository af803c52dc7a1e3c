/*
 * Draws panels and scroll views and samples single pixels to check backgrounds, clipping and the
 * scroll bar, then uses drags to check that a disabled scroll view stays put. A changed property
 * shows up only in a newly drawn frame, so tick() comes between a change and framePixel(). Sampled
 * colours are compared with a tolerance.
 */
#include "ui_fixture.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

#include <cmath>

using namespace uitest;

namespace {

// Compares red, green and blue, each within the tolerance, and leaves alpha out.
bool same(const Color4B& a, const Color4B& b, int tolerance = 3)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

const Color4B BLACK{0, 0, 0, 255};

using PanelTest = UiTest;

TEST_F(PanelTest, SolidBackgroundUsesItsColourAndOpacity)
{
    Layout* panel = Layout::create();
    panel->setContentSize(Size(100, 100));
    panel->setPosition(100, 100);
    scene->addChild(panel);
    panel->setBackGroundColor(Color3B(200, 100, 0));
    tick();
    EXPECT_TRUE(same(framePixel(Vec2(150, 150)), BLACK)); // no background by default
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    tick();
    EXPECT_TRUE(same(framePixel(Vec2(150, 150)), Color4B(200, 100, 0, 255)));
    // 128 of 255 is about half, so (200, 100, 0) over black comes out near (100, 50, 0).
    panel->setBackGroundColorOpacity(128);
    tick();
    EXPECT_TRUE(same(framePixel(Vec2(150, 150)), Color4B(100, 50, 0, 255)));
}

TEST_F(PanelTest, ClippingPanelHidesWhatLiesOutsideIt)
{
    Layout* panel = Layout::create();
    panel->setContentSize(Size(100, 100));
    panel->setPosition(100, 100);
    scene->addChild(panel);
    LayerColor* child = LayerColor::create(Color4B(0, 255, 0, 255), 200, 50);
    panel->addChild(child);
    // The child spans x 100 to 300 and the panel ends at 200. The unclipped pass comes first and
    // proves that the overhang at 250 is drawn at all, so its absence in the second pass is due to
    // clipping.
    for (bool clipping : {false, true}) {
        panel->setClippingEnabled(clipping);
        tick();
        EXPECT_TRUE(same(framePixel(Vec2(150, 120)), Color4B(0, 255, 0, 255)));
        EXPECT_TRUE(same(framePixel(Vec2(250, 120)), clipping ? BLACK : Color4B(0, 255, 0, 255))) << clipping;
    }
}

TEST_F(PanelTest, ScrollBarShowsOnlyWhenOnAndTheContentOverflows)
{
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200, 400));
    view->setPosition(100, 300);
    scene->addChild(view);
    // At the top of a container three times the view: the bar runs along the right edge,
    // a third of the height, from the top.
    const Vec2 barTop(300 - 4, 690), barBottom(300 - 4, 320);
    const auto drawn = [](const Vec2& p) { return !same(framePixel(p), BLACK); };
    tick();
    EXPECT_FALSE(drawn(barTop)); // the container fits the view
    view->setInnerContainerSize(Size(200, 1200));
    tick();
    EXPECT_TRUE(drawn(barTop));
    EXPECT_FALSE(drawn(barBottom));
    // The bar follows the content to the lower third, which swaps the results of the two samples.
    view->jumpToBottom();
    tick();
    EXPECT_FALSE(drawn(barTop));
    EXPECT_TRUE(drawn(barBottom));
    view->setScrollBarEnabled(false);
    tick();
    EXPECT_FALSE(drawn(barBottom));
}

TEST_F(PanelTest, ADisabledScrollViewDoesNotScroll)
{
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200, 400));
    view->setPosition(100, 300);
    view->setInnerContainerSize(Size(200, 1200));
    scene->addChild(view);
    view->setEnabled(false);
    TouchDriver::drag(Vec2(150, 400), Vec2(150, 500), 5);
    // The starting position, unchanged: 400 - 1200 = -800 shows the top of the content.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -800);
    view->setEnabled(true);
    TouchDriver::drag(Vec2(150, 400), Vec2(150, 500), 5);
    // The same drag moves the enabled view, which proves that the first one was aimed at the right
    // place.
    EXPECT_GT(view->getInnerContainerPosition().y, -800);
}

} // namespace
