/*
 * Loses a stage, then steps the fail screen through time and checks its heart bar, buttons, share
 * sheet and promotion corner. The tests take the screen from lose() on the frame it appears, press
 * its nodes by name and move on with tick() or advance(). Due times are often boxed in by one
 * check shortly before and one shortly after. Hearts, stored keys, Java calls and sounds are
 * shared state, so a test reads the starting value or clears the record before the press it
 * measures.
 */
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/ClippingNode.h"
#include "engine/ui/LoadingBar.h"
#include "game/data/DataMgr.h"
#include "game/screens/PromotionFollowUI.h"
#include "game/screens/ShopUI.h"
#include "game/services/QuelmAdsMgr.h"
#include "game/stage/FailUI.h"
#include "tests/game/stage/screens_world.h"

#include <set>

namespace {

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float SHOP_EXIT_SECONDS = 1.0f;

class FailTest : public stagetest::ScreensWorld {
protected:
    // Loses stage 5 by its one step; returns the fail screen as it is added, 1 s after the loss.
    FailUI* lose()
    {
        Stage1* stage = play(5);
        if (!stage)
            return nullptr;
        move(stage, "a", "b");
        // 180 frames are 3 s at 60 a second, against the 1 s the screen needs, so a screen that
        // never comes gives null and not an endless loop.
        for (int frame = 0; frame < 180; ++frame) {
            tick();
            if (auto* fail = dynamic_cast<FailUI*>(stage->getChildByName("FailUI")))
                return fail;
        }
        return nullptr;
    }

    static engine::LoadingBar* bar(FailUI* fail)
    {
        return dynamic_cast<engine::LoadingBar*>(UIHelper::getChild(fail, "HPBar"));
    }

    static void drainHearts()
    {
        // Goes by the hearts left, so any starting count works; it ends because lostHeart() lowers
        // getHeart().
        while (DataMgr::getInstance()->getHeart() > 0)
            DataMgr::getInstance()->lostHeart();
    }
};

TEST_F(FailTest, BuiltWithTitleHeartsAndLoopingAnimationsAndUsableAtOnce)
{
    // The node has no parent, so this reference keeps it alive while it is registered. It observes
    // from before lose(), so the screen's first events are caught too.
    auto observer = retainShared(engine::Node::create());
    std::vector<std::string> events;
    engine::NotificationCenter::getInstance().addObserver(
        observer.get(),
        [&events](engine::Ref* name) { events.push_back(static_cast<engine::StringObject*>(name)->getString()); },
        NOTIFACATION_TIMELINE_ACTION);
    FailUI* fail = lose();
    ASSERT_NE(fail, nullptr);
    DataMgr* inventory = DataMgr::getInstance();
    EXPECT_EQ(fail->getLocalZOrder(), 10000);
    EXPECT_TRUE(fail->isCanTouch());
    EXPECT_EQ(text(fail, "TitleText"), "Failed");
    EXPECT_EQ(text(fail, "HPText"),
              std::to_string(inventory->getHeart()) + " of " + std::to_string(inventory->getMaxHeart()));
    EXPECT_FLOAT_EQ(bar(fail)->getPercent(), 100) << "full hearts";
    EXPECT_EQ(fail->getTimeline()->getStartFrame(), 0) << "\"In\"";

    engine::Node* glow = UIHelper::getChild(UIHelper::getChild(fail, "BreathingNode"), "Glow");
    ASSERT_NE(glow, nullptr);
    // A frame dimmer than the one before counts as a wrap. 100 frames are about 1.67 s, room for
    // three half-second loops, so asking for two leaves the starting point in the loop open.
    int wraps = 0;
    uint8_t last = glow->getOpacity();
    for (int frame = 0; frame < 100; ++frame) {
        tick();
        wraps += glow->getOpacity() < last ? 1 : 0;
        last = glow->getOpacity();
    }
    EXPECT_GE(wraps, 2) << "the light loops every half second";
    EXPECT_GE(std::count(events.begin(), events.end(), "HpRunEvent"), 2) << "\"Run\" loops and re-posts its events";
    // The callback writes to the local vector by reference, so it must not outlive this test.
    engine::NotificationCenter::getInstance().removeAllObservers(observer.get());
}

TEST_F(FailTest, TheHeartBarDropsInTenStepsThenFollowsTheRestoreEveryThirdOfASecond)
{
    FailUI* fail = lose();
    ASSERT_NE(fail, nullptr);
    advance(0.1);
    ASSERT_FLOAT_EQ(bar(fail)->getPercent(), 100);
    DataMgr::getInstance()->lostHeart();
    // The next 0.3 s refresh starts the drop from 100 to 0: 90, 80, ... 0, 0.05 s apart.
    float seen = 100;
    std::vector<float> steps;
    // Only changes are recorded, so the frames between two steps add nothing. The refresh comes
    // within 0.3 s and ten steps take about 0.5 s, which fits in these 60 frames; stopping at ten
    // keeps the later rise out of the list.
    for (int frame = 0; frame < 60 && steps.size() < 10; ++frame) {
        tick();
        if (bar(fail)->getPercent() != seen) {
            seen = bar(fail)->getPercent();
            steps.push_back(seen);
        }
    }
    ASSERT_EQ(steps.size(), 10u);
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i], 90.0f - 10.0f * static_cast<float>(i), 0.01f) << i;

    // Moves the clock without running 30 s of frames; the wait below then lets a refresh read it.
    // 10 percent after 30 s means 300 s for a heart, so the tolerance of 0.5 percent is 1.5 s.
    engine::Clock::getInstance().advance(30);
    advance(0.35);
    EXPECT_NEAR(bar(fail)->getPercent(), 10, 0.5) << "a tenth of the way to the next heart";
    EXPECT_EQ(text(fail, "HPText"), std::to_string(DataMgr::getInstance()->getHeart()) + " of 10");
}

