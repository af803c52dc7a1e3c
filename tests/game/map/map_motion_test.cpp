#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/EventListenerTouchAllAtOnce.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/Touch.h"
#include "tests/game/map/MapWorld.h"
#include "tests/game/stage/ResFiles.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::Vec2;
using maptest::MapWorld;

constexpr float H = 1136;
constexpr float W = 640;

class MapMotionTest : public MapWorld {
protected:
    // Ticks until `seconds` after the map opened.
    void until(double seconds)
    {
        // Rounded rather than cut: 1.5 - 1/60 s is frame 89, and a product of 88.999… would
        // otherwise lose a frame.
        const int target = static_cast<int>(std::lround(seconds * 60));
        // The time is absolute: until(2.5) after until(1.5) runs 60 frames, and an earlier time
        // runs none. Frames stepped directly with tick or advance are not counted here.
        for (; m_frames < target; ++m_frames)
            tick();
    }
    SelectLayer* open(bool withTitle = false)
    {
        m_frames = 0;
        return openMap(withTitle);
    }
    // Collected afresh on each call, because the timers exist only while a line is being drawn; do
    // not keep the pointers across frames.
    static std::vector<engine::ProgressTimer*> lineTimers()
    {
        std::vector<engine::Node*> all;
        UIHelper::getChildren(map()->getSelectScroll(), all);
        std::vector<engine::ProgressTimer*> timers;
        for (engine::Node* node : all)
            if (auto* timer = dynamic_cast<engine::ProgressTimer*>(node))
                timers.push_back(timer);
        return timers;
    }
    static engine::Node* inner() { return map()->getSelectScroll()->getInnerContainer(); }
    // Where a button stands on the screen.
    static Vec2 onScreen(engine::Button* b) { return b->getParent()->convertToWorldSpace(b->getPosition()); }

    int m_frames = 0;
};

TEST_F(MapMotionTest, TheScrollableHeightFollowsTheHighestOpenStage)
{
    open();
    // With only the first stages open the height is the lower bound, 1.3 × 1136 = 1476.8.
    EXPECT_FLOAT_EQ(map()->getInnerSize().height, 1.3f * H) << "nothing open above the first screen";
    for (int sid = 1; sid <= 30; ++sid)
        unlock({sid});
    open();
    // Taking away the container's own offset turns the screen height of the button into its height
    // on the map, whatever the scroll position.
    const float top = onScreen(button(23)).y - inner()->getPositionY();
    // The highest open stage gets 0.4 of a screen, 454.4, above it, but the height never exceeds
    // the layout's own.
    EXPECT_FLOAT_EQ(map()->getInnerSize().height, std::min(map()->getFullInnerSize().height, top + 0.4f * H));
    EXPECT_LE(map()->getInnerSize().height, map()->getFullInnerSize().height);
    EXPECT_FLOAT_EQ(map()->getInnerSize().width, map()->getFullInnerSize().width);
}

// From a stage: the map fades in over 1.5 s while it scrolls to the current stage, and only
// then is it touchable. From the title: the scroll takes 0.6 s after the 1 s arrival.
TEST_F(MapMotionTest, TheOpeningScrollBringsTheCurrentStageUpAndThenGivesTouch)
{
    playedUpTo(9);
    unlock({10, 11, 12});
    open();
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 0);
    until(1.5 - 1.0 / 60);
    EXPECT_FALSE(map()->isCanTouch());
    EXPECT_LT(map()->getSelectScroll()->getOpacity(), 255);
    until(1.5 + 1.0 / 60);
    EXPECT_TRUE(map()->isCanTouch());
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 255);
    EXPECT_TRUE(map()->getPinchListener()->isEnabled());
    EXPECT_NEAR(onScreen(button(9)).y, 0.3f * H, 1.0f) << "the current stage 0.7 of the screen from the top";
    // Centred as far as the map's sideways range allows.
    const float range = map()->getSelectScroll()->getInnerContainerSize().width - W;
    const float standing = inner()->convertToNodeSpace(onScreen(button(9))).x;
    EXPECT_NEAR(onScreen(button(9)).x, standing + std::clamp(W / 2 - standing, -range, 0.0f), 1.0f);
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "In");
    EXPECT_NE(map()->m_selectBTsUI->getTimeline(), nullptr);
}

