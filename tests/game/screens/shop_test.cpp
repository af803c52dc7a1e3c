#include "engine/layout/ActionTimeline.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Random.h"
#include "engine/scene/InputQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/StoryUI.h"
#include "game/stage/GameUI.h"
#include "game/stage/StopUI.h"
#include "game/ui/Retained.h"
#include "tests/game/screens/ShopWorld.h"

#include <cmath>
#include <optional>

namespace {

using engine::InputQueue;
using engine::Vec2;
using shoptest::ShopWorld;
using test::TouchDriver;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float SCREENSHOT_WAIT = 0.8f;
constexpr float MAP_OPEN_SCREEN_DELAY = 0.8f;
constexpr float SHOP_ADS_BT_INTERVAL = 0.5f;
constexpr float SHOP_EXIT_SECONDS = 1.0f;
constexpr float SHOP_GIFT_UI_DELAY = 0.2f;
constexpr float SHOP_TOUCH_ON_DELAY = 1.2f;
constexpr float STORY_EXIT_SECONDS = 1.0f;
constexpr float GIFT_UI_SECONDS = 1.75f;

constexpr double TICK = 1.0 / 60;
constexpr double NOW = test::AppHarness::EPOCH;

// The window rule on its own: what a tap finds with the stored time and count, and what it
// leaves stored.
struct GiftCase {
    const char* what;
    std::optional<double> lastTime; // none: never stored
    std::optional<int> count;
    int type;
    double lastTimeAfter;
    int countAfter;
};

class ShopGiftTypeTest : public test::AppHarnessTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(ShopGiftTypeTest, WindowStartsAtTheFirstTapAfterTheLastOneRanOut)
{
    const GiftCase& c = GetParam();
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    if (c.lastTime)
        store.setDouble(ShopUI::SHARE_LAST_TIME_KEY, *c.lastTime);
    if (c.count)
        store.setInt(ShopUI::SHARE_COUNTS_KEY, *c.count);
    auto shop = retainShared(ShopUI::create());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getGiftType(), c.type);
    EXPECT_EQ(store.getDouble(ShopUI::SHARE_LAST_TIME_KEY), c.lastTimeAfter);
    EXPECT_EQ(store.getInt(ShopUI::SHARE_COUNTS_KEY), c.countAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShopGiftTypeTest,
    ::testing::Values(GiftCase{"never", std::nullopt, std::nullopt, 0, NOW, 0},
                      GiftCase{"under a second counts as never", 0.7, 1, 0, NOW, 1},
                      GiftCase{"counted, 10 s in", NOW - 10, 1, 2, NOW - 10, 1},
                      GiftCase{"not counted yet, 10 s in", NOW - 10, 0, 0, NOW - 10, 0},
                      GiftCase{"counted, last second of the window", NOW - 86399, 1, 2, NOW - 86399, 1},
                      GiftCase{"counted, window over", NOW - 86400, 1, 0, NOW, 0},
                      GiftCase{"fraction of the stored second cut", NOW - 86398.5, 3, 2, NOW - 86398.5, 3}),
    [](const ::testing::TestParamInfo<GiftCase>& info) { return "case" + std::to_string(info.index); });

class ShopTest : public ShopWorld {
protected:
    // A stage locked and dimmed as its display or pause screen leaves it, with a shop over it.
    ShopUI* shopOverStage(Stage1*& stage)
    {
        stage = enterStage(5);
        if (!stage)
            return nullptr;
        stage->setIsCanTouch(false);
        stage->gamesFadeAction(0.3f, true);
        soundsPlayed();
        return addShop(stage, stage, 3);
    }
    static engine::Node* giftPopup(engine::Node* parent) { return parent->getChildByName("GiftUI"); }
};

// The share gift end to end: the first tap starts the window and the share of the gift picture;
// each success from the Java side's entry point gives a heart, and 0.2 s later the gift pop-up
// and one more in the count; once counted, a tap starts nothing.
TEST_F(ShopTest, ShareSuccessesGiveAHeartEachAndTheCountBlocksTheNextTap)
{
    Stage1* stage = nullptr;
    ShopUI* shop = shopOverStage(stage);
    ASSERT_NE(shop, nullptr);
    keepHearts(2);
    advance(SHOP_TOUCH_ON_DELAY - 3 * TICK);
    tapNamed(shop, "VideoBT");
    EXPECT_FALSE(store().has(ShopUI::SHARE_LAST_TIME_KEY)) << "a tap before 1.2 s is ignored";
    tapNamed(shop, "VideoBT");
    EXPECT_EQ(store().getDouble(ShopUI::SHARE_LAST_TIME_KEY), std::floor(engine::Clock::getInstance().nowSeconds()));
    advance(SCREENSHOT_WAIT - 2 * TICK);
    engine::BackgroundFileWriter::getInstance().wait();
    EXPECT_TRUE(shares().empty());
    advance(2 * TICK);
    engine::BackgroundFileWriter::getInstance().wait(); // the shot's file
    ASSERT_EQ(shares().size(), 1u);
    const engine::JavaArgs share = shares().front();
    EXPECT_EQ(std::get<std::string>(share[0]), "Colour Blocks");
    EXPECT_NE(std::get<std::string>(share[1]).find("Colour Blocks"), std::string::npos);
    EXPECT_NE(std::get<std::string>(share[2]).find("/store/apps/details?id="), std::string::npos);
    EXPECT_EQ(std::get<std::string>(share[3]), "screenshoot_vnk2.png");
    EXPECT_FALSE(engine::FileSystem::getInstance()
                     .fullPathForFilename(engine::FileSystem::getInstance().getWritablePath() + "screenshoot_vnk2.png")
                     .empty());

    for (int success = 1; success <= 2; ++success) {
        SCOPED_TRACE(success);
        shareSucceeds();
        EXPECT_EQ(hearts(), 2 + success);
        advance(SHOP_GIFT_UI_DELAY - TICK);
        EXPECT_EQ(store().getInt(ShopUI::SHARE_COUNTS_KEY), success - 1);
        EXPECT_EQ(giftPopup(stage), nullptr);
        advance(2 * TICK);
        EXPECT_EQ(store().getInt(ShopUI::SHARE_COUNTS_KEY), success);
        engine::Node* gift = giftPopup(stage);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->getLocalZOrder(), UIHelper::POPUP_Z);
        EXPECT_EQ(static_cast<engine::Text*>(node(gift, "GiftText"))->getString(), "You received 1!");
        advance(GIFT_UI_SECONDS);
        EXPECT_EQ(giftPopup(stage), nullptr);
    }
    tapNamed(shop, "VideoBT");
    advance(1.0);
    EXPECT_EQ(shares().size(), 1u) << "the window's gift is counted";