TEST_F(FailTest, RestartSpendsAHeartAtThePressAndReplacesTheStageAfterTwoPointSixSeconds)
{
    FailUI* fail = lose();
    ASSERT_NE(fail, nullptr);
    // Keeps the screen alive after the stage drops it, so that getParent() can still be read
    // below.
    auto held = retainShared(fail);
    Stage* stage = fail->getStage();
    const int hearts = DataMgr::getInstance()->getHeart();
    // Called for its side effect: reading the sounds also empties the list, so the next read holds
    // only what came after.
    soundsPlayed();
    tapNamed(fail, "RestartBT");
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 1);
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), hearts - 1) << "spent at the press";
    EXPECT_FALSE(fail->isCanTouch());
    EXPECT_EQ(fail->getHpTimeline()->getStartFrame(), 70) << "\"HpDown\"";
    EXPECT_NE(UIHelper::getChild(fail, "VNK2_hpdown1.plist"), nullptr);
    tapNamed(fail, "ToSelectBT");
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 0) << "no second choice";

    advance(0.35);
    EXPECT_LT(bar(fail)->getPercent(), 100) << "the bar drops at the next refresh";
    // Counted from the press, the checks fall at 0.95 s, 1.05 s, 2.5 s and 2.6 s. That boxes the
    // start of "Out" in around 1 s and the change of stage between 2.5 and 2.6 s.
    advance(0.6);
    EXPECT_EQ(fail->getTimeline()->getStartFrame(), 0);
    advance(0.1);
    EXPECT_EQ(fail->getTimeline()->getStartFrame(), 30) << "\"Out\" 1 s after the press";
    advance(1.45);
    EXPECT_EQ(held->getParent(), stage) << "not yet";
    EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene()), nullptr);
    advance(0.1);
    EXPECT_EQ(held->getParent(), nullptr) << "2.6 s after the press";
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(fade, nullptr);
    // The fade to the loading screen lasts 1.5 s in the map test, so the length tells the two ways
    // out apart.
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f) << "a restart, not the loading screen";
    EXPECT_EQ(fadingToLoading(), nullptr);
}