// The reveal of a stage a first win unlocked: the line from 1.5 s to 3.5 s, then the button
// turns in with an unlock sound, its title slides out, and at 4.6 s it is the current stage.
TEST_F(MapMotionTest, TheRevealTimeline)
{
    playedUpTo(6);
    firstWin(6);
    const float tick = 1.0f / 60;
    open();
    engine::Button* revealed = button(7);
    engine::Sprite* line = map()->getLine(7, false);
    engine::Text* title = map()->getBTText(revealed, 7);
    // Taken before the reveal as the target of the title's slide; the last check compares the
    // title with it.
    const float titleX = SelectLayer::getBTTextOffsetX(title);
    soundsPlayed();

    until(1.5 - tick);
    EXPECT_TRUE(lineTimers().empty());
    EXPECT_TRUE(save()->isNewUnlock());
    until(1.5 + tick);
    ASSERT_EQ(lineTimers().size(), 1u);
    EXPECT_EQ(lineTimers().front()->getMidpoint(), Vec2(0, 1));
    EXPECT_EQ(lineTimers().front()->getScaleY(), line->getScaleY());
    EXPECT_FALSE(line->isVisible());
    EXPECT_FALSE(save()->isNewUnlock()) << "cleared when the reveal starts";
    // One second into the two-second line, so half of it is drawn; a frame is about 0.83 %, which
    // the tolerance of 2 allows for.
    until(2.5);
    EXPECT_NEAR(lineTimers().front()->getPercentage(), 50, 2);

    until(3.5 - tick);
    EXPECT_FALSE(revealed->isVisible());
    EXPECT_EQ(countSound(soundsPlayed(), "unlock1.wav") + countSound(soundsPlayed(), "unlock2.wav"), 0);
    until(3.5 + tick);
    // The timer only stands in for the line while it grows; at 3.5 s it is gone and the line's own
    // sprite is visible again.
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(lineTimers().empty());
    EXPECT_TRUE(revealed->isVisible());
    EXPECT_GT(revealed->getRotation(), 80);
    EXPECT_FALSE(UIHelper::getChild(revealed, "BTSprite")->isVisible());
    // Read once and kept, since a second call would no longer hold these sounds. Either of the two
    // unlock sounds may play, so their counts are added and must make one.
    const std::vector<std::string> sounds = soundsPlayed();
    EXPECT_EQ(countSound(sounds, "unlock1.wav") + countSound(sounds, "unlock2.wav"), 1);
    until(3.8 + tick);
    EXPECT_FLOAT_EQ(revealed->getRotation(), 0);

    // 4.6 s is the end of the turn at 3.8 s plus 0.8 s for the title. Touch and the effect must
    // both wait for it.
    until(4.6 - tick);
    EXPECT_FALSE(map()->isCanTouch());
    EXPECT_EQ(effect(), nullptr);
    until(4.6 + tick);
    EXPECT_TRUE(map()->isCanTouch());
    ASSERT_NE(effect(), nullptr);
    EXPECT_EQ(effect()->getPosition(), revealed->getPosition());
    EXPECT_EQ(save()->getLastStageSid(), 7);
    EXPECT_FALSE(save()->isNewUnlock());
    EXPECT_NEAR(title->getPositionX(), titleX, 0.5f);
}

// A fork won for the first time reveals its fork line and fork button, which has no title: the
// end comes 0.3 s after the turn, and the fork is the current stage.
TEST_F(MapMotionTest, AForkRevealsItsForkButtonAndEndsSoonerWithoutATitle)
{
    playedUpTo(15);
    firstWin(15);
    const float tick = 1.0f / 60;
    open();
    engine::Button* fork = button(15, true);
    until(3.5 + tick);
    EXPECT_TRUE(fork->isVisible());
    EXPECT_TRUE(map()->getLine(15, true)->isVisible());
    EXPECT_FALSE(button(16)->isVisible()) << "not a stage button";
    // 3.5 s + 0.3 s for the turn; the 0.8 s of a title's slide is left out.
    until(3.8 - tick);
    EXPECT_FALSE(map()->isCanTouch());
    until(3.8 + tick);
    EXPECT_TRUE(map()->isCanTouch());
    EXPECT_EQ(save()->getLastStageSid(), 15);
    // The last stage is the fork itself, with no branch recorded as chosen yet.
    EXPECT_EQ(save()->getLastForksChoiceSid(), 0);
    EXPECT_EQ(effect()->getParent(), fork->getParent());
}