    // Gone from the scene, the shop hears no more successes.
    shop->doBack();
    advance(SHOP_EXIT_SECONDS + TICK);
    ASSERT_EQ(shopOn(stage), nullptr);
    shareSucceeds();
    EXPECT_EQ(hearts(), 4);
}

// With the ads switch off the tap clicks and starts the window, and shares nothing.
TEST_F(ShopTest, AdsOffTapStartsTheWindowOnly)
{
    adsOff();
    Stage1* stage = nullptr;
    ShopUI* shop = shopOverStage(stage);
    ASSERT_NE(shop, nullptr);
    advance(SHOP_TOUCH_ON_DELAY + TICK);
    soundsPlayed();
    tapNamed(shop, "VideoBT");
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 1);
    EXPECT_EQ(store().getDouble(ShopUI::SHARE_LAST_TIME_KEY), std::floor(engine::Clock::getInstance().nowSeconds()));
    EXPECT_EQ(store().getInt(ShopUI::SHARE_COUNTS_KEY), 0);
    advance(2.0);
    EXPECT_TRUE(shares().empty());
    EXPECT_EQ(UIHelper::getChild(engine::Director::getInstance().getRunningScene(), "loading_bar_00.png"), nullptr);
}

// Buttons and the back key act only from 1.2 s until "Out" starts; the key is taken from the
// screens under the shop all along. Closing over a stage brings back the game's music, the
// stage's picture and display and its touch, 1 s after "Out" starts.
TEST_F(ShopTest, LockedAtFirstAndDuringOutThenGivesTheStageBack)
{
    Stage1* stage = nullptr;
    ShopUI* shop = shopOverStage(stage);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getKind(), 3);
    EXPECT_EQ(shop->getStage(), stage);
    EXPECT_EQ(countSound(soundsPlayed(), "purchase_bgm.wav"), 1);
    keysHeardBelow();
    // The key and the tap's release arrive in the frame that ends the 1.2 s, before its step.
    advance(SHOP_TOUCH_ON_DELAY - 3 * TICK);
    EXPECT_FALSE(shop->getPageView()->isEnabled());
    TouchDriver::pressBack();
    tapNamed(shop, "BackBT");
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 0);
    ASSERT_EQ(shopOn(stage), shop);
    tick();
    EXPECT_EQ(keysHeardBelow(), 0) << "taken while locked";
    EXPECT_TRUE(shop->isCanTouch());
    EXPECT_TRUE(shop->getPageView()->isEnabled());
    EXPECT_EQ(shop->getTimeline()->getCurrentFrame(), shop->getTimeline()->getAnimationInfo("In").endIndex);

    TouchDriver::pressBack();
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 1);
    EXPECT_FALSE(shop->isCanTouch());
    EXPECT_EQ(shop->getTimeline()->getStartFrame(), shop->getTimeline()->getAnimationInfo("Out").startIndex);
    TouchDriver::pressBack();
    tapNamed(shop, "VideoBT");
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 0) << "nothing acts during \"Out\"";
    EXPECT_EQ(keysHeardBelow(), 0);
    advance(SHOP_EXIT_SECONDS - 5 * TICK);
    ASSERT_EQ(shopOn(stage), shop);
    EXPECT_FALSE(stage->isCanTouch());
    advance(2 * TICK);
    EXPECT_EQ(shopOn(stage), nullptr);
    EXPECT_TRUE(stage->isCanTouch());
    EXPECT_EQ(countSound(soundsPlayed(), "game_bgm.wav"), 1);
    advance(0.3 + TICK);
    EXPECT_EQ(stage->getCsbNode()->getOpacity(), 255);
    EXPECT_TRUE(shares().empty());
}

