#include "engine/java/JavaBridge.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/data/DataMgr.h"
#include "game/guide/GuideUI.h"
#include "game/resources/SoundMgr.h"
#include "game/resources/TextMgr.h"
#include "game/screens/RateUI.h"
#include "game/screens/SetUI.h"
#include "game/screens/ShopUI.h"
#include "game/services/JavaCall.h"
#include "game/services/PackageUtil.h"
#include "tests/game/map/StoryWorld.h"

namespace {

using maptest::StoryWorld;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float RATE_MAP_FADE_SECONDS = 0.5f;
constexpr long long RATE_WAIT_SECONDS = 172801;
constexpr float SETTINGS_CLOSE_SECONDS = 1.25f;
constexpr float SETTINGS_TOUCH_ON_DELAY = 0.41666666f;

struct Flags {
    bool shown;
    bool hidden;
    bool outPending;
    bool inPending;
};

std::ostream& operator<<(std::ostream& out, const Flags& f)
{
    return out << "shown " << f.shown << ", hidden " << f.hidden << ", out pending " << f.outPending << ", in pending "
               << f.inPending;
}

bool operator==(const Flags& a, const Flags& b)
{
    return a.shown == b.shown && a.hidden == b.hidden && a.outPending == b.outPending && a.inPending == b.inPending;
}

class BarTest : public StoryWorld {
protected:
    static SelectBTsUI* bar() { return map()->m_selectBTsUI; }
    static Flags flags() { return {bar()->isShown(), bar()->isHidden(), bar()->isOutPending(), bar()->isInPending()}; }
    // Where the bar's buttons stand: 0 in full view, far below the screen when out.
    static float barY() { return UIHelper::getChild(bar(), "BTsPanel")->getPositionY(); }
    static engine::Node* barButton(const char* name) { return UIHelper::getChild(bar(), name); }
    static int clicks() { return countSound(soundsPlayed(), "click.wav"); }
};

// Requests of the map and the screens over it, and the bar's end events between them. Starting
// shown (the map's own "In" over) or hidden (an "Out" over). The animations that take the bar
// out for a screen ("StroyOut", "ShopOut", "SetOut") and bring it back count as "Out" and "In"
// at their end, so the "In" of a closing screen brings the bar back, and one started over "In"
// or "Out" does not leave the bar stuck between the two.
TEST_F(BarTest, TheBarsFlagsAfterItsRequestsAndEndEvents)
{
    struct Step {
        const char* name;
        bool delayed;
        double wait;
    };
    struct Row {
        const char* what;
        bool fromHidden;
        std::vector<Step> steps;
        Flags after;
    };
    const Flags SHOWN{true, false, false, false};
    const Flags HIDDEN{false, true, false, false};
    const std::vector<Row> rows = {
        {"Out", false, {{"Out", false, 1}}, HIDDEN},
        {"In while shown does nothing", false, {{"In", false, 1}}, SHOWN},
        {"In during Out comes after it, 0.7 s later", false, {{"Out", false, 0.1}, {"In", false, 1.6}}, SHOWN},
        {"StroyOut then StroyIn", false, {{"StroyOut", false, 0.6}, {"StroyIn", false, 0.8}}, SHOWN},
        {"StroyOut then a pop-up's In", false, {{"StroyOut", false, 0.6}, {"In", false, 0.8}}, SHOWN},
        {"ShopOut then the shop's In", false, {{"ShopOut", false, 1}, {"In", false, 0.8}}, SHOWN},
        {"SetOut then the settings' In", false, {{"SetOut", false, 1}, {"In", false, 0.8}}, SHOWN},
        {"StroyOut over Out", false, {{"Out", false, 0.1}, {"StroyOut", false, 0.6}}, HIDDEN},
        {"StroyOut over Out, then In",
         false,
         {{"Out", false, 0.1}, {"StroyOut", false, 0.6}, {"In", false, 0.8}},
         SHOWN},
        {"In", true, {{"In", false, 1}}, SHOWN},
        {"Out while hidden does nothing", true, {{"Out", false, 1}}, HIDDEN},
        {"Out during In comes at its end", true, {{"In", false, 0.1}, {"Out", false, 1.5}}, HIDDEN},
        {"In during In stays pending", true, {{"In", false, 0.1}, {"In", false, 1}}, {true, false, false, true}},
        {"A delayed In", true, {{"In", true, 1.5}}, SHOWN},
        {"StroyOut over In", true, {{"In", false, 0.1}, {"StroyOut", false, 0.6}}, HIDDEN},
        {"StroyOut over In, then StroyIn",
         true,
         {{"In", false, 0.1}, {"StroyOut", false, 0.6}, {"StroyIn", false, 0.8}},
         SHOWN},
    };
    playedUpTo(5);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        openReady();
        ASSERT_EQ(flags(), SHOWN);
        if (row.fromHidden) {
            bar()->doAction("Out", false);
            advance(1);
            ASSERT_EQ(flags(), HIDDEN);
        }
        for (const Step& step : row.steps) {
            bar()->doAction(step.name, step.delayed);
            advance(step.wait);
        }
        EXPECT_EQ(flags(), row.after);
        if (row.after.shown)
            EXPECT_FLOAT_EQ(barY(), 0) << "in view";
        else
            EXPECT_LT(barY(), -150) << "out of sight";
    }
}

