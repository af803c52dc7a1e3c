#include "engine/layout/ActionTimeline.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Random.h"
#include "engine/ui/Text.h"
#include "game/map/SelectBTsUI.h"
#include "game/screens/PromotionActionUI.h"
#include "game/screens/PromotionShareUI.h"
#include "game/screens/ShowAdsUI.h"
#include "game/stage/GameUI.h"
#include "game/ui/Retained.h"
#include "tests/game/screens/ShopWorld.h"

namespace {

using shoptest::ShopWorld;
using test::TouchDriver;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float PROMOTION_OUT_SECONDS = 0.5833333f;
constexpr float PROMOTION_STAY_SECONDS = 15.0f;
constexpr float SHARE_EXIT_SECONDS = 1.0f;
constexpr float SHARE_GIFT_UI_DELAY = 0.2f;
constexpr float SHARE_TOUCH_ON_DELAY = 0.41666666f;
constexpr float ADS_EXIT_SECONDS = 1.0f;

constexpr double TICK = 1.0 / 60;

class PromotionTest : public ShopWorld {
protected:
    static std::size_t childCount(engine::Node* node)
    {
        std::vector<engine::Node*> all;
        UIHelper::getChildren(node, all);
        return all.size();
    }
    static PromotionActionUI* floatPack(engine::Node* opener, int kind)
    {
        auto* pack = new PromotionActionUI();
        pack->init(opener, kind);
        opener->addChild(pack, 10001);
        pack->release();
        return pack;
    }
    // An interstitial the ads manager reports ready.
    static void interstitialReady()
    {
        engine::JavaBridge::getInstance().install(JavaClass::ADS_MGR, "interstitialReady", "(Ljava/lang/String;)Z",
                                                  [](const engine::JavaArgs&) { return engine::JavaValue(true); });
    }
};

// Both entries turn every caller away and leave the parent as it was.
TEST_F(PromotionTest, EntriesDeclineAndLeaveTheirParentAsItIs)
{
    auto declines = [](engine::Node* parent, int kind) {
        const std::size_t before = childCount(parent);
        EXPECT_FALSE(PromotionShareUI::showUI(parent, kind, 10000));
        PromotionActionUI::showPromotionActionUI(parent, 10001, kind);
        EXPECT_EQ(childCount(parent), before);
    };
    Stage1* stage = enterStage(5);
    ASSERT_NE(stage, nullptr);
    declines(stage, 3);
    declines(mapReady(), 2);
}

// Sending the pack away: nothing without one; with one it goes out once ("Out", then away
// 7/12 s later) and a second call finds it leaving.
TEST_F(PromotionTest, DoPromotionUIOutSendsAPackAwayOnce)
{
    SelectLayer* layer = mapReady();
    const std::size_t before = childCount(layer);
    UIHelper::doPromotionUIOut(layer);
    EXPECT_EQ(childCount(layer), before);

    PromotionActionUI* pack = floatPack(layer, 2);
    advance(0.5);
    ASSERT_FALSE(pack->isGoingOut());
    UIHelper::doPromotionUIOut(layer);
    EXPECT_TRUE(pack->isGoingOut());
    EXPECT_FALSE(pack->isCanTouch());
    const engine::AnimationInfo out = pack->getTimeline()->getAnimationInfo("Out");
    EXPECT_EQ(pack->getTimeline()->getStartFrame(), out.startIndex);
    advance(0.3);
    UIHelper::doPromotionUIOut(layer);
    advance(PROMOTION_OUT_SECONDS - 0.3 - 2 * TICK);
    EXPECT_EQ(layer->getChildByName("PromotionActionUI"), pack) << "the second call did not restart its way out";
    advance(3 * TICK);
    EXPECT_EQ(layer->getChildByName("PromotionActionUI"), nullptr);
}

// The map's ways into its own screens, a stage's button and the bar's, send a floating pack
// away first.
TEST_F(PromotionTest, TheMapSendsItsPackAwayWhenItOpensAScreen)
{
    SelectLayer* layer = mapReady();
    PromotionActionUI* pack = floatPack(layer, 2);
    advance(0.5);
    tapButton(button(3));
    EXPECT_TRUE(pack->isGoingOut());

    layer = mapReady();
    pack = floatPack(layer, 2);
    advance(0.5);
    test::TouchDriver::tapNode(UIHelper::getChild(layer->m_selectBTsUI, "ShopBT"));
    EXPECT_TRUE(pack->isGoingOut());
}

// Built directly, the pack floats in and runs, leaves by itself after 15 s, and a tap on it
// breaks it open: the sound, and the ad offer over its opener when an interstitial is ready and
// the draw is below one half.
TEST_F(PromotionTest, PackFloatsLeavesAfterFifteenSecondsAndBreaksOpenOnATap)
{
    Stage1* stage = enterStage(5);
    ASSERT_NE(stage, nullptr);
    PromotionActionUI* pack = floatPack(stage, 3);
    advance(0.5);
    const engine::AnimationInfo run = pack->getTimeline()->getAnimationInfo("Run");
    EXPECT_EQ(pack->getTimeline()->getStartFrame(), run.startIndex) << "in, then floating";
    advance(PROMOTION_STAY_SECONDS - 0.5 - TICK);
    EXPECT_FALSE(pack->isGoingOut());
    advance(2 * TICK);
    EXPECT_TRUE(pack->isGoingOut());
    advance(PROMOTION_OUT_SECONDS + TICK);
    EXPECT_EQ(stage->getChildByName("PromotionActionUI"), nullptr);

    interstitialReady();
    pack = floatPack(stage, 3);
    advance(0.5);
    soundsPlayed();
    TouchDriver::tap({10, 10});
    EXPECT_FALSE(pack->isGoingOut()) << "a touch off the pack is not claimed";
    engine::Random::getInstance().force(0);
    TouchDriver::tapNode(node(pack, "PromotionPack"));
    EXPECT_TRUE(pack->isGoingOut());
    EXPECT_EQ(countSound(soundsPlayed(), "promotion_break.wav"), 1);
    auto* offer = dynamic_cast<ShowAdsUI*>(stage->getChildByName("ShowAdsUI"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), 10002);
    EXPECT_EQ(offer->getKind(), 3);
}

// The ad offer dims its stage itself on entering, and on leaving fades it back in and tells the
// display, which gives the stage its touch back.
TEST_F(PromotionTest, AdOfferDimsItsOpenerAndTellsItWhenItLeaves)
{
    Stage1* stage = enterStage(5);
    ASSERT_NE(stage, nullptr);
    int exits = 0;
    auto observer = retainShared(engine::Node::create());
    engine::NotificationCenter::getInstance().addObserver(
        observer.get(), [&exits](engine::Ref*) { ++exits; }, NOTIFICATION_SHOW_ADSUI_EXIT);
    auto* offer = new ShowAdsUI();
    offer->init(3);
    stage->addChild(offer, 10002);
    offer->release();
    EXPECT_FALSE(stage->isCanTouch());
    advance(0.3 + TICK);
    EXPECT_EQ(stage->getCsbNode()->getOpacity(), 0);
    EXPECT_EQ(static_cast<engine::Text*>(node(offer, "WatchText"))->getString(), "Watch a short video and get a gift!");
    TouchDriver::pressBack();
    EXPECT_FALSE(offer->isCanTouch());
    advance(ADS_EXIT_SECONDS - 2 * TICK);
    EXPECT_EQ(exits, 0);
    advance(2 * TICK);
    EXPECT_EQ(stage->getChildByName("ShowAdsUI"), nullptr);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(stage->isCanTouch());
    advance(0.3 + TICK);
    EXPECT_EQ(stage->getCsbNode()->getOpacity(), 255);
}

// Built directly, the share pop-up shares the gift picture; a success plays the purchase
// sound, gives a prop (a heart while none is unlocked), shows the gift 0.2 s later and closes,
// giving the stage back without touching the music.
TEST_F(PromotionTest, SharePopUpGrantsItsGiftAndGivesTheStageBack)
{
    Stage1* stage = enterStage(5);
    ASSERT_NE(stage, nullptr);
    keepHearts(1);
    stage->setIsCanTouch(false);
    stage->gamesFadeAction(0.3f, true);
    auto* popup = new PromotionShareUI();
    ASSERT_TRUE(popup->init(stage, 3));
    stage->addChild(popup, 10000);
    popup->release();
    EXPECT_EQ(popup->getGiftType(), PromotionShareUI::SHARE_GIFT_PROP);
    EXPECT_EQ(popup->getStage(), stage);
    advance(SHARE_TOUCH_ON_DELAY + TICK);
    tapNamed(popup, "ShareBT");
    EXPECT_FALSE(popup->isCanTouch());
    advance(1.0);
    engine::BackgroundFileWriter::getInstance().wait(); // the shot's file
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_EQ(std::get<std::string>(shares().front()[3]), "screenshoot_vnk2.png");
    soundsPlayed();
    const int hints = DataMgr::getInstance()->getProp(HINTS_PROP_KEY);
    shareSucceeds();
    const std::vector<std::string> played = soundsPlayed();
    EXPECT_EQ(countSound(played, "purchase_success.wav"), 1);
    // A new save has no prop unlocked: the gift is a heart.
    EXPECT_EQ(hearts(), 2);
    EXPECT_EQ(DataMgr::getInstance()->getProp(HINTS_PROP_KEY), hints);
    advance(SHARE_GIFT_UI_DELAY + TICK);
    ASSERT_NE(stage->getChildByName("GiftUI"), nullptr);
    EXPECT_FALSE(popup->isCanTouch());
    advance(SHARE_EXIT_SECONDS);
    EXPECT_EQ(stage->getChildByName("PromotionShareUI"), nullptr);
    EXPECT_TRUE(stage->isCanTouch());
    const std::vector<std::string> after = soundsPlayed();
    EXPECT_EQ(countSound(after, "game_bgm.wav") + countSound(after, "purchase_bgm.wav"), 0) << "no music";
}

} // namespace
