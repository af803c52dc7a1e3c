#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Text.h"
#include "game/resources/TextMgr.h"
#include "game/screens/ConfirmPromotionFollow.h"
#include "game/screens/PromotionFollowUI.h"
#include "game/services/MakerLinks.h"
#include "tests/game/screens/ShopWorld.h"

#include <functional>

namespace {

using shoptest::ShopWorld;
using test::TouchDriver;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float CONFIRM_FOLLOW_EXIT_SECONDS = 1.0f;
constexpr float CONFIRM_FOLLOW_FAIL_LOCK_SECONDS = 1.0f;
constexpr float CONFIRM_FOLLOW_FOLLOW_DELAY = 0.3f;
constexpr float FOLLOW_EXIT_SECONDS = 1.0f;
constexpr float FOLLOW_FOLLOW_DELAY = 0.3f;
constexpr float FOLLOW_TOUCH_ON_DELAY = 0.41666666f;

constexpr double TICK = 1.0 / 60;

class FollowTest : public ShopWorld {
protected:
    void SetUp() override
    {
        ShopWorld::SetUp();
        m_parent = plainScreen();
    }

    PromotionFollowUI* prompt() const
    {
        return dynamic_cast<PromotionFollowUI*>(m_parent->getChildByName(PromotionFollowUI::NODE_NAME));
    }
    ConfirmPromotionFollow* confirmation() const
    {
        return dynamic_cast<ConfirmPromotionFollow*>(m_parent->getChildByName("ConfirmPromotionFollow"));
    }
    // The first asking only starts the clock; one a second later shows the prompt.
    PromotionFollowUI* shownPrompt()
    {
        PromotionFollowUI::showUI(m_parent, 10000);
        engine::Clock::getInstance().advance(1);
        PromotionFollowUI::showUI(m_parent, 10000);
        return prompt();
    }
    static std::vector<std::string> openedLinks()
    {
        std::vector<std::string> links;
        for (const engine::JavaBridge::Call& call : engine::JavaBridge::getInstance().calls())
            if (call.method == "openUrl")
                links.push_back(std::get<std::string>(call.args[0]));
        return links;
    }
    static bool following() { return store().getBool(IS_FOLLOWING_KEY, false); }

    engine::Node* m_parent = nullptr;
};

// Each step waits that many seconds on the wall clock, asks, and finds the prompt shown or not
// (a shown prompt is then taken away, as its back button would).
TEST_F(FollowTest, ShownOnTheSecondAskingThenOnceADay)
{
    const std::vector<std::pair<double, bool>> steps = {{0, false}, {0, false}, {1, true}, {86400 - 1, false},
                                                        {1, false}, {1, true},  {5, false}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Clock::getInstance().advance(steps[i].first);
        PromotionFollowUI::showUI(m_parent, 10000);
        PromotionFollowUI* shown = prompt();
        ASSERT_EQ(shown != nullptr, steps[i].second);
        EXPECT_TRUE(store().has(PromotionFollowUI::LAST_FOLLOW_TIME_KEY)) << "the clock starts at the first asking";
        if (shown) {
            EXPECT_EQ(shown->getLocalZOrder(), 10000);
            EXPECT_TRUE(store().getBool(PromotionFollowUI::IS_SHOW_FOLLOWED_KEY));
            EXPECT_EQ(store().getDouble(PromotionFollowUI::LAST_FOLLOW_TIME_KEY),
                      std::floor(engine::Clock::getInstance().nowSeconds()));
            shown->removeFromParent();
        }
    }
}

// Never shown with the social switch off (a Java side that answers), once the gift was
// received, or a second time while it is on screen.
TEST_F(FollowTest, NeverShownWhenSwitchedOffRewardedOrAlreadyThere)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"switch off", [] { adsOff(); }},
        {"gift received", [] { store().setBool(FOLLOW_GIFT_KEY, true); }},
        {"already there", [this] { ASSERT_NE(shownPrompt(), nullptr); }},
    };
    for (const auto& [what, setUp] : cases) {
        SCOPED_TRACE(what);
        setUp();
        const std::size_t before = m_parent->getChildrenCount();
        EXPECT_EQ(shownPrompt() != nullptr, before == 1);
        EXPECT_EQ(m_parent->getChildrenCount(), before);
        for (engine::Node* child : std::vector<engine::Node*>(m_parent->getChildren()))
            child->removeFromParent();
        engine::JavaBridge::getInstance().uninstallAll();
        store().remove(FOLLOW_GIFT_KEY);
    }
}