TEST_F(FailTest, WithoutHeartsRestartShowsTheTipThenTheShopAndSpendsNothing)
{
    drainHearts();
    FailUI* fail = lose();
    ASSERT_NE(fail, nullptr);
    Stage* stage = fail->getStage();
    tapNamed(fail, "RestartBT");
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 0);
    EXPECT_FALSE(fail->isCanTouch());
    EXPECT_EQ(text(stage, "GiftText"), "No hearts");
    // From the press, the shop is looked for at 1.7 s and 1.8 s, and touch at 2.7 s and 2.8 s, on
    // either side of 1.75 s and 2.75 s.
    advance(1.7);
    EXPECT_EQ(stage->getChildByName("ShopUI"), nullptr);
    advance(0.1);
    auto* shop = dynamic_cast<ShopUI*>(stage->getChildByName("ShopUI"));
    ASSERT_NE(shop, nullptr) << "1.75 s after the press";
    EXPECT_TRUE(shop->isStandalone());
    EXPECT_EQ(shop->getLocalZOrder(), 10000);
    EXPECT_EQ(fail->getParent(), stage) << "the fail screen stays under the shop";
    EXPECT_FALSE(fail->isCanTouch());
    advance(0.9);
    EXPECT_FALSE(fail->isCanTouch());
    advance(0.1);
    EXPECT_TRUE(fail->isCanTouch()) << "2.75 s after the press";
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 0);

    // Back from the shop: the fail screen is as the shop found it, and the stage stays locked.
    advance(0.3);
    test::TouchDriver::pressBack();
    advance(SHOP_EXIT_SECONDS + 1.0 / 60);
    EXPECT_EQ(stage->getChildByName("ShopUI"), nullptr);
    EXPECT_EQ(stage->getChildByName("FailUI"), fail);
    EXPECT_TRUE(fail->isCanTouch());
    EXPECT_FALSE(stage->isCanTouch());
}

TEST_F(FailTest, MapSpendsNoHeart)
{
    FailUI* fail = lose();
    ASSERT_NE(fail, nullptr);
    const int hearts = DataMgr::getInstance()->getHeart();
    soundsPlayed();
    tapNamed(fail, "ToSelectBT");
    EXPECT_FALSE(fail->isCanTouch());
    // The exit starts with the press itself here, while a restart begins it 1 s later.
    EXPECT_EQ(fail->getTimeline()->getStartFrame(), 30);
    advance(0.9);
    EXPECT_EQ(fadingToLoading(), nullptr);
    advance(0.15);
    float seconds = 0;
    LoadingUI* loading = fadingToLoading(&seconds);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getKind(), 2);
    EXPECT_FALSE(loading->isFromStart());
    EXPECT_FLOAT_EQ(seconds, 1.5f);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), 1);
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), hearts);
}

// The third fail screen of a run asks the follow prompt 0.4 s after it is built; the first
// asking only starts the prompt's clock, so the fourth screen shows it on the stage.
TEST_F(FailTest, FollowPromptIsAskedFromTheThirdScreenOfARun)
{
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    for (int nth = 1; nth <= 4; ++nth) {
        SCOPED_TRACE(nth);
        FailUI* fail = lose();
        ASSERT_NE(fail, nullptr);
        Stage* stage = fail->getStage();
        advance(0.35);
        // The third screen writes the key between the checks at 0.35 s and 0.45 s. The fourth
        // finds it already stored, hence 3 in the first condition and 2 in the second.
        EXPECT_EQ(store.has(PromotionFollowUI::LAST_FOLLOW_TIME_KEY), nth > 3) << "not before 0.4 s";
        advance(0.1);
        EXPECT_EQ(store.has(PromotionFollowUI::LAST_FOLLOW_TIME_KEY), nth > 2);
        engine::Node* prompt = stage->getChildByName(PromotionFollowUI::NODE_NAME);
        ASSERT_EQ(prompt != nullptr, nth == 4);
        if (prompt) {
            EXPECT_EQ(prompt->getLocalZOrder(), 10000);
        }
    }
}