// "In" with the delayed flag tries every 0.7 s, the first time 0.7 s after the request.
TEST_F(BarTest, ADelayedInTriesEverySevenTenthsOfASecond)
{
    playedUpTo(5);
    openReady();
    bar()->doAction("Out", false);
    advance(1);
    bar()->doAction("In", true);
    advance(0.7 - TICK);
    EXPECT_TRUE(bar()->isHidden());
    advance(2 * TICK);
    EXPECT_FALSE(bar()->isHidden());
    EXPECT_EQ(bar()->getPlaying(), "In");
}

// The end of "In" asks the rating prompt only after a win this run; a prompt that shows takes
// the bar out and fades the map, and its close brings both back.
TEST_F(BarTest, TheRatingHookAsksAfterAWinAndTheBarMakesWayForThePrompt)
{
    struct Row {
        const char* what;
        int wins;
        bool enabled;
        double since;
        bool shows;
    };
    const std::vector<Row> rows = {
        {"no win yet", 0, true, RATE_WAIT_SECONDS, false},
        {"after a win, not due yet", 1, true, RATE_WAIT_SECONDS - 5, false},
        {"after a win, rated already", 1, false, RATE_WAIT_SECONDS, false},
        {"after a win, due", 1, true, RATE_WAIT_SECONDS, true},
    };
    playedUpTo(5);
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UIHelper::m_successNums = row.wins;
        openMap();
        ASSERT_TRUE(waitFor([] { return bar()->getPlaying() == "In"; }, 4));
        // As the opening's "In" ends.
        const double stored = engine::Clock::getInstance().nowSeconds() + 0.4 - row.since;
        store.setString("KEY_RATE_VERSION", PackageUtil::version());
        store.setBool("KEY_RATE_ENABLE", row.enabled);
        store.setDouble("KEY_RATE_LAST_RATE_TIME", stored);
        advance(0.4 + TICK);
        RateUI* prompt = nullptr;
        for (engine::Node* child : bar()->getChildren())
            prompt = prompt ? prompt : dynamic_cast<RateUI*>(child);
        if (!row.shows) {
            EXPECT_EQ(prompt, nullptr);
            EXPECT_TRUE(bar()->isShown());
            EXPECT_DOUBLE_EQ(store.getDouble("KEY_RATE_LAST_RATE_TIME"), stored);
            continue;
        }
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->getLocalZOrder(), UIHelper::POPUP_Z);
        EXPECT_GT(store.getDouble("KEY_RATE_LAST_RATE_TIME"), stored);
        EXPECT_EQ(bar()->getPlaying(), "Out");
        EXPECT_FALSE(map()->isCanTouch());
        advance(0.5);
        EXPECT_TRUE(bar()->isHidden());
        EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 0);

        // "Yes", then "Later": the prompt closes and gives the map back.
        for (const char* answer : {"TID_RATE_HAPPY", "TID_RATE_LATER"}) {
            std::vector<engine::Node*> all;
            UIHelper::getChildren(prompt, all);
            engine::Node* button = nullptr;
            for (engine::Node* node : all)
                if (auto* b = dynamic_cast<engine::Button*>(node);
                    b && b->isVisible() && b->getParent()->isVisible() && b->getTitleText() == TextMgr::VALUE(answer))
                    button = b;
            ASSERT_NE(button, nullptr) << answer;
            test::TouchDriver::tapNode(button);
        }
        advance(RATE_MAP_FADE_SECONDS + 2 * TICK);
        EXPECT_TRUE(bar()->isShown());
        EXPECT_TRUE(map()->isCanTouch());
        EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 255);
    }
}

