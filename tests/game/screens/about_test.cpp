#include "engine/ui/ScrollView.h"
#include "game/screens/AboutUI.h"
#include "game/services/MakerLinks.h"
#include "tests/game/screens/ScreensWorld.h"

#include <set>

namespace {

using screenstest::ScreensWorld;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float CREDITS_BACK_SECONDS = 1.0f;
constexpr float CREDITS_LINK_DELAY = 0.3f;
constexpr float CREDITS_SHORT_SLIDE_SECONDS = 0.2f;
constexpr float CREDITS_SLIDE_DELAY = 0.6666667f;
constexpr float CREDITS_SLIDE_SECONDS = 4.0f;
constexpr float CREDITS_TOUCH_LOCK_SECONDS = 1.0f;
constexpr float SETTINGS_TOUCH_ON_DELAY = 0.41666666f;

class AboutTest : public ScreensWorld {
protected:
    // The credits over a locked map, as the settings panel adds them.
    AboutUI* openCredits()
    {
        openQuietMap();
        map()->fadeAction(0.5f, true);
        AboutUI* about = AboutUI::create(map());
        map()->addChild(about, UIHelper::POPUP_Z);
        return about;
    }
    static engine::Node* settingsOnMap() { return UIHelper::getChild(map(), "SetUI"); }
    // Time from now until the credits start rolling, in whole ticks.
    double untilRolling(AboutUI* about, double limit)
    {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (about->isRolling())
                return i * TICK;
            tick();
        }
        return -1;
    }
};

// The slide starts at 0.667 s and lasts 4 s unless a tap on the panel shortens it to 0.2 s;
// a tap before the slide does nothing. Then an inner container of two visible heights rolls
// to its end in 8 s.
TEST_F(AboutTest, TheCreditsSlideInThenRollToTheirEnd)
{
    struct Case {
        const char* what;
        double tapAt; // seconds after the credits came; negative: no tap
        double rollsAt;
    };
    const Case cases[] = {
        {"no tap", -1, CREDITS_SLIDE_DELAY + CREDITS_SLIDE_SECONDS},
        {"a tap before the slide", 0.5, CREDITS_SLIDE_DELAY + CREDITS_SLIDE_SECONDS},
        {"a tap during the slide", 2.0, 2.0 + CREDITS_SHORT_SLIDE_SECONDS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AboutUI* about = openCredits();
        engine::ScrollView* scroll = about->getScrollView();
        ASSERT_NE(scroll, nullptr);
        ASSERT_EQ(scroll->getInnerContainerSize().height, 2 * 1136.0f);
        EXPECT_EQ(scroll->getPositionY(), -0.5f * scroll->getContentSize().height) << "below its place";
        EXPECT_FALSE(scroll->isEnabled());
        double now = 0;
        if (c.tapAt >= 0) {
            advance(c.tapAt);
            // Where the sliding view is not yet, and away from the back button.
            test::TouchDriver::tap({320, 1000});
            now = c.tapAt + 2 * TICK;
        }
        const double rolls = untilRolling(about, 6);
        ASSERT_GE(rolls, 0);
        EXPECT_NEAR(now + rolls, c.rollsAt, 2 * TICK);
        EXPECT_EQ(scroll->getPosition(), engine::Vec2(320, 568)) << "in its place";
        EXPECT_TRUE(about->isCanTouch());
        EXPECT_TRUE(scroll->isEnabled());
        if (c.tapAt >= 0)
            continue;
        const float start = scroll->getScrolledPercentVertical();
        advance(8 - 2 * TICK);
        EXPECT_LT(scroll->getScrolledPercentVertical(), 100);
        EXPECT_GT(scroll->getScrolledPercentVertical(), start + 90);
        advance(3 * TICK);
        EXPECT_EQ(scroll->getScrolledPercentVertical(), 100);
        EXPECT_TRUE(scroll->isAutoScrolling() == false);
    }
}

// Once the roll has started, taps no longer touch the slide: the view stays in its place.
TEST_F(AboutTest, TapsAfterTheRollStartedLeaveTheSlideAlone)
{
    AboutUI* about = openCredits();
    ASSERT_GE(untilRolling(about, 6), 0);
    engine::ScrollView* scroll = about->getScrollView();
    test::TouchDriver::tap({320, 1000});
    advance(0.5);
    EXPECT_EQ(scroll->getPosition(), engine::Vec2(320, 568));
    EXPECT_EQ(scroll->getNumberOfRunningActions(), 0u);
}

// The credits play their own music; the buttons and the back key work from 1 s on, while the
// slide still runs; Back brings a new settings panel and the map's music 1 s later.
TEST_F(AboutTest, BackWaitsForTheFirstSecondAndLeadsToSettings)
{
    AboutUI* about = openCredits();
    EXPECT_TRUE(playing("about_bgm.wav"));
    EXPECT_FALSE(playing("choose_bgm.wav"));
    keysHeardBelow();
    advance(CREDITS_TOUCH_LOCK_SECONDS - 3 * TICK);
    test::TouchDriver::tapNode(find(about, "BackBT"));
    test::TouchDriver::pressBack();
    EXPECT_EQ(keysHeardBelow(), 1);
    EXPECT_TRUE(about->isCanTouch());
    advance(CREDITS_BACK_SECONDS + TICK);
    ASSERT_EQ(UIHelper::getChild(map(), "AboutUI"), about) << "nothing acted in the first second";

    EXPECT_FALSE(about->isRolling()) << "still sliding";
    test::TouchDriver::tapNode(find(about, "BackBT"));
    advance(CREDITS_BACK_SECONDS - 2 * TICK);
    EXPECT_EQ(settingsOnMap(), nullptr);
    EXPECT_TRUE(playing("about_bgm.wav"));
    advance(2 * TICK);
    engine::Node* settings = settingsOnMap();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getLocalZOrder(), UIHelper::POPUP_Z);
    EXPECT_EQ(UIHelper::getChild(map(), "AboutUI"), nullptr);
    EXPECT_TRUE(playing("choose_bgm.wav"));
    EXPECT_FALSE(playing("about_bgm.wav"));
    EXPECT_TRUE(mapHandedOver());
    advance(SETTINGS_TOUCH_ON_DELAY + TICK);
    EXPECT_TRUE(static_cast<SetUI*>(settings)->isCanTouch());
}