TEST_F(FailTest, ShareUsesTextsOneToFourOnly)
{
    FailUI* fail = lose();
    ASSERT_NE(fail, nullptr);
    Stage* stage = fail->getStage();
    advance(1.7);
    ASSERT_EQ(stage->getCsbNode()->getOpacity(), 0) << "the loss faded the picture out";
    std::set<std::string> messages;
    // Each seed makes one share, and the set drops repeats. Comparing the whole set at the end
    // shows both that all four texts come up and that no other one does within these 20 seeds.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        setRandomSeed(seed);
        engine::JavaBridge::getInstance().clearCalls();
        tapNamed(fail, "ShareBT");
        // While the shot is taken the screen is hidden and the faded picture is opaque again; both
        // are put back by 0.85 s, before touch returns.
        EXPECT_FALSE(fail->isVisible());
        EXPECT_EQ(stage->getCsbNode()->getOpacity(), 255);
        advance(0.85);
        engine::BackgroundFileWriter::getInstance().wait(); // the shot's file
        ASSERT_EQ(shares().size(), 1u);
        EXPECT_TRUE(fail->isVisible());
        EXPECT_EQ(stage->getCsbNode()->getOpacity(), 0);
        messages.insert(shares().front().at(1));
        advance(0.2);
        ASSERT_TRUE(fail->isCanTouch());
    }
    EXPECT_EQ(messages, (std::set<std::string>{"share 1", "share 2", "share 3", "share 4"}));
}

TEST_F(FailTest, PromotionIconOpensTheStoreEvenWhileTouchIsOffAndMovesOnWhenLeft)
{
    promote({"a", "b"});
    FailUI* fail = lose();
    ASSERT_NE(fail, nullptr);
    ASSERT_TRUE(fail->isShowQuelm());
    // A copy, because the current app has moved on by the last check.
    const std::string shown = QuelmAdsMgr::getInstance()->getCurAppInfo().appId;
    engine::Node* icon = UIHelper::getChild(fail, "iconSprite");
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(dynamic_cast<engine::ClippingNode*>(icon->getParent()), nullptr);
    EXPECT_TRUE(UIHelper::getChild(fail, "AdsMaskRound")->isVisible());
    EXPECT_FALSE(UIHelper::getChild(fail, "AdsMask")->isVisible());

    tapNamed(fail, "ToSelectBT");
    ASSERT_FALSE(fail->isCanTouch());
    engine::JavaBridge::getInstance().clearCalls();
    tapNamed(fail, "AdsPanel");
    ASSERT_EQ(javaCalls("openUrl").size(), 1u);
    EXPECT_EQ(javaCalls("openUrl").front().at(0), "https://play.example/" + shown);

    // 2.7 s in all: the 1 s exit, the 1.5 s fade and a little over, so the old scene has gone and
    // taken the screen with it.
    advance(1.1 + 1.6);
    EXPECT_NE(QuelmAdsMgr::getInstance()->getCurAppInfo().appId, shown) << "left with the scene";
}

TEST_F(FailTest, WithoutAPromotionTheCornerIsEmpty)
{
    // An app is on offer, so the empty corner comes from the switch below and not from an empty
    // list.
    promote({"a"});
    javaVersionCode(0); // ads off
    FailUI* fail = lose();
    ASSERT_NE(fail, nullptr);
    EXPECT_FALSE(fail->isShowQuelm());
    EXPECT_FALSE(UIHelper::getChild(fail, "AdsMaskRound")->isVisible());
    EXPECT_EQ(UIHelper::getChild(fail, "iconSprite"), nullptr);
    tapNamed(fail, "AdsPanel");
    EXPECT_TRUE(javaCalls("openUrl").empty());
}

} // namespace