// Over the map: its music, the map faded back in, the bar's "In" and the map's touch. A
// standalone shop plays no music and leaves the screen under it as it is.
TEST_F(ShopTest, OverTheMapGivesTheMapBackAndStandaloneGivesNothing)
{
    SelectLayer* layer = mapReady();
    ASSERT_NE(layer, nullptr);
    for (bool standalone : {false, true}) {
        SCOPED_TRACE(standalone);
        // As the bar's shop button leaves it: out of sight, the map faded and locked.
        SelectBTsUI* bar = layer->m_selectBTsUI;
        bar->doAction("Out", false);
        layer->setIsCanTouch(false);
        layer->fadeAction(0.3f, true);
        advance(2.0);
        ASSERT_TRUE(bar->isHidden());
        soundsPlayed();
        ShopUI* shop = addShop(layer, standalone ? nullptr : layer, 2);
        EXPECT_EQ(shop->isStandalone(), standalone);
        EXPECT_EQ(shop->getSelectLayer(), standalone ? nullptr : layer);
        EXPECT_EQ(countSound(soundsPlayed(), "purchase_bgm.wav"), standalone ? 0 : 1);
        advance(SHOP_TOUCH_ON_DELAY + TICK);
        tapNamed(shop, "BackBT");
        advance(SHOP_EXIT_SECONDS + TICK);
        EXPECT_EQ(shopOn(layer), nullptr);
        const std::vector<std::string> played = soundsPlayed();
        if (standalone) {
            EXPECT_EQ(countSound(played, "choose_bgm.wav"), 0);
            EXPECT_TRUE(bar->isHidden());
            EXPECT_NE(bar->getPlaying(), "In");
            EXPECT_FALSE(layer->isCanTouch());
        } else {
            EXPECT_EQ(countSound(played, "choose_bgm.wav"), 1);
            EXPECT_EQ(bar->getPlaying(), "In");
            EXPECT_TRUE(layer->isCanTouch());
            advance(0.3 + TICK);
            EXPECT_EQ(layer->getSelectScroll()->getOpacity(), 255);
        }
    }
}

