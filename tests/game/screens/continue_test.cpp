#include "game/screens/OverlayOpener.h"
#include "game/screens/StageContinueUI.h"
#include "game/services/MakerLinks.h"
#include "tests/game/screens/ScreensWorld.h"

namespace {

using screenstest::ScreensWorld;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float OVERLAY_FADE_IN_SECONDS = 0.3f;
constexpr float MAP_OPEN_SCREEN_DELAY = 0.8f;
constexpr float CONTINUE_CLOSE_SECONDS = 1.0f;
constexpr float CONTINUE_LINK_DELAY = 0.3f;
constexpr float CONTINUE_LINK_LOCK_SECONDS = 1.0f;

class ContinueTest : public ScreensWorld {
protected:
    // The stage after which the story does not go on yet, tapped on the map: the pop-up
    // comes 0.8 s later and is touchable once its "In" is over.
    StageContinueUI* tapLastStage()
    {
        tapTheStageTheStoryStopsAt();
        advance(MAP_OPEN_SCREEN_DELAY + 0.4);
        return overlay<StageContinueUI>();
    }
};

// Each link opens 0.3 s after the tap, the store page with the running app's package; the
// buttons take no tap for 1 s after it, and the pop-up stays.
TEST_F(ContinueTest, LinksOpenAfterAMomentAndLockTheButtonsForASecond)
{
    struct Case {
        engine::LanguageType language;
        const char* button;
        std::string url;
    };
    const Case cases[] = {
        {engine::LanguageType::English, "RateBT", std::string("market://details?id=") + PACKAGE},
        {engine::LanguageType::English, "MoreBT", MakerLinks::developerPage()},
        {engine::LanguageType::Chinese, "MoreBT", MakerLinks::gamesPage()},
        {engine::LanguageType::English, "OpinionBT", MakerLinks::facebookPage()},
        {engine::LanguageType::Chinese, "OpinionBT", MakerLinks::weiboPage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        setLanguage(c.language);
        m_openedUrls.clear();
        StageContinueUI* continued = tapLastStage();
        ASSERT_NE(continued, nullptr);
        test::TouchDriver::tapNode(find(continued, c.button));
        advance(CONTINUE_LINK_DELAY - TICK);
        EXPECT_TRUE(m_openedUrls.empty());
        advance(2 * TICK);
        EXPECT_EQ(m_openedUrls, std::vector<std::string>{c.url});
        test::TouchDriver::tapNode(find(continued, c.button));
        advance(CONTINUE_LINK_LOCK_SECONDS - CONTINUE_LINK_DELAY - 4 * TICK);
        EXPECT_FALSE(continued->isCanTouch());
        advance(2 * TICK);
        EXPECT_TRUE(continued->isCanTouch());
        EXPECT_EQ(m_openedUrls.size(), 1u) << "the tap within the second did nothing";
        test::TouchDriver::tapNode(find(continued, c.button));
        advance(CONTINUE_LINK_DELAY + TICK);
        EXPECT_EQ(m_openedUrls.size(), 2u);
        EXPECT_EQ(overlay<StageContinueUI>(), continued);
    }
}

// Back plays "Out" and 1 s later gives the map back, touch first; the back key during "Out"
// does nothing more.
TEST_F(ContinueTest, BackGivesTheMapBack)
{
    StageContinueUI* continued = tapLastStage();
    ASSERT_NE(continued, nullptr);
    EXPECT_EQ(continued->getLocalZOrder(), UIHelper::POPUP_Z);
    EXPECT_EQ(static_cast<engine::Text*>(find(continued, "ContinueText"))->getString(),
              "To be continued. New pictures are on their way!");
    EXPECT_EQ(static_cast<engine::Button*>(find(continued, "BackBT"))->getTitleText(), "Back");
    // Out of sight, as it is when the pop-up opens over the map, so its "In" shows.
    hideBar();
    keysHeardBelow();
    soundsPlayed();
    test::TouchDriver::tapNode(find(continued, "BackBT"));
    EXPECT_FALSE(continued->isCanTouch());
    EXPECT_EQ(continued->getTimeline()->getStartFrame(), continued->getTimeline()->getAnimationInfo("Out").startIndex);
    test::TouchDriver::pressBack();
    EXPECT_EQ(keysHeardBelow(), 1) << "the pop-up no longer takes the key";
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 1);
    advance(CONTINUE_CLOSE_SECONDS - 2 * TICK);
    EXPECT_NE(overlay<StageContinueUI>(), nullptr);
    EXPECT_TRUE(mapHandedOver());
    advance(2 * TICK);
    EXPECT_EQ(overlay<StageContinueUI>(), nullptr);
    EXPECT_TRUE(map()->isCanTouch()) << "before the fade is over";
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "In");
    advance(OVERLAY_FADE_IN_SECONDS + TICK);
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 255);
}

} // namespace
