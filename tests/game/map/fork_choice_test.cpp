#include "engine/layout/ActionTimeline.h"
#include "engine/ui/LoadingBar.h"
#include "game/data/DataMgr.h"
#include "game/resources/TextMgr.h"
#include "tests/game/map/StoryWorld.h"

namespace {

using maptest::StoryWorld;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float MAP_OPEN_SCREEN_DELAY = 0.8f;

// Fork 15 of the pack leads to 16 and 26.
constexpr int FORK = 15;
constexpr int FIRST = 16;
constexpr int SECOND = 26;

class ForkChoiceTest : public StoryWorld {
protected:
    // The map after the fork's win, with the branches given unlocked, and its choice the tick
    // it opens.
    ForksChoiceUI* openChoice(std::initializer_list<int> open)
    {
        playedUpTo(FORK);
        complete({FORK});
        unlock(open);
        save()->setLastStageSid(FORK);
        openReady();
        tapOnMap(button(FORK, true));
        if (!waitFor([] { return overlay<ForksChoiceUI>() != nullptr; }, 1))
            return nullptr;
        return overlay<ForksChoiceUI>();
    }
    static uint8_t opacityOf(ForksChoiceUI* page, const char* name)
    {
        return UIHelper::getChild(page, name)->getOpacity();
    }
};

// An open branch's button is drawn at half opacity, whatever the other; a row that is not a
// fork draws none so; a third branch has no button to fade (and breaks nothing).
TEST_F(ForkChoiceTest, OpenBranchesAreDrawnFaded)
{
    struct Row {
        std::vector<int> next;
        bool fork;
        std::vector<int> open;
        uint8_t first, second;
    };
    // Each row its own stages, as nothing locks a stage again.
    const std::vector<Row> rows = {
        {{21, 22}, true, {}, 255, 255},        {{23, 24}, true, {23}, 127, 255},
        {{25, 27}, true, {27}, 255, 127},      {{28, 29}, true, {28, 29}, 127, 127},
        {{30, 51}, false, {30, 51}, 255, 255}, {{16, 26, 20}, true, {20}, 255, 255},
        {{17}, true, {17}, 127, 255},
    };
    playedUpTo(FORK);
    openReady();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.next));
        for (int sid : row.open)
            save()->setStageUnlock(sid);
        StageCfg cfg = StageMgr::getInstance()->getCFG(FORK);
        cfg.Next = row.next;
        cfg.IsForks = row.fork;
        ForksChoiceUI* page = ForksChoiceUI::create(map(), cfg);
        ASSERT_NE(page, nullptr);
        map()->addChild(page, UIHelper::POPUP_Z);
        EXPECT_EQ(opacityOf(page, "ChoiceBT_1"), row.first);
        EXPECT_EQ(opacityOf(page, "ChoiceBT_2"), row.second);
        page->removeFromParent();
    }
}

// Both branches locked: the page shows its title, the branches' titles and the hearts (spent
// nothing); picking the first unlocks it for free, the map fades back in with "StroyIn", and
// the branch is revealed. No tap acts on the map until the reveal is over.
TEST_F(ForkChoiceTest, ALockedBranchIsUnlockedAndRevealedAndTheMapWaitsForTheReveal)
{
    ForksChoiceUI* page = openChoice({});
    ASSERT_NE(page, nullptr);
    advance(0.5);
    EXPECT_EQ(static_cast<engine::Text*>(UIHelper::getChild(page, "TitleText"))->getString(),
              TextMgr::VALUE("STORY_BT_FORK_TITLE"));
    EXPECT_EQ(static_cast<engine::Button*>(UIHelper::getChild(page, "ChoiceBT_2"))->getTitleText(),
              TextMgr::VALUE("STORY_BT_FORK_2"));
    EXPECT_EQ(static_cast<engine::Text*>(UIHelper::getChild(page, "HPText"))->getString(), "10/10");
    EXPECT_FLOAT_EQ(static_cast<engine::LoadingBar*>(UIHelper::getChild(page, "HPBar"))->getPercent(), 100);

    tapOn(page, "ChoiceBT_1");
    EXPECT_FALSE(page->isCanTouch());
    EXPECT_EQ(page->getChosen(), FIRST);
    advance(1 - TICK);
    EXPECT_EQ(overlay<ForksChoiceUI>(), page);
    EXPECT_FALSE(save()->isStageUnlock(FIRST));
    advance(2 * TICK);
    EXPECT_EQ(overlay<ForksChoiceUI>(), nullptr);
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
    EXPECT_TRUE(save()->isStageUnlock(FIRST));
    EXPECT_FALSE(save()->isStageUnlock(SECOND));
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "StroyIn");
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 10);

    // The fade is over at 0.5 s; the reveal (line 2 s, turn 0.3 s, title 0.8 s) at 3.1 s.
    advance(0.5 + TICK);
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 255);
    EXPECT_FALSE(map()->isCanTouch());
    map()->scrollToBT(button(14), 0, 0.5f);
    tick();
    tapButton(button(14));
    advance(MAP_OPEN_SCREEN_DELAY + 2 * TICK);
    EXPECT_EQ(overlay<StoryUI>(), nullptr) << "a tap during the reveal";
    advance(3.1 - 0.5 - MAP_OPEN_SCREEN_DELAY - 8 * TICK);
    EXPECT_FALSE(map()->isCanTouch());
    advance(6 * TICK);
    EXPECT_TRUE(map()->isCanTouch());
    EXPECT_TRUE(button(FIRST)->isVisible());
    EXPECT_EQ(save()->getLastStageSid(), FIRST);
}