// The shop opens on the first page, or on the second when rand() / 2^31 is below one half.
TEST_F(ShopTest, OpensOnTheSecondPageHalfTheTime)
{
    engine::Node* layer = plainScreen();
    for (const auto& [forced, page] : {std::pair<uint32_t, int>{0x3fffff00, 1}, {0x40000000, 0}}) {
        SCOPED_TRACE(page);
        ShopUI* shop = addShop(layer, nullptr, -100);
        advance(SHOP_TOUCH_ON_DELAY - TICK);
        engine::Random::getInstance().force(forced);
        EXPECT_FALSE(shop->isCanTouch());
        tick();
        EXPECT_TRUE(shop->isCanTouch());
        engine::Random::getInstance().clearForced();
        advance(engine::PageView::TURN_SECONDS + TICK);
        EXPECT_EQ(shop->getPageView()->getCurrentPageIndex(), page);
        shop->removeFromParent();
    }
}

// Past the first or the last page the view follows the finger at half its travel and springs
// back to the centre in 0.1 s; with one page both ends pull and the page points hide.
TEST_F(ShopTest, PagePullAndSpringBack)
{
    engine::Node* layer = plainScreen();
    ShopUI* shop = addShop(layer, nullptr, -100);
    advance(SHOP_TOUCH_ON_DELAY - TICK);
    engine::Random::getInstance().force(0x40000000);
    advance(1.0);
    engine::PageView* pages = shop->getPageView();
    ASSERT_EQ(pages->getPageCount(), 2u);
    ASSERT_EQ(pages->getCurrentPageIndex(), 0);
    for (const char* name : {"PagePoint_0", "PagePoint_1"})
        EXPECT_TRUE(node(shop, name)->isVisible()) << name;
    EXPECT_EQ(node(shop, "PagePoint_0")->getOpacity(), 255);
    EXPECT_EQ(node(shop, "PagePoint_1")->getOpacity(), 150);

    // How far the view stands off the centre once the finger has slowly moved dx from where it
    // went down (too slowly to flick a page over).
    auto pull = [&](float dx) {
        const Vec2 from(320, 568);
        InputQueue::getInstance().touchBegan(0, from);
        tick();
        constexpr int steps = 30;
        for (int i = 1; i <= steps; ++i) {
            InputQueue::getInstance().touchMoved(0, from + Vec2(dx * i / steps, 0));
            tick();
        }
        const float offset = pages->getPositionX() - 320;
        InputQueue::getInstance().touchEnded(0, from + Vec2(dx, 0));
        tick();
        return offset;
    };
    EXPECT_FLOAT_EQ(pull(100), 50) << "right of the first page";
    advance(0.05);
    EXPECT_GT(pages->getPositionX(), 320);
    advance(0.05 + TICK);
    EXPECT_FLOAT_EQ(pages->getPositionX(), 320);
    EXPECT_FLOAT_EQ(pull(-60), 0) << "the first page is not the last";
    advance(1.0);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0) << "a short drag settles back";

    pages->removePageAtIndex(1);
    advance(0.2);
    for (const char* name : {"PagePoint_0", "PagePoint_1"})
        EXPECT_FALSE(node(shop, name)->isVisible()) << name;
    EXPECT_FLOAT_EQ(pull(-60), -30);
    advance(0.1 + TICK);
    EXPECT_FLOAT_EQ(pull(80), 40);
    advance(0.1 + TICK);
    EXPECT_FLOAT_EQ(pages->getPositionX(), 320);
}

// A layout node named "VideoText" hides the gift button for as long as the shop is open.
TEST_F(ShopTest, AVideoTextHidesTheGiftButton)
{
    engine::Node* layer = plainScreen();
    ShopUI* shop = addShop(layer, nullptr, -100);
    engine::Node* gift = node(shop, "VideoBT");
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(node(shop, "VideoText"), nullptr) << "the pack offers the gift";
    advance(1.0);
    EXPECT_TRUE(gift->isVisible());
    engine::Text* text = engine::Text::create("", "vnkd.ttf", 20);
    text->setName("VideoText");
    shop->addChild(text);
    advance(SHOP_ADS_BT_INTERVAL + TICK);
    EXPECT_FALSE(gift->isVisible());
    text->removeFromParent();
    advance(2.0);
    EXPECT_FALSE(gift->isVisible()) << "nothing shows it again";
}

