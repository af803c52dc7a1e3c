#include "engine/render/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/map/ScrollText.h"
#include "game/resources/TextMgr.h"
#include "tests/game/map/StoryWorld.h"

namespace {

using maptest::StoryWorld;

constexpr int ENDING = 23;

class StoryOverTest : public StoryWorld {
protected:
    // Ending 23 built through the loading screen, and its end-of-story screen over it.
    StoryOverUI* openEnding()
    {
        runScene(LoadingUI::createScene(3, ENDING, false));
        if (!waitFor([] { return stage() && stage()->isCanTouch(); }, 12))
            return nullptr;
        soundsPlayed();
        auto* screen = new StoryOverUI();
        screen->init(stage());
        stage()->addChild(screen, 10000);
        screen->release();
        return screen;
    }
    static ScrollText* scrollText(StoryOverUI* screen)
    {
        for (engine::Node* child : screen->getChildren())
            if (auto* text = dynamic_cast<ScrollText*>(child))
                return text;
        return nullptr;
    }
    static engine::Node* particle(StoryOverUI* screen) { return UIHelper::getChild(screen, "GameOverParticle"); }
    static bool leavingForMap()
    {
        LoadingUI* next = loading();
        return next && next->getKind() == 2;
    }
};

// The ending's music at once; its lines in their window; the sparkles and the tap from 2 s on.
// A tap then sounds the story's end, fades the screen out over 0.5 s and leaves for the map;
// a second tap meanwhile does nothing.
TEST_F(StoryOverTest, TheEndingTakesATapFromTwoSecondsOnAndLeavesForTheMap)
{
    StoryOverUI* screen = openEnding();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(countSound(soundsPlayed(), "game_end_bgm.wav"), 1);
    ScrollText* text = scrollText(screen);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getLocalZOrder(), 10000);
    ASSERT_EQ(text->getLabels().size(), 10u);
    EXPECT_EQ(text->getLabels()[9]->getString(), TextMgr::VALUE("STORY_OVER_TEXT_23_9"));
    EXPECT_EQ(text->getLabels()[0]->getMaxLineWidth(), 0.8f * 640);
    EXPECT_EQ(text->getScrollView()->getPosition(), engine::Vec2(320, 1136 * 0.6f));
    EXPECT_EQ(text->getVisibleLines(), 9);
    ASSERT_NE(particle(screen), nullptr);
    EXPECT_FALSE(particle(screen)->isVisible());

    // Below the text window.
    const engine::Vec2 outside(320, 150);
    advance(2 - 3 * TICK);
    test::TouchDriver::tap(outside);
    EXPECT_FALSE(screen->isTapAllowed());
    EXPECT_FALSE(particle(screen)->isVisible());
    advance(2 * TICK);
    EXPECT_TRUE(screen->isTapAllowed());
    EXPECT_TRUE(particle(screen)->isVisible());
    EXPECT_EQ(countSound(soundsPlayed(), "story_end.wav"), 0);

    test::TouchDriver::tap(outside);
    EXPECT_EQ(countSound(soundsPlayed(), "story_end.wav"), 1);
    EXPECT_FALSE(particle(screen)->isVisible());
    test::TouchDriver::tap(outside);
    EXPECT_EQ(countSound(soundsPlayed(), "story_end.wav"), 0);
    advance(0.5 - 4 * TICK);
    EXPECT_FALSE(leavingForMap());
    EXPECT_GT(screen->getOpacity(), 0);
    advance(4 * TICK);
    EXPECT_TRUE(leavingForMap());
}

// A tap on the text's window is the window's own: the screen stays.
TEST_F(StoryOverTest, ATapOnTheTextDoesNotLeave)
{
    StoryOverUI* screen = openEnding();
    ASSERT_NE(screen, nullptr);
    advance(2.5);
    test::TouchDriver::tapNode(scrollText(screen)->getScrollView());
    advance(1);
    EXPECT_TRUE(screen->isTapAllowed());
    EXPECT_FALSE(leavingForMap());
    EXPECT_EQ(countSound(soundsPlayed(), "story_end.wav"), 0);
}

// In Chinese the lines are 32 points with 80 between them, elsewhere 24 and 60.
TEST_F(StoryOverTest, TheLinesTakeTheSizeOfTheDeviceLanguage)
{
    struct Row {
        engine::LanguageType language;
        float fontSize;
        int lineHeight;
    };
    for (const Row& row : {Row{engine::LanguageType::English, 24, 60}, Row{engine::LanguageType::Chinese, 32, 80}}) {
        SCOPED_TRACE(row.lineHeight);
        setLanguage(row.language);
        StoryOverUI* screen = openEnding();
        ASSERT_NE(screen, nullptr);
        ScrollText* text = scrollText(screen);
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(text->getLabels()[0]->getFontSize(), row.fontSize);
        EXPECT_EQ(text->getLineHeight(), row.lineHeight);
        EXPECT_FLOAT_EQ(text->getScrollView()->getContentSize().height, 11.0f * static_cast<float>(row.lineHeight));
    }
}

} // namespace
