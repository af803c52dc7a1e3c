#include "engine/render/ClippingNode.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/EventListenerTouchAllAtOnce.h"
#include "game/guide/GuideUI.h"
#include "game/map/ForksChoiceUI.h"
#include "game/map/LoadingUI.h"
#include "game/map/StoryUI.h"
#include "game/screens/StageContinueUI.h"
#include "tests/game/map/MapWorld.h"

#include <cmath>

namespace {

using engine::Vec2;
using maptest::MapWorld;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float CONTINUE_CLOSE_SECONDS = 1.0f;

constexpr double TICK = 1.0 / 60;

class MapTouchTest : public MapWorld {
protected:
    void until(double seconds)
    {
        const int target = static_cast<int>(std::lround(seconds * 60));
        for (; m_frames < target; ++m_frames)
            tick();
    }
    SelectLayer* open()
    {
        m_frames = 0;
        return openMap();
    }
    static Vec2 worldOf(engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    static GuideUI* guide() { return overlay<GuideUI>(); }
    // The hole is where the overlay put its mask.
    static Vec2 hole(GuideUI* g) { return worldOf(UIHelper::getChild(g, "Mask")); }

    int m_frames = 0;
};

TEST_F(MapTouchTest, ATapOpensTheStoryPageOnceAndMakesTheStageCurrentAtOnce)
{
    playedUpTo(5);
    open();
    until(2);
    ASSERT_TRUE(map()->isCanTouch());
    tapButton(button(3));
    tapButton(button(3));
    m_frames += 4;
    EXPECT_EQ(save()->getLastStageSid(), 3);
    EXPECT_FALSE(map()->isCanTouch());
    EXPECT_NE(UIHelper::getChild(button(3), "particle_stage.plist"), nullptr);
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "StroyOut");
    const double tapped = 2 + 2.0 / 60;
    until(tapped + 0.8 - TICK);
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
    until(tapped + 0.8 + 2 * TICK);
    StoryUI* story = overlay<StoryUI>();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getCfg().Sid, 3);
    EXPECT_EQ(story->getLocalZOrder(), UIHelper::POPUP_Z);
    EXPECT_EQ(story->getSelectLayer(), map());
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 0);
    int stories = 0;
    for (engine::Node* child : map()->getChildren())
        stories += dynamic_cast<StoryUI*>(child) != nullptr;
    EXPECT_EQ(stories, 1) << "the second tap found the map locked";

    // Back: the page gives the map back by the contract once its "Out" has played.
    story->doBack();
    advance(1 + TICK);
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "StroyIn");
    advance(0.5 + TICK);
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 255);
    EXPECT_TRUE(map()->isCanTouch());
}

TEST_F(MapTouchTest, AStageWithNothingAfterItOpensToBeContinued)
{
    playedUpTo(15);
    complete({15, 26, 29});
    unlock({30});
    save()->setLastStageSid(29);
    open();
    until(2);
    map()->scrollToBT(button(30), 0, 0.5f);
    tick();
    tapButton(button(30));
    EXPECT_EQ(save()->getLastStageSid(), 29) << "the current stage does not move";
    advance(0.8 - 2 * TICK);
    EXPECT_EQ(overlay<StageContinueUI>(), nullptr);
    advance(2 * TICK);
    StageContinueUI* continued = overlay<StageContinueUI>();
    ASSERT_NE(continued, nullptr);
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
    continued->doBack();
    advance(CONTINUE_CLOSE_SECONDS + TICK);
    EXPECT_TRUE(map()->isCanTouch()) << "touch comes back before the fade";
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "In");
    tick();
    EXPECT_EQ(overlay<StageContinueUI>(), nullptr);
}

TEST_F(MapTouchTest, TapsWhileTheMapIsLockedDoNothing)
{
    playedUpTo(5);
    open();
    until(0.5);
    tapButton(button(5));
    until(2.5);
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
    map()->fadeAction(0.3f, true);
    EXPECT_FALSE(map()->isCanTouch());
    EXPECT_FALSE(map()->getPinchListener()->isEnabled());
    advance(0.3 + TICK);
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 0);
    tapButton(button(5));
    advance(1);
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
    map()->fadeAction(0.5f, false);
    advance(0.5 - TICK);
    EXPECT_FALSE(map()->isCanTouch());
    advance(2 * TICK);
    EXPECT_TRUE(map()->isCanTouch());
}

TEST_F(MapTouchTest, ANewGameShowsTheFirstTutorialOverStageOne)
{
    open();
    until(1.5 + TICK);
    GuideUI* first = guide();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(map()->getGuideKind(), 1);
    EXPECT_EQ(first->getLocalZOrder(), UIHelper::POPUP_Z);
    EXPECT_LT(hole(first).distance(worldOf(button(1))), 2.0f);
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "In");
    until(2.0);
    test::TouchDriver::tap(Vec2(40, 1100)); // outside the hole
    advance(1);
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
    EXPECT_NE(guide(), nullptr);
    tapButton(button(1));
    EXPECT_EQ(guide(), nullptr);
    EXPECT_EQ(map()->getGuideKind(), 0);
    advance(0.8 + TICK);
    ASSERT_NE(overlay<StoryUI>(), nullptr);
    EXPECT_EQ(overlay<StoryUI>()->getCfg().Sid, 1);
}

