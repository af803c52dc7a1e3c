/*
 * Taps the guide overlay and checks which touches count, which are merely swallowed, and where the
 * hole's touch area lies. A test shows an overlay, lets its opening delay pass, taps, then
 * compares three things: the posts counted by m_posts, the touches that got through to m_catcher
 * beneath, and whether the overlay still has a parent. Where a tap may close the overlay, the test
 * retains it first, because the scene's reference goes with the removal and the pointer is still
 * read afterwards.
 */
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/ui/UIHelper.h"
#include "tests/game/guide/guide_ui_fixture.h"

namespace {

using namespace guidetest;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float GUIDE_TEXT_FADE_SECONDS = 0.3f;

// Inside the mask's box but outside its disc: a corner of the hole's box.
const engine::Vec2 BOX_CORNER = HOLE + engine::Vec2(-45, 45);
const engine::Vec2 OUTSIDE{100, 100};

class GuideUITouchTest : public GuideUITest {
protected:
    // Destroyed before the base fixture's members, so the observer is unregistered while the app
    // harness still exists.
    GuidePosts m_posts;
};

TEST_F(GuideUITouchTest, TouchesOfTheFirst03SecondsAreSwallowedAndPostNothing)
{
    GuideUI* guide = show("Hello", false, true);
    guide->retain();
    // Stops one tick short of 0.3 s, so the tap below begins right at the edge of the delay and
    // still must not count; the one after it does.
    m_app.advance(GUIDE_READY_DELAY - TICK);
    tap(HOLE); // down on the frame that makes it ready
    EXPECT_EQ(m_posts.count, 0);
    EXPECT_EQ(guide->getParent(), m_scene);
    EXPECT_EQ(m_catcher->touches, 0);

    tap(HOLE);
    EXPECT_EQ(m_posts.count, 1);
    EXPECT_EQ(guide->getParent(), nullptr);
    guide->release();
}

TEST_F(GuideUITouchTest, SwitchesDecideWhichTouchesCountAndWhetherTheOverlayCloses)
{
    struct Case {
        const char* name;
        bool inHoleOnly;
        bool closeOnTouch;
        engine::Vec2 at;
        bool counts;
    };
    // With inHoleOnly the touch area is the mask's box, not its disc: the box corner, about 64
    // from the centre, counts although it is drawn dimmed, while 51 to the side is past the half
    // side of 50 and does not.
    const Case cases[] = {
        {"anywhere, outside", false, false, OUTSIDE, true},
        {"anywhere, closing", false, true, OUTSIDE, true},
        {"hole only, outside", true, false, OUTSIDE, false},
        {"hole only, closing, outside", true, true, OUTSIDE, false},
        {"hole only, centre", true, false, HOLE, true},
        {"hole only, closing, centre", true, true, HOLE, true},
        {"hole only, box corner", true, false, BOX_CORNER, true},
        {"hole only, just past the box", true, false, HOLE + engine::Vec2(51, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One counter serves all the cases, so it starts again for each; the catcher's is never
        // reset and has to stay 0 throughout.
        m_posts.count = 0;
        GuideUI* guide = show("Hello", c.inHoleOnly, c.closeOnTouch);
        guide->retain();
        waitReady();
        tap(c.at);
        EXPECT_EQ(m_posts.count, c.counts ? 1 : 0);
        const bool closes = c.counts && c.closeOnTouch;
        EXPECT_EQ(guide->getParent(), closes ? nullptr : m_scene);
        EXPECT_EQ(m_catcher->touches, 0);
        // Takes away an overlay the tap left open, which would otherwise lie over the scene in the
        // next case. It must come before release(), which may free an overlay that has already
        // closed.
        guide->removeFromParent();
        guide->release();
    }
}

TEST_F(GuideUITouchTest, ClosingTouchRemovesTheOverlayBeforeItPosts)
{
    GuideUI* guide = show("Hello", true, true);
    guide->retain();
    bool removedAtPost = false;
    // Runs inside the post itself, so it sees the overlay as any observer of the notification
    // would: already out of the scene.
    m_posts.onPost = [&] { removedAtPost = guide->getParent() == nullptr && !guide->isRunning(); };
    waitReady();
    tap(HOLE);
    ASSERT_EQ(m_posts.count, 1);
    EXPECT_TRUE(removedAtPost);
    EXPECT_EQ(m_posts.objects[0], nullptr);

    // Gone: the next touch reaches what lies beneath.
    tap(HOLE);
    EXPECT_EQ(m_posts.count, 1);
    // Exactly 1 also shows that the closing tap did not leak through; otherwise this would be 2.
    EXPECT_EQ(m_catcher->touches, 1);
    guide->release();
}

TEST_F(GuideUITouchTest, WithoutClosingEveryCountedTouchPostsOnce)
{
    GuideUI* guide = show("Hello", false, false);
    waitReady();
    for (int i = 0; i < 3; ++i)
        tap(OUTSIDE);
    EXPECT_EQ(m_posts.count, 3);
    EXPECT_EQ(guide->getParent(), m_scene);
    EXPECT_EQ(m_catcher->touches, 0);
}

TEST_F(GuideUITouchTest, SwitchesMayChangeWhileTheOverlayIsShown)
{
    GuideUI* guide = show("Hello", false, false);
    guide->retain();
    waitReady();
    tap(OUTSIDE);
    ASSERT_EQ(m_posts.count, 1);

    // Set directly on a shown overlay: the switches are looked at for each touch, not fixed when
    // the overlay is created.
    guide->m_isInHoleOnly = true;
    guide->m_isCloseOnTouch = true;
    tap(OUTSIDE);
    EXPECT_EQ(m_posts.count, 1);
    EXPECT_EQ(guide->getParent(), m_scene);
    tap(HOLE);
    EXPECT_EQ(m_posts.count, 2);
    EXPECT_EQ(guide->getParent(), nullptr);
    guide->release();
}

TEST_F(GuideUITouchTest, MaskPostMovesTheHoleTheLightAndTheTouchAreaOntoTheTarget)
{
    // The target sits in a moved and scaled parent, so its place needs converting.
    engine::Node* panel = engine::Node::create();
    panel->setPosition(40, 60);
    panel->setScale(2);
    m_scene->addChild(panel);
    engine::Button* target = engine::Button::create();
    target->setPosition(engine::Vec2(80, 120));
    panel->addChild(target);
    // The panel's offset plus its scale times the target's position: 40 + 2 * 80 = 200 and 60 + 2
    // * 120 = 300.
    const engine::Vec2 targetWorld{200, 300};

    GuideUI* guide = show("Hello", true, false);
    guide->setMaskPost(target);
    for (const char* name : {"Light", "Mask", "LightNode"})
        EXPECT_EQ(UIHelper::getChild(guide, name)->getPosition(), targetWorld) << name;
    EXPECT_EQ(guide->getStencil()->getPosition(), targetWorld);

    waitReady();
    tap(HOLE);
    EXPECT_EQ(m_posts.count, 0);
    // Off the centre by 40 each way: about 57 away, so outside the disc but inside the box that
    // moved with it.
    tap(targetWorld + engine::Vec2(40, -40));
    EXPECT_EQ(m_posts.count, 1);
}

TEST_F(GuideUITouchTest, StencilPositionIsGivenInTheLightsParentSpace)
{
    // The layout sits in a moved group, so the light's parent space is not the overlay's.
    m_res.write("guide_nested.csb", R"({"node": {"children": [
        {"kind": "Node", "name": "Group", "position": [100, 50], "children": [
            {"kind": "File", "file": "guide_test.csb"}]}]}})");
    GuideUI* guide = show("Hello", true, false, "guide_nested.csb");
    guide->setStencilPostion(engine::Vec2(20, 30));
    EXPECT_EQ(UIHelper::getChild(guide, "Light")->getPosition(), engine::Vec2(20, 30));
    EXPECT_EQ(UIHelper::getChild(guide, "Mask")->getPosition(), engine::Vec2(20, 30));
    // The stencil is placed in the overlay's own space, so the group's offset is added: (100 + 20,
    // 50 + 30).
    EXPECT_EQ(guide->getStencil()->getPosition(), engine::Vec2(120, 80));

    waitReady();
    tap(engine::Vec2(120, 80));
    EXPECT_EQ(m_posts.count, 1);
}

TEST_F(GuideUITouchTest, TouchesDuringATextChangeAreSwallowed)
{
    GuideUI* guide = show("Hello", false, false);
    waitReady();
    guide->chgTextMgr("Next");
    // A change takes two fades, 0.6 s together; this stops two ticks before the end.
    m_app.advance(2 * GUIDE_TEXT_FADE_SECONDS - 2 * TICK);
    tap(OUTSIDE); // down on the frame that ends the change
    EXPECT_EQ(m_posts.count, 0);
    EXPECT_EQ(m_catcher->touches, 0);
    tap(OUTSIDE);
    EXPECT_EQ(m_posts.count, 1);
}

} // namespace
