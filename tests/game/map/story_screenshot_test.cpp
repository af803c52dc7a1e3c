#include "tests/game/map/StoryWorld.h"

namespace {

// STORY_SHOTS=<folder> writes the screens of the way into a stage: the map with its bottom bar
// (map_bar.png), a story page with its lines in (story_page.png), a fork choice with its first
// branch open (fork_choice.png), and an ending's text part-way up (story_over.png).
class StoryScreenshotTest : public maptest::StoryWorld {};

TEST_F(StoryScreenshotTest, TheWayIntoAStageAndTheEndOfAStory)
{
    if (!std::getenv("STORY_SHOTS"))
        GTEST_SKIP() << "set STORY_SHOTS to a folder to write the pictures";
    playedUpTo(15);
    complete({15, 16});
    unlock({17});
    save()->setLastStageSid(17);
    openReady();
    storyShot("map_bar");

    tapOnMap(button(17));
    ASSERT_NE(pageAfterTap<StoryUI>(), nullptr);
    advance(1.5);
    storyShot("story_page");
    tapOn(overlay<StoryUI>(), "BackBT");
    ASSERT_TRUE(waitFor([] { return map()->isCanTouch(); }, 3));

    tapOnMap(button(15, true));
    ASSERT_NE(pageAfterTap<ForksChoiceUI>(), nullptr);
    storyShot("fork_choice");

    runScene(LoadingUI::createScene(3, 23, false));
    ASSERT_TRUE(waitFor([] { return stage() && stage()->isCanTouch(); }, 12));
    stage()->doSuccess();
    ASSERT_TRUE(waitFor([] { return stage()->getChildByName("StoryOverUI") != nullptr; }, 4));
    advance(7);
    storyShot("story_over");
}

} // namespace