// The collection tutorial comes back on every return of the map until it is touched, and it
// comes before a due ending tutorial, which stays stored.
TEST_F(MapTouchTest, TheCollectionTutorialWaitsForItsTouchAndComesFirst)
{
    playedUpTo(5);
    save()->setShowCollectGuide(true);
    save()->setShowStoryEndGuide(true);
    open();
    until(1.5 + TICK);
    ASSERT_NE(guide(), nullptr);
    EXPECT_EQ(map()->getGuideKind(), 2);
    guide()->close();
    map()->fadeAction(0.5f, false);
    advance(0.5 + TICK);
    ASSERT_NE(guide(), nullptr) << "a closing screen shows it again";
    EXPECT_EQ(map()->getGuideKind(), 2);
    EXPECT_FALSE(map()->isCanTouch());
    advance(0.4);
    test::TouchDriver::tap(hole(guide()));
    EXPECT_FALSE(save()->canShowCollectGuide());
    EXPECT_TRUE(save()->canShowStoryEndGuide());
    advance(1 + TICK);
    engine::Scene* next = engine::Director::getInstance().getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(next))
        next = fade->getInScene();
    bool toBook = false;
    for (engine::Node* child : next->getChildren())
        if (auto* loading = dynamic_cast<LoadingUI*>(child))
            toBook = loading->getKind() == 1;
    EXPECT_TRUE(toBook) << "the collection book through the loading screen";
}

// The first ending ever: touch waits for the end of the ending's "Change"; then the ending
// tutorial, a scroll to the fork, the fork tutorial and the fork choice.
TEST_F(MapTouchTest, TheFirstEndingLeadsToItsForkThroughTwoTutorials)
{
    playedUpTo(23);
    firstWin(23);
    open();
    // "Change" starts 1.5 s after the map opens and runs 50 frames.
    const double changeEnd = 1.5 + 50.0 / 60;
    until(changeEnd - TICK);
    EXPECT_FALSE(map()->isCanTouch());
    EXPECT_EQ(guide(), nullptr);
    until(changeEnd + 2 * TICK);
    GuideUI* ending = guide();
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(map()->getGuideKind(), 3);
    EXPECT_EQ(map()->getStoryEndForks(), 20);
    EXPECT_TRUE(save()->isHaveShowedStoryEndGuide());
    EXPECT_FALSE(save()->canShowStoryEndGuide());
    EXPECT_LT(hole(ending).distance(worldOf(button(23))), 2.0f);
    advance(0.4);

    test::TouchDriver::tap(Vec2(40, 1100)); // anywhere
    EXPECT_EQ(guide(), nullptr);
    // Touches come before actions in a frame: the delay began with the touch's frame.
    advance(0.6 - 3 * TICK);
    EXPECT_EQ(guide(), nullptr);
    advance(2 * TICK);
    GuideUI* fork = guide();
    ASSERT_NE(fork, nullptr);
    EXPECT_EQ(map()->getGuideKind(), 4);
    EXPECT_LT(hole(fork).distance(worldOf(button(20, true))), 2.0f);
    EXPECT_NEAR(worldOf(button(20, true)).y, 568, 1.0f) << "scrolled to the middle of the screen";
    advance(0.4);
    test::TouchDriver::tap(hole(fork));
    advance(0.8 + TICK);
    ASSERT_NE(overlay<ForksChoiceUI>(), nullptr);
    EXPECT_EQ(overlay<ForksChoiceUI>()->getCfg().Sid, 20);
}

// An ending played again brings the ending tutorial back only while its fork still has a branch
// to open.
TEST_F(MapTouchTest, AReplayedEndingBringsItsTutorialBackOnlyWithABranchLeft)
{
    for (bool branchLeft : {true, false}) {
        playedUpTo(23);
        complete({23});
        if (!branchLeft)
            unlock({24});
        save()->setLastCompleted(23);
        save()->haveShowedStoryEndGuide();
        open();
        until(1.5 + TICK);
        EXPECT_EQ(guide() != nullptr, branchLeft) << branchLeft;
        EXPECT_EQ(map()->isCanTouch(), !branchLeft) << branchLeft;
        if (branchLeft) {
            EXPECT_EQ(map()->getGuideKind(), 3);
            EXPECT_EQ(map()->getStoryEndForks(), 20);
        }
    }
}

// The ending tutorial still stored on a later map entry has no fork to show: it waits, and the
// map is touchable.
TEST_F(MapTouchTest, AStoredEndingTutorialWithoutItsForkWaits)
{
    playedUpTo(23);
    complete({23});
    save()->setShowStoryEndGuide(true);
    save()->haveShowedStoryEndGuide();
    open();
    until(1.5 + TICK);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(map()->isCanTouch());
    EXPECT_TRUE(save()->canShowStoryEndGuide());
}

// A first win that opens nothing (its next stage was already open) still gives the map back.
TEST_F(MapTouchTest, AFirstWinThatOpensNothingLeavesTheMapTouchable)
{
    playedUpTo(16);
    unlock({17});
    firstWin(16);
    ASSERT_FALSE(save()->isNewUnlock());
    open();
    until(1.5 - TICK);
    EXPECT_FALSE(map()->isCanTouch());
    until(1.5 + TICK);
    EXPECT_TRUE(map()->isCanTouch());
    EXPECT_EQ(guide(), nullptr);
}

} // namespace