// A due rating prompt makes way for the map's tutorials: the collection book's, shown as the
// map opens, and the ending's, which follows the change of an ending won for the first time.
TEST_F(BarTest, TheRatingPromptWaitsWhileAMapTutorialIsDue)
{
    struct Row {
        const char* what;
        int won;
        bool collectGuide;
        int guideKind;
    };
    const std::vector<Row> rows = {
        {"the collection tutorial", 5, true, 2},
        {"the ending's first win", 23, false, 3},
    };
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        playedUpTo(row.won);
        firstWin(row.won);
        save()->setShowCollectGuide(row.collectGuide);
        UIHelper::m_successNums = 1;
        store.setString("KEY_RATE_VERSION", PackageUtil::version());
        store.setBool("KEY_RATE_ENABLE", true);
        store.setDouble("KEY_RATE_LAST_RATE_TIME", 0);
        openMap();
        ASSERT_TRUE(waitFor([&row] { return overlay<GuideUI>() && map()->getGuideKind() == row.guideKind; }, 6));
        advance(1);
        EXPECT_EQ(UIHelper::getChild(bar(), "RateUI"), nullptr);
        EXPECT_DOUBLE_EQ(store.getDouble("KEY_RATE_LAST_RATE_TIME"), 0) << "still due";
        overlay<GuideUI>()->removeFromParent();
        save()->setShowCollectGuide(false);
    }
}

// The shop button: the click, the map faded and locked, "ShopOut", and 1 s later the shop over
// the map. Closing the shop the way the shop does brings the bar back in.
TEST_F(BarTest, TheShopButtonOpensTheShopOverTheMapAndItsCloseBringsTheBarBack)
{
    playedUpTo(5);
    openReady();
    soundsPlayed();
    map()->setIsCanTouch(false);
    test::TouchDriver::tapNode(barButton("ShopBT"));
    advance(1.5);
    EXPECT_EQ(clicks(), 0) << "a locked map's bar takes no press";
    EXPECT_EQ(overlay<ShopUI>(), nullptr);
    EXPECT_TRUE(bar()->isShown());

    map()->setIsCanTouch(true);
    test::TouchDriver::tapNode(barButton("ShopBT"));
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(map()->isCanTouch());
    EXPECT_EQ(bar()->getPlaying(), "ShopOut");
    advance(1 - 2 * TICK);
    EXPECT_EQ(overlay<ShopUI>(), nullptr);
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 0);
    EXPECT_LT(barY(), -150);
    advance(2 * TICK);
    ShopUI* shop = overlay<ShopUI>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), UIHelper::POPUP_Z);
    EXPECT_EQ(shop->getKind(), 2);
    EXPECT_FALSE(shop->isStandalone());

    // What the shop does when it closes over the map.
    map()->fadeAction(0.3f, false);
    bar()->doAction("In", false);
    map()->setIsCanTouch(true);
    shop->removeFromParent();
    advance(0.5);
    EXPECT_TRUE(bar()->isShown());
    EXPECT_FLOAT_EQ(barY(), 0);
    EXPECT_TRUE(map()->isCanTouch());
}