// A standalone shop over the story page takes the back key while it is locked, so the page
// under it does not close at the same time; once touchable the key closes the shop alone.
TEST_F(ShopTest, BackKeyWhileLockedDoesNotReachTheStoryPage)
{
    SelectLayer* layer = mapReady();
    tapButton(button(3));
    advance(MAP_OPEN_SCREEN_DELAY + 2 * TICK);
    StoryUI* story = overlay<StoryUI>();
    ASSERT_NE(story, nullptr);
    ShopUI* shop = addShop(layer, nullptr, -100);
    // The page locks itself for 1 s under the shop; the shop stays locked 0.2 s longer.
    advance(1.1);
    TouchDriver::pressBack();
    EXPECT_EQ(overlay<StoryUI>(), story);
    EXPECT_EQ(shopOn(layer), shop);
    advance(0.2);
    TouchDriver::pressBack();
    advance(SHOP_EXIT_SECONDS + TICK);
    EXPECT_EQ(shopOn(layer), nullptr);
    EXPECT_EQ(overlay<StoryUI>(), story) << "the page stays";
    TouchDriver::pressBack();
    advance(STORY_EXIT_SECONDS + TICK);
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
}

// Through the engine's input: the display's pause button, the pause screen's shop button, the
// gift button, the Java side's success, back to the stage; the display's hearts panel then
// shows the heart more.
TEST_F(ShopTest, StageDisplayToShopShareAndAHeartMoreOnTheDisplay)
{
    Stage1* stage = enterStage(5);
    ASSERT_NE(stage, nullptr);
    keepHearts(2);
    tapNamed(stage->getGameUI(), "StopBT");
    advance(1.5);
    auto* pause = dynamic_cast<StopUI*>(UIHelper::getChild(stage, "StopUI"));
    ASSERT_NE(pause, nullptr);
    tapNamed(pause, "ShopBT");
    advance(1.2);
    ShopUI* shop = shopOn(stage);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getKind(), 3);
    advance(SHOP_TOUCH_ON_DELAY);
    tapNamed(shop, "VideoBT");
    advance(1.0);
    engine::BackgroundFileWriter::getInstance().wait(); // the shot's file
    ASSERT_EQ(shares().size(), 1u);
    shareSucceeds();
    advance(0.5);
    EXPECT_EQ(hearts(), 3);
    tapNamed(shop, "BackBT");
    advance(SHOP_EXIT_SECONDS + 0.5);
    ASSERT_EQ(shopOn(stage), nullptr);
    ASSERT_TRUE(stage->isCanTouch());
    tapNamed(stage->getGameUI(), "RestartBT");
    tick();
    auto* hp = static_cast<engine::Text*>(UIHelper::getChild(stage->getGameUI(), "HPText"));
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->getString(), "3/" + std::to_string(DataMgr::getInstance()->getMaxHeart()));
}

// SHOP_SHOTS=<folder> writes the shop over a stage and over the map, to look at.
TEST_F(ShopTest, Screenshots)
{
    const char* folder = std::getenv("SHOP_SHOTS");
    if (!folder)
        GTEST_SKIP() << "set SHOP_SHOTS to a folder to write the pictures";
    auto save = [folder](const char* name) {
        ASSERT_TRUE(
            engine::Renderer::getInstance().getFrameBuffer().saveToPNG(std::string(folder) + "/" + name, false));
    };
    Stage1* stage = enterStage(5);
    ASSERT_NE(stage, nullptr);
    tapNamed(stage->getGameUI(), "StopBT");
    advance(1.5);
    tapNamed(UIHelper::getChild(stage, "StopUI"), "ShopBT");
    advance(1.0 + 0.5);
    save("shop_stage_in.png");
    engine::Random::getInstance().force(0x40000000);
    advance(1.5);
    save("shop_stage.png");
    tapNamed(shopOn(stage), "VideoBT");
    advance(0.4);
    save("shop_share_wait.png");
    advance(0.6);
    shareSucceeds();
    advance(0.5);
    save("shop_gift.png");

    SelectLayer* layer = mapReady();
    layer->setIsCanTouch(false);
    layer->fadeAction(0.3f, true);
    ShopUI* shop = addShop(layer, layer, 2);
    engine::Random::getInstance().force(0);
    advance(2.0);
    ASSERT_EQ(shop->getPageView()->getCurrentPageIndex(), 1);
    save("shop_map.png");
}

} // namespace