// A locked branch picked at the fork: unlocked, hidden and revealed at once where the map is.
TEST_F(MapMotionTest, ABranchUnlockRevealsItWhereTheMapIs)
{
    playedUpTo(15);
    complete({15});
    unlock({26});
    // Makes the other branch, 26, the current one, so picking 16 really has to change the path and
    // the last stage.
    save()->setLastStageSid(26);
    open();
    until(2);
    // An arbitrary place away from the stage, so the later comparison would notice any scroll
    // towards button 16.
    map()->getSelectScroll()->jumpToPercentBothDirection(Vec2(30, 40));
    const Vec2 before = map()->getSelectScroll()->getInnerContainerPosition();
    map()->doForksUnclokNext(15, 16);
    EXPECT_FALSE(map()->isCanTouch());
    EXPECT_TRUE(save()->isStageUnlock(16));
    EXPECT_FALSE(save()->isNewUnlock()) << "cleared as the reveal starts";
    EXPECT_FALSE(button(16)->isVisible());
    EXPECT_EQ(map()->getSelectScroll()->getInnerContainerPosition(), before);
    EXPECT_EQ(map()->getLine(16, false)->getOpacity(), SelectLayer::ON_PATH_OPACITY);
    EXPECT_EQ(map()->getBTText(button(16), 16)->getOpacity(), SelectLayer::ON_PATH_OPACITY);
    const std::vector<int>& path = map()->getHightStages();
    EXPECT_NE(std::find(path.begin(), path.end(), 16), path.end());
    // Opened for 2 s, then 2 s of line, 0.3 s of turn and 0.8 s of title, with 0.1 s to spare: 5.2
    // s after opening.
    until(2 + 2 + 0.3 + 0.8 + 0.1);
    EXPECT_TRUE(button(16)->isVisible());
    EXPECT_EQ(save()->getLastStageSid(), 16);
    EXPECT_TRUE(map()->isCanTouch());
}

// Two fingers moved in one event: zoom between the limits, never narrower than the screen, and
// the container stays inside it; fingers that start at one point are no ratio at all.
TEST_F(MapMotionTest, PinchZoomKeepsItsLimitsAndTheMapOnTheScreen)
{
    playedUpTo(12);
    open();
    until(2);
    ASSERT_TRUE(map()->isCanTouch());
    engine::InputQueue& input = engine::InputQueue::getInstance();
    const Vec2 centre(320, 600);
    input.touchBegan(1, centre - Vec2(50, 0));
    input.touchBegan(2, centre + Vec2(50, 0));
    tick();
    const struct {
        float span;
        float zoom;
    } steps[] = {{120, 1.2f}, {240, 1.5f}, {180, 1.125f}, {60, 1.125f} /* 0.375 would be narrower than the screen */};
    for (const auto& step : steps) {
        input.touchesMoved({{1, centre - Vec2(step.span / 2, 0)}, {2, centre + Vec2(step.span / 2, 0)}});
        tick();
        const float zoom = inner()->getScale();
        EXPECT_NEAR(zoom, step.zoom, 1e-4) << step.span;
        const Vec2 at = map()->getSelectScroll()->getInnerContainerPosition();
        EXPECT_LE(at.x, 0.01f);
        EXPECT_LE(at.y, 0.01f);
        EXPECT_GE(at.x, W - map()->getInnerSize().width * zoom - 0.01f) << step.span;
        EXPECT_GE(at.y, H - map()->getInnerSize().height * zoom - 0.01f) << step.span;
    }
    input.touchCancelled(1, centre);
    input.touchCancelled(2, centre);
    tick();

    input.touchBegan(3, centre);
    input.touchBegan(4, centre);
    tick();
    input.touchesMoved({{3, centre - Vec2(30, 0)}, {4, centre + Vec2(30, 0)}});
    tick();
    EXPECT_FLOAT_EQ(inner()->getScale(), 1.125f);
    EXPECT_TRUE(std::isfinite(map()->getSelectScroll()->getInnerContainerPosition().x));
    input.touchCancelled(3, centre);
    input.touchCancelled(4, centre);
    tick();
}

// The point of the map between the fingers stays under them, unless the edges hold it.
TEST_F(MapMotionTest, ZoomHoldsThePointBetweenTheFingers)
{
    playedUpTo(12);
    open();
    until(2);
    // Away from the edges, so that the limits of the container do not shift the point being held.
    map()->getSelectScroll()->jumpToPercentBothDirection(Vec2(50, 60));
    engine::Touch a(1, Vec2(250, 600)), b(2, Vec2(390, 640));
    const Vec2 middle(320, 620);
    // The map point under the midpoint of (250, 600) and (390, 640), taken before the zoom;
    // converted back afterwards it must still be at (320, 620).
    const Vec2 under = inner()->convertToNodeSpace(middle);
    map()->setScorllScale({&a, &b}, 1.3f);
    EXPECT_FLOAT_EQ(inner()->getScale(), 1.3f);
    EXPECT_NEAR(inner()->convertToWorldSpace(under).x, middle.x, 0.5f);
    EXPECT_NEAR(inner()->convertToWorldSpace(under).y, middle.y, 0.5f);
}