// The settings open on the bar itself 1 s after "SetOut"; their Back gives the map and the bar
// back. The collection button leaves for the book through the loading screen.
TEST_F(BarTest, TheSettingsAndTheCollectionButtons)
{
    playedUpTo(5);
    openReady();
    test::TouchDriver::tapNode(barButton("SetBT"));
    EXPECT_EQ(bar()->getPlaying(), "SetOut");
    advance(1 + 2 * TICK);
    SetUI* settings = nullptr;
    for (engine::Node* child : bar()->getChildren())
        settings = settings ? settings : dynamic_cast<SetUI*>(child);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getLocalZOrder(), UIHelper::POPUP_Z);
    EXPECT_EQ(settings->getSelectLayer(), map());
    advance(SETTINGS_TOUCH_ON_DELAY + TICK);
    ASSERT_TRUE(settings->isCanTouch());
    tapOn(settings, "BackBT");
    advance(SETTINGS_CLOSE_SECONDS + 0.5);
    EXPECT_TRUE(map()->isCanTouch());
    EXPECT_TRUE(bar()->isShown());
    EXPECT_FLOAT_EQ(barY(), 0);

    soundsPlayed();
    test::TouchDriver::tapNode(barButton("CollectBT"));
    EXPECT_EQ(bar()->getPlaying(), "CollectOut");
    advance(1 - TICK);
    EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene()), nullptr);
    advance(3 * TICK);
    EXPECT_EQ(countSound(soundsPlayed(), "scene_change.wav"), 1);
    ASSERT_NE(loading(), nullptr);
    EXPECT_EQ(loading()->getKind(), 1);
}

// With the social switch off (a Java side that reports its version) the settings button is
// hidden and a tap where it would be does nothing.
TEST_F(BarTest, WithTheSocialSwitchOffTheSettingsButtonIsHidden)
{
    engine::JavaBridge::getInstance().install(JavaClass::PACKAGE_UTIL, "versionCode", "()I",
                                              [](const engine::JavaArgs&) { return engine::JavaValue{5}; });
    playedUpTo(5);
    openReady();
    engine::Node* set = barButton("SetBT");
    ASSERT_NE(set, nullptr);
    EXPECT_FALSE(set->isVisible());
    test::TouchDriver::tap(test::TouchDriver::worldCentre(set));
    advance(1.5);
    EXPECT_EQ(bar()->getPlaying(), "In");
    EXPECT_TRUE(map()->isCanTouch());
    engine::JavaBridge::getInstance().uninstallAll();
}

// The ad notifications: an ad panel's exit gives the map its touch, an interstitial's close
// resumes the music, a watched video gives a gift shown on the map 0.2 s later. The bar hears
// nothing once its map is gone.
TEST_F(BarTest, TheAdNotifications)
{
    playedUpTo(5);
    openReady();
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    map()->setIsCanTouch(false);
    center.post(NOTIFICATION_SHOW_ADSUI_EXIT, nullptr);
    EXPECT_TRUE(map()->isCanTouch());

    engine::AudioEngine::getInstance().clearCalls();
    center.post(NOTIFICATION_INTERSTITIAL_CLOSE, nullptr);
    bool resumed = false;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance().calls())
        resumed = resumed || (call.op == "resume" && call.id == SoundMgr::getInstance()->getMusicID());
    EXPECT_TRUE(resumed);

    spendHeartsDownTo(5);
    UIHelper::m_isMustGiftHp = true;
    center.post(NOTIFICATION_VIDEO_COMPLETED, nullptr);
    EXPECT_FALSE(UIHelper::m_isMustGiftHp);
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 6);
    advance(0.2 - TICK);
    EXPECT_EQ(UIHelper::getChild(map(), "GiftSprite"), nullptr);
    advance(2 * TICK);
    EXPECT_NE(UIHelper::getChild(map(), "GiftSprite"), nullptr);

    runScene(engine::Scene::create());
    center.post(NOTIFICATION_VIDEO_COMPLETED, nullptr);
    center.post(NOTIFICATION_SHOW_ADSUI_EXIT, nullptr);
    advance(0.5);
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 6);
}

} // namespace
