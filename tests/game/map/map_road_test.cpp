#include "game/guide/GuideUI.h"
#include "game/map/ForksChoiceUI.h"
#include "game/map/LoadingUI.h"
#include "game/map/StoryOverUI.h"
#include "game/map/StoryUI.h"
#include "game/stage/Stage1.h"
#include "tests/game/map/MapWorld.h"
#include "tests/support/Play.h"

namespace {

using engine::Vec2;
using maptest::MapWorld;

// The game as a player meets it, through the engine's input only: the map's own taps, the story
// page's and the fork choice's buttons, the stage played by its stored solution, and back to
// the map.
class MapRoadTest : public MapWorld {
protected:
    static bool mapRunning() { return play::settledScene() && map(); }
    // Brings a button into view, as the player's scrolling would, and taps it.
    void tapOnMap(engine::Button* b)
    {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible());
        map()->scrollToBT(b, 0, 0.5f);
        tick();
        tapButton(b);
    }
    void tapPageButton(engine::Node* page, const std::string& name)
    {
        engine::Node* b = UIHelper::getChild(page, name);
        ASSERT_NE(b, nullptr) << name;
        test::TouchDriver::tapNode(b);
    }

    // The stage played to its win by its stored solution, tapped move by move.
    void winStage()
    {
        ASSERT_TRUE(play::waitFor([] { return play::stage() && play::stage()->isCanTouch(); }, 12))
            << "the stage never became touchable";
        ASSERT_TRUE(play::winByHints(play::stage()));
    }
    // From a story page: Enter (a heart spent; a collection picture flipped open and closed),
    // the stage through its loading screen.
    void enterFromStoryPage(int sid) { ASSERT_TRUE(play::enterFromStoryPage(overlay<StoryUI>(), sid)); }
    // From a story page: Enter, the stage won, and the map again, built and its reveal over.
    void playFromStoryPage(int sid, int revealed, bool fork)
    {
        ASSERT_NO_FATAL_FAILURE(enterFromStoryPage(sid));
        ASSERT_NO_FATAL_FAILURE(winStage());
        ASSERT_TRUE(play::waitFor([] { return mapRunning(); }, 12)) << "no map after the win";
        ASSERT_TRUE(play::waitFor([] { return map()->isCanTouch(); }, 8)) << "the map never gave touch back";
        EXPECT_TRUE(button(revealed, fork)->isVisible());
        EXPECT_EQ(save()->getLastStageSid(), revealed);
    }
    // A fork's choice, branch n, and the map once the branch is revealed.
    void chooseBranch(int fork, int n, int branch)
    {
        ASSERT_NO_FATAL_FAILURE(tapOnMap(button(fork, true)));
        advance(0.8 + 2.0 / 60);
        ForksChoiceUI* choice = overlay<ForksChoiceUI>();
        ASSERT_NE(choice, nullptr);
        tapPageButton(choice, "ChoiceBT_" + std::to_string(n));
        ASSERT_TRUE(play::waitFor([branch] { return save()->getLastStageSid() == branch && map()->isCanTouch(); }, 6));
        EXPECT_TRUE(button(branch)->isVisible());
    }
};

TEST_F(MapRoadTest, FromANewSaveStageOneIsWonFromTheMapAndStageTwoIsRevealed)
{
    runScene(LoadingUI::createScene(2, 0, false));
    ASSERT_TRUE(play::waitFor([] { return mapRunning(); }, 8));
    ASSERT_TRUE(play::waitFor([] { return overlay<GuideUI>() != nullptr; }, 3)) << "the first tutorial";
    advance(0.4);
    test::TouchDriver::tap(button(1)->getParent()->convertToWorldSpace(button(1)->getPosition()));
    advance(0.8 + 2.0 / 60);
    ASSERT_NO_FATAL_FAILURE(playFromStoryPage(1, 2, false));
    EXPECT_TRUE(save()->isStageComplete(1));
    EXPECT_FALSE(save()->isNewUnlock());

    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(2)));
    advance(0.8 + 2.0 / 60);
    ASSERT_NE(overlay<StoryUI>(), nullptr);
    EXPECT_EQ(overlay<StoryUI>()->getCfg().Sid, 2);
}

TEST_F(MapRoadTest, AWonForkIsRevealedAndEachOfItsBranchesOpensFromItsChoice)
{
    playedUpTo(15);
    runScene(LoadingUI::createScene(2, 0, false));
    ASSERT_TRUE(play::waitFor([] { return mapRunning() && map()->isCanTouch(); }, 8));
    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(15)));
    advance(0.8 + 2.0 / 60);
    ASSERT_NO_FATAL_FAILURE(playFromStoryPage(15, 15, true));
    EXPECT_EQ(save()->getLastForksChoiceSid(), 0);

    ASSERT_NO_FATAL_FAILURE(chooseBranch(15, 1, 16));
    EXPECT_FALSE(button(26)->isVisible());
    ASSERT_NO_FATAL_FAILURE(chooseBranch(15, 2, 26));
    EXPECT_TRUE(button(16)->isVisible());

    // An open branch leads to its story page.
    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(15, true)));
    advance(0.8 + 2.0 / 60);
    ASSERT_NE(overlay<ForksChoiceUI>(), nullptr);
    tapPageButton(overlay<ForksChoiceUI>(), "ChoiceBT_1");
    ASSERT_TRUE(play::waitFor([] { return overlay<StoryUI>() != nullptr; }, 1.2));
    EXPECT_EQ(overlay<StoryUI>()->getCfg().Sid, 16);
}

// The last stage of a road: ending 23 won from its story page (its picture flipped on the way
// in) shows the end-of-story screen over the stage, and its tap goes back to the map. Played
// again, so that its first play's prop tutorial does not stand between the moves.
TEST_F(MapRoadTest, AWonEndingShowsItsEndOfStoryAndThenTheMap)
{
    playedUpTo(23);
    complete({23});
    runScene(LoadingUI::createScene(2, 0, false));
    ASSERT_TRUE(play::waitFor([] { return mapRunning() && map()->isCanTouch(); }, 8));
    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(23)));
    advance(0.8 + 2.0 / 60);
    ASSERT_NO_FATAL_FAILURE(enterFromStoryPage(23));
    ASSERT_NO_FATAL_FAILURE(winStage());
    ASSERT_TRUE(play::waitFor([] { return play::stage()->getChildByName("StoryOverUI") != nullptr; }, 4));
    auto* ending = static_cast<StoryOverUI*>(play::stage()->getChildByName("StoryOverUI"));
    ASSERT_TRUE(play::waitFor([ending] { return ending->isTapAllowed(); }, 2.1));
    test::TouchDriver::tap(Vec2(320, 150));
    ASSERT_TRUE(play::waitFor([] { return mapRunning(); }, 8)) << "no map after the ending";
    EXPECT_TRUE(save()->isStageComplete(23));
}

} // namespace