// The two background layers move as fractions of the whole map.
TEST_F(MapMotionTest, TheBackgroundsFollowTheMapAtTheirOwnSpeeds)
{
    for (int sid = 1; sid <= 30; ++sid)
        unlock({sid});
    save()->setLastStageSid(30);
    open();
    until(2);
    const engine::Size full = map()->getFullInnerSize();
    for (const Vec2 percent : {Vec2(0, 0), Vec2(50, 50), Vec2(100, 100)}) {
        map()->getSelectScroll()->jumpToPercentBothDirection(percent);
        const Vec2 p = map()->getSelectScroll()->getInnerContainerPosition();
        const float kx = full.width == W ? 0 : p.x / (full.width - W); // no sideways range: no share
        const float ky = p.y / (full.height - H);
        EXPECT_NEAR(map()->getBgNode()->getPositionY(), ky * (map()->getBgSize().height - H), 0.5f);
        const engine::Size panel = map()->getRootPanel()->getContentSize();
        EXPECT_NEAR(map()->getRootPanel()->getPositionX(), kx * (panel.width - W), 0.5f);
        EXPECT_NEAR(map()->getRootPanel()->getPositionY(), ky * (panel.height - H), 0.5f);
    }
}

// A map no bigger than the screen: no range to scroll or to move the backgrounds by, and the
// scrollable height is the layout's however tall 1.3 screens would be.
class TinyMapTest : protected stagetest::ResFiles, public test::AppHarnessTest {
protected:
    TinyMapTest() : test::AppHarnessTest(root()) {}
    void SetUp() override
    {
        stagetest::useRoot(root());
        encrypted("Stage01.csv",
                  stagetest::csv({"Sid,Collection,Chapter,Stage,SpecifiedStep,Parts,HavePuzzle,LastStage,"
                                  "IsForks,IsStoryEnd,ResGroup,Next1,Next2",
                                  "1,1,1,1,4,1,0,0,0,0,g,2,", "2,1,1,2,4,1,0,1,0,0,g,,"}));
        png("dot.png", 4, 4, [](int, int) -> uint8_t { return 255; });
        plain("dot.plist", R"({"texture": "dot.png", "frames": {"bt.png": {"x": 0, "y": 0, "w": 4, "h": 4}}})");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("dot.plist");
        png("select_bg_01.png", 64, 64, [](int, int) -> uint8_t { return 255; });
        png("select_bg_02.png", 64, 64, [](int, int) -> uint8_t { return 255; });
        plain("choose_ui.csb", R"({"node": {"children": [{"kind": "ScrollView", "name": "SelectScroll",
            "size": [640, 1136], "innerSize": [640, 1136], "direction": "both", "children": [
              {"kind": "Button", "name": "StageBT_1_1_1", "normal": "bt.png", "position": [300, 1000]},
              {"kind": "Button", "name": "StageBT_1_1_2", "normal": "bt.png", "position": [300, 1100], "visible": false}]}]}})");
        plain("choose_bg_ui.csb", R"({"node": {"children": [{"name": "RootPanel", "size": [800, 2000]}]}})");
        DynamicData::getInstance()->stageComplete(1);
    }
};

TEST_F(TinyMapTest, NoRangeGivesZeroNotADivisionByZero)
{
    engine::Scene* scene = SelectScene::createScene(false);
    runScene(scene);
    SelectLayer* layer = nullptr;
    for (engine::Node* child : scene->getChildren().front()->getChildren())
        if (auto* found = dynamic_cast<SelectLayer*>(child))
            layer = found;
    ASSERT_NE(layer, nullptr);
    // 1.3 × 1136 would be 1476.8, but the layout's own 1136 is the upper bound and wins.
    EXPECT_FLOAT_EQ(layer->getInnerSize().height, 1136) << "never above the layout's own height";
    // Scrolls at once to a stage near the top; with an inner size equal to the screen the only
    // possible place is (0, 0).
    layer->scrollToBT(layer->getBT(1, false), 0, 0.7f);
    advance(0.1);
    const Vec2 at = layer->getSelectScroll()->getInnerContainerPosition();
    EXPECT_EQ(at, Vec2(0, 0));
    // Moves the container by hand to make the backgrounds follow; their fraction would divide by
    // 640 - 640 and 1136 - 1136, and has to come out as zero.
    layer->getSelectScroll()->setInnerContainerPosition(Vec2(0, -1));
    EXPECT_EQ(layer->getBgNode()->getPosition(), Vec2(0, 0));
    ASSERT_NE(layer->getRootPanel(), nullptr);
    EXPECT_EQ(layer->getRootPanel()->getPosition(), Vec2(0, 0));
    // Past the 1.5 s opening scroll, which must end and give touch even when there is nowhere to
    // scroll.
    advance(2);
    EXPECT_TRUE(layer->isCanTouch());
}

} // namespace