// Elsewhere than on a Chinese device the follow button opens the Facebook page 0.3 s after its
// release and records the follow; the back key does nothing during the first 5/12 s.
TEST_F(FollowTest, KoreanDeviceOpensTheFacebookPageAndRecordsTheFollow)
{
    setLanguage(engine::LanguageType::Korean);
    PromotionFollowUI* shown = shownPrompt();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(static_cast<engine::Text*>(node(shown, "FollowTitleText"))->getString(),
              TextMgr::VALUE("PROMOTION_TEXT_FOLLOWTITLE"));
    EXPECT_EQ(static_cast<engine::Text*>(node(shown, "FollowTitleText"))->getFontName(), "Korean.ttf");
    keysHeardBelow();
    advance(FOLLOW_TOUCH_ON_DELAY - 2 * TICK);
    TouchDriver::pressBack();
    EXPECT_EQ(keysHeardBelow(), 1) << "not taken before 5/12 s";
    EXPECT_FALSE(shown->isCanTouch());
    tick();
    EXPECT_TRUE(shown->isCanTouch());
    tapNamed(shown, "FollowBT");
    EXPECT_FALSE(shown->isCanTouch());
    advance(FOLLOW_FOLLOW_DELAY - 2 * TICK);
    EXPECT_TRUE(openedLinks().empty());
    EXPECT_FALSE(following());
    advance(2 * TICK);
    EXPECT_EQ(openedLinks(), std::vector<std::string>{MakerLinks::facebookPage()});
    EXPECT_TRUE(following());
    EXPECT_EQ(UIHelper::m_inFollowTime, static_cast<time_t>(std::floor(engine::Clock::getInstance().nowSeconds())));
    advance(FOLLOW_EXIT_SECONDS + TICK);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(confirmation(), nullptr);
}

// On a Chinese device the prompt gives way to the confirmation; a messaging app that cannot be
// opened brings the notice, which leaves at its run's end, and locks the confirmation for 1 s;
// one that opens records the follow and closes it.
TEST_F(FollowTest, ChineseDeviceConfirmsThenTheMessagingAppOrItsNotice)
{
    setLanguage(engine::LanguageType::Chinese);
    PromotionFollowUI* shown = shownPrompt();
    ASSERT_NE(shown, nullptr);
    advance(FOLLOW_TOUCH_ON_DELAY + TICK);
    tapNamed(shown, "FollowBT");
    advance(FOLLOW_FOLLOW_DELAY + FOLLOW_EXIT_SECONDS - TICK);
    EXPECT_EQ(confirmation(), nullptr);
    advance(2 * TICK);
    ConfirmPromotionFollow* confirm = confirmation();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(confirm->getLocalZOrder(), 10000);
    EXPECT_TRUE(confirm->isCanTouch());
    EXPECT_FALSE(following());
    EXPECT_TRUE(openedLinks().empty());

    tapNamed(confirm, "GoWeixinBT");
    advance(CONFIRM_FOLLOW_FOLLOW_DELAY + TICK);
    engine::Node* notice = m_parent->getChildByName("NoweixinUI");
    ASSERT_NE(notice, nullptr) << "no messaging app without a Java side";
    EXPECT_EQ(notice->getLocalZOrder(), 10000);
    EXPECT_EQ(static_cast<engine::Text*>(node(notice, "NoweixinText"))->getString(), TextMgr::VALUE("NOWEIXIN_TEXT"));
    EXPECT_FALSE(confirm->isCanTouch());
    EXPECT_FALSE(following());
    advance(CONFIRM_FOLLOW_FAIL_LOCK_SECONDS);
    EXPECT_TRUE(confirm->isCanTouch());
    const engine::AnimationInfo run = engine::LayoutLoader::createTimeline("noweixin.csb")->getAnimationInfo("Run");
    advance((run.endIndex - run.startIndex) / 60.0 - CONFIRM_FOLLOW_FAIL_LOCK_SECONDS + 2 * TICK);
    EXPECT_EQ(m_parent->getChildByName("NoweixinUI"), nullptr) << "gone at its run's end";
    EXPECT_EQ(confirmation(), confirm);

    engine::JavaBridge::getInstance().install(JavaClass::SHARE, "followWecaht", "(Ljava/lang/String;)Z",
                                              [](const engine::JavaArgs&) { return engine::JavaValue(true); });
    tapNamed(confirm, "GoWeixinBT");
    advance(CONFIRM_FOLLOW_FOLLOW_DELAY + TICK);
    EXPECT_TRUE(following());
    EXPECT_EQ(m_parent->getChildByName("NoweixinUI"), nullptr);
    advance(CONFIRM_FOLLOW_EXIT_SECONDS);
    EXPECT_EQ(confirmation(), nullptr);
}

} // namespace