// Right after an ending's first win the map plays the ending's change, whose end gives touch
// back; a branch picked on that map is revealed with the ending drawn again, and still no tap
// acts on the map until the reveal is over.
TEST_F(ForkChoiceTest, ABranchRevealAfterAnEndingsFirstWinHoldsTheMapToItsEnd)
{
    playedUpTo(23);
    firstWin(23);
    save()->haveShowedStoryEndGuide();
    openReady();
    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(20, true)));
    ASSERT_TRUE(waitFor([] { return overlay<ForksChoiceUI>() != nullptr; }, 1));
    advance(0.5);
    tapOn(overlay<ForksChoiceUI>(), "ChoiceBT_2");
    ASSERT_TRUE(waitFor([] { return overlay<ForksChoiceUI>() == nullptr; }, 1.1));
    ASSERT_TRUE(save()->isStageUnlock(24));
    int frames = 0;
    for (; save()->getLastStageSid() != 24 && frames < 5 * 60; ++frames) {
        ASSERT_FALSE(map()->isCanTouch()) << "touch back " << frames << " frames into the reveal";
        tick();
    }
    EXPECT_EQ(save()->getLastStageSid(), 24) << "the reveal ended";
    EXPECT_TRUE(map()->isCanTouch());
}

// An open branch leads to its story page 1 s after "Out", over the still faded map with the bar
// still out; nothing is spent.
TEST_F(ForkChoiceTest, AnOpenBranchOpensItsStoryPage)
{
    ForksChoiceUI* page = openChoice({FIRST});
    ASSERT_NE(page, nullptr);
    advance(0.5);
    tapOn(page, "ChoiceBT_1");
    advance(1 - TICK);
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
    advance(2 * TICK);
    EXPECT_EQ(overlay<ForksChoiceUI>(), nullptr);
    StoryUI* story = overlay<StoryUI>();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getCfg().Sid, FIRST);
    EXPECT_EQ(story->getLocalZOrder(), UIHelper::POPUP_Z);
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 0);
    EXPECT_FALSE(map()->isCanTouch());
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "StroyOut");
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 10);
}

// Back during "In" closes after "Out" and changes nothing; the back key while the page closes
// stops there and does nothing more.
TEST_F(ForkChoiceTest, BackChangesNothing)
{
    ForksChoiceUI* page = openChoice({});
    ASSERT_NE(page, nullptr);
    tapOn(page, "BackBT");
    soundsPlayed();
    test::TouchDriver::pressBack();
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 0);
    advance(1 + TICK);
    EXPECT_EQ(overlay<ForksChoiceUI>(), nullptr);
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
    EXPECT_FALSE(save()->isStageUnlock(FIRST));
    EXPECT_FALSE(save()->isStageUnlock(SECOND));
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "StroyIn");
    advance(0.5 + TICK);
    EXPECT_TRUE(map()->isCanTouch());
}

// A fork with one branch: its second button has nothing to open.
TEST_F(ForkChoiceTest, ABranchButtonBeyondTheForksBranchesDoesNothing)
{
    playedUpTo(FORK);
    openReady();
    StageCfg cfg = StageMgr::getInstance()->getCFG(FORK);
    cfg.Next = {FIRST};
    ForksChoiceUI* page = ForksChoiceUI::create(map(), cfg);
    ASSERT_NE(page, nullptr);
    map()->addChild(page, UIHelper::POPUP_Z);
    advance(0.5);
    tapOn(page, "ChoiceBT_2");
    advance(1.5);
    EXPECT_EQ(overlay<ForksChoiceUI>(), page);
    EXPECT_TRUE(page->isCanTouch());
    EXPECT_EQ(page->getNextSid(1), 0);
    EXPECT_EQ(page->getNextSid(-1), 0);
    EXPECT_FALSE(save()->isStageUnlock(FIRST));
}

} // namespace