// Outside China only Back and the Facebook and Twitter buttons show, side by side at 35 % and
// 65 % of the container's width, 20 % up; the chat texts are hidden.
TEST_F(AboutTest, TheLayoutByLanguage)
{
    const std::set<std::string> all = {"BackBT", "WebBT", "FacebookBT", "WeiboBT", "TwitterBT", "QQText", "WeixinText"};
    struct Case {
        engine::LanguageType language;
        std::set<std::string> shown;
    };
    const Case cases[] = {
        {engine::LanguageType::English, {"BackBT", "FacebookBT", "TwitterBT"}},
        {engine::LanguageType::Chinese, all},
    };
    for (const Case& c : cases) {
        setLanguage(c.language);
        AboutUI* about = openCredits();
        for (const std::string& name : all)
            EXPECT_EQ(find(about, name)->isVisible(), c.shown.count(name) == 1) << name;
        if (c.language != engine::LanguageType::English)
            continue;
        const engine::Size inner = about->getScrollView()->getInnerContainerSize();
        EXPECT_EQ(find(about, "FacebookBT")->getPosition(), engine::Vec2(0.35f * inner.width, 0.2f * inner.height));
        EXPECT_EQ(find(about, "TwitterBT")->getPosition(), engine::Vec2(0.65f * inner.width, 0.2f * inner.height));
        EXPECT_EQ(find(about, "AboutText")->getPositionY(), 0.28f * inner.height);
    }
}

// At the end of the roll the link buttons are on screen: each opens its page 0.3 s after the
// press and the screen takes touches again 1 s after it.
TEST_F(AboutTest, LinksOpenTheirPagesAndLockTheScreenForASecond)
{
    struct Case {
        engine::LanguageType language;
        std::vector<std::pair<const char*, std::string>> links;
    };
    const Case cases[] = {
        {engine::LanguageType::English,
         {{"TwitterBT", MakerLinks::twitterPage()}, {"FacebookBT", MakerLinks::facebookPage()}}},
        {engine::LanguageType::Chinese, {{"WebBT", MakerLinks::gamesPage()}, {"WeiboBT", MakerLinks::weiboPage()}}},
    };
    for (const Case& c : cases) {
        setLanguage(c.language);
        AboutUI* about = openCredits();
        // Rolled to the end at once, as the player may scroll it.
        ASSERT_GE(untilRolling(about, 6), 0);
        about->getScrollView()->stopAutoScroll();
        about->getScrollView()->jumpToBottom();
        // The touch the roll gave back is all in place.
        advance(CREDITS_TOUCH_LOCK_SECONDS + TICK);
        for (const auto& [button, url] : c.links) {
            SCOPED_TRACE(button);
            m_openedUrls.clear();
            test::TouchDriver::tapNode(find(about, button));
            EXPECT_FALSE(about->isCanTouch());
            advance(CREDITS_LINK_DELAY - TICK);
            EXPECT_TRUE(m_openedUrls.empty());
            advance(2 * TICK);
            EXPECT_EQ(m_openedUrls, std::vector<std::string>{url});
            advance(CREDITS_TOUCH_LOCK_SECONDS - CREDITS_LINK_DELAY - 3 * TICK);
            EXPECT_FALSE(about->isCanTouch());
            advance(2 * TICK);
            EXPECT_TRUE(about->isCanTouch());
        }
    }
}

} // namespace
