/*
 * Opens the pause screen from a stage in play and follows the ways out of it, to the stage, the
 * map, the shop or a restart, as well as its share, social and promotion buttons. pause() returns
 * the screen before its first frame, for checks on the entrance, while pausedAndReady() waits
 * until presses are accepted. Where a test checks that a screen has left, it holds its own
 * reference, so the parent can still be read. The two tests with case tables set the Java answers
 * and the language before they play the stage, and build a new stage and screen for each case.
 */
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Language.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/screens/ShopUI.h"
#include "game/services/QuelmAdsMgr.h"
#include "game/stage/StopUI.h"
#include "tests/game/stage/screens_world.h"

#include <set>

namespace {

class PauseTest : public stagetest::ScreensWorld {
protected:
    // The display's pause button opens the screen 1 s after the press; returns it as it is
    // added, before its first frame.
    StopUI* pause(Stage1* stage)
    {
        stage->getGameUI()->doStop();
        // 120 frames are 2 s, twice the delay of the button, so a screen that fails to open ends
        // in null.
        for (int frame = 0; frame < 120; ++frame) {
            tick();
            // The screen hangs under the display and not directly under the stage, so this needs
            // the helper's deeper search; getChildByName() on the stage serves only for direct
            // children such as the shop.
            if (auto* screen = dynamic_cast<StopUI*>(UIHelper::getChild(stage, "StopUI")))
                return screen;
        }
        return nullptr;
    }
    // The screen once its touch is on.
    StopUI* pausedAndReady(Stage1* stage)
    {
        StopUI* screen = pause(stage);
        // 0.5 s is 30 frames, five more than the entrance takes.
        advance(0.5);
        return screen;
    }
};

TEST_F(PauseTest, InputWaitsForTheEntranceThenBackReturnsToTheStage)
{
    writeHud();
    Stage1* stage = play(5);
    advance(1.5); // past the display's own entrance, which plays "In" too
    // Counts the keys that the screens let through: it goes up for a refused back key and stays as
    // it is for one the pause screen takes.
    int* keysAfter = listenAfterScreens();
    StopUI* screen = pause(stage);
    ASSERT_NE(screen, nullptr);
    auto held = retainShared(screen);
    EXPECT_EQ(screen->getParent(), stage->getGameUI());
    EXPECT_EQ(screen->getLocalZOrder(), 10000);
    EXPECT_EQ(text(screen, "TitleText"), "Stage five");
    EXPECT_FALSE(stage->isCanTouch());
    soundsPlayed();

    // 5/12 s is 25 frames.
    advance(21 * test::TouchDriver::FRAME_SECONDS);
    tapNamed(screen, "BackBT");
    test::TouchDriver::pressBack();
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 0) << "during the entrance";
    EXPECT_EQ(*keysAfter, 1) << "a refused key goes on to others";
    EXPECT_EQ(held->getParent(), stage->getGameUI());
    advance(2 * test::TouchDriver::FRAME_SECONDS);
    test::TouchDriver::pressBack();
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 1) << "after 5/12 s the key works";
    EXPECT_EQ(*keysAfter, 1) << "the screen keeps the back key";
    EXPECT_FALSE(screen->isCanTouch());
    // The shop must still be absent after the exit, which shows that this press was dropped and
    // not kept for later.
    tapNamed(screen, "ShopBT");
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 0) << "nothing during the exit";

    // The exit lasts 1 s from the accepted key. The waits come to 55 and then 59 frames, and the
    // tap above uses part of that second too.
    advance(1.0 - 5 * test::TouchDriver::FRAME_SECONDS);
    EXPECT_EQ(held->getParent(), stage->getGameUI()) << "not yet";
    advance(4 * test::TouchDriver::FRAME_SECONDS);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_TRUE(stage->isCanTouch());
    EXPECT_TRUE(lastPlayed(stage, "In"));
    EXPECT_EQ(stage->getChildByName("ShopUI"), nullptr);
    advance(0.3);
    EXPECT_EQ(stage->getCsbNode()->getOpacity(), 255) << "faded in over 0.3 s";
}

TEST_F(PauseTest, MapLeavesTheStageWithoutProgressOrHeartsAndShopTakesOver)
{
    Stage1* stage = play(5);
    const int hearts = DataMgr::getInstance()->getHeart();
    StopUI* screen = pausedAndReady(stage);
    soundsPlayed();
    tapNamed(screen, "ToSelectBT");
    advance(0.9);
    EXPECT_EQ(fadingToLoading(), nullptr);
    advance(0.15);
    float fade = 0;
    LoadingUI* loading = fadingToLoading(&fade);
    ASSERT_NE(loading, nullptr) << "1 s after the press";
    EXPECT_EQ(loading->getKind(), 2);
    EXPECT_FALSE(loading->isFromStart()) << "the map without its title";
    EXPECT_FLOAT_EQ(fade, 1.5f);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), 1);
    EXPECT_FALSE(DynamicData::getInstance()->isStageComplete(5));
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), hearts);

    // A new stage for the second half, as the first one is already fading to the map; its pointers
    // are not used from here on.
    Stage1* again = play(5);
    StopUI* second = pausedAndReady(again);
    auto held = retainShared(second);
    tapNamed(second, "ShopBT");
    // The shop opens 1 s after the press: the checks fall at 0.9 s and 1.05 s.
    advance(0.9);
    EXPECT_EQ(again->getChildByName("ShopUI"), nullptr);
    advance(0.15);
    auto* shop = dynamic_cast<ShopUI*>(again->getChildByName("ShopUI"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 10000);
    EXPECT_EQ(shop->getKind(), 3);
    // The shop must know this stage, because the pause screen leaves without turning the stage's
    // touch on again.
    EXPECT_EQ(shop->getStage(), again);
    EXPECT_EQ(held->getParent(), nullptr) << "the pause screen went";
    EXPECT_FALSE(again->isCanTouch()) << "the shop gives the stage back";
}

TEST_F(PauseTest, UnwiredReturnsRestartAfterTheExitOrGiveTheStageBackAtOnce)
{
    writeHud();
    Stage1* stage = play(5);
    advance(1.5); // past the display's own entrance, which plays "In" too
    StopUI* screen = pausedAndReady(stage);
    auto held = retainShared(screen);
    // Called directly and not by a tap. The checks follow without a frame in between, so removal,
    // touch and the display's "In" must all happen inside the call.
    screen->stopBackGame();
    EXPECT_EQ(held->getParent(), nullptr) << "no animation";
    EXPECT_TRUE(stage->isCanTouch());
    EXPECT_TRUE(lastPlayed(stage, "In"));

    // Pausing the same stage a second time also shows that the direct return left it fit to play
    // on.
    StopUI* again = pausedAndReady(stage);
    auto heldAgain = retainShared(again);
    again->doRestart();
    EXPECT_FALSE(again->isCanTouch());
    // 0.95 s and then 1.05 s after the call, on either side of the 1 s exit.
    advance(0.95);
    EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene()), nullptr);
    advance(0.1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(fade, nullptr) << "the stage restarts 1 s after";
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    EXPECT_EQ(heldAgain->getParent(), nullptr);
}

TEST_F(PauseTest, ShareShootsTheOpaquePictureWhileHiddenWithOneOfFiveTexts)
{
    Stage1* stage = play(5);
    StopUI* screen = pausedAndReady(stage);
    ASSERT_EQ(stage->getCsbNode()->getOpacity(), 0);
    const std::string shot = engine::FileSystem::getInstance().getWritablePath() + "screenshoot_vnk2.png";
    std::set<std::string> messages;
    // One share for each seed. The set drops repeats, so the comparison after the loop fails both
    // when one of the five texts is missing and when another turns up.
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        setRandomSeed(seed);
        engine::JavaBridge::getInstance().clearCalls();
        // Without this, the file from the pass before would satisfy the existence check below.
        std::remove(shot.c_str());
        tapNamed(screen, "ShareBT");
        EXPECT_FALSE(screen->isVisible());
        EXPECT_EQ(stage->getCsbNode()->getOpacity(), 255);
        EXPECT_FALSE(screen->isCanTouch());
        advance(0.85);
        // The picture is written in the background, so looking for it before the writer is done
        // would be a race.
        engine::BackgroundFileWriter::getInstance().wait(); // the shot's file
        ASSERT_EQ(shares().size(), 1u);
        EXPECT_TRUE(screen->isVisible());
        EXPECT_EQ(stage->getCsbNode()->getOpacity(), 0);
        EXPECT_TRUE(engine::FileSystem::getInstance().isFileExist(shot));
        const std::vector<std::string> sheet = shares().front();
        // Stops here on a wrong size, so the indexes below stay in range.
        ASSERT_EQ(sheet.size(), 4u);
        EXPECT_EQ(sheet[0], "App");
        messages.insert(sheet[1]);
        EXPECT_EQ(sheet[2], "https://play.google.com/store/apps/details?id=");
        EXPECT_EQ(sheet[3], "screenshoot_vnk2.png");
        EXPECT_FALSE(screen->isCanTouch());
        advance(0.2);
        EXPECT_TRUE(screen->isCanTouch()) << "1 s after the press";
    }
    EXPECT_EQ(messages, (std::set<std::string>{"share 1", "share 2", "share 3", "share 4", "share 5"}));
    EXPECT_EQ(screen->getParent(), stage->getGameUI()) << "the screen stays";
}

TEST_F(PauseTest, SocialButtonOpensTheServiceOrTheMakersPageAndIsAPictureWhenOff)
{
    struct Case {
        const char* name;
        int versionCode; // -1 leaves the Java side silent: the social switch is on
        int apiLevel;    // 0 leaves it silent: the service can be used
        engine::LanguageType language;
        std::vector<std::string> urls;
    };
    // An empty list has two meanings: in "service" the button works but opens no page, in
    // "switched off" there is no button to press. The checks on visibility and the click sound
    // tell them apart. The two page cases differ in language alone.
    const Case cases[] = {
        {"service", -1, 0, engine::LanguageType::English, {}},
        {"social network", -1, 30, engine::LanguageType::English, {"https://www.facebook.com/"}},
        {"microblog", -1, 30, engine::LanguageType::Chinese, {"https://weibo.com/"}},
        {"switched off", 0, 30, engine::LanguageType::English, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers set for the case before must go, because -1 and 0 rely on the Java side giving
        // none.
        engine::JavaBridge::getInstance().uninstallAll();
        if (c.versionCode >= 0)
            javaVersionCode(c.versionCode);
        if (c.apiLevel > 0)
            javaApiLevel(c.apiLevel);
        setLanguage(c.language);
        Stage1* stage = play(5);
        StopUI* screen = pausedAndReady(stage);
        const bool on = c.versionCode < 0;
        EXPECT_EQ(UIHelper::getChild(screen, "KtBT")->isVisible(), on);
        EXPECT_EQ(UIHelper::getChild(screen, "KtSprite")->isVisible(), !on);
        engine::JavaBridge::getInstance().clearCalls();
        soundsPlayed();
        tapNamed(screen, "KtBT");
        EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), on ? 1 : 0);
        advance(0.25);
        EXPECT_TRUE(javaCalls("openUrl").empty()) << "0.3 s after the press";
        advance(0.1);
        // The whole list is compared, so a page opened twice fails as well as a wrong one.
        std::vector<std::string> urls;
        for (const auto& call : javaCalls("openUrl"))
            urls.push_back(call.at(0));
        EXPECT_EQ(urls, c.urls);
        EXPECT_TRUE(screen->isCanTouch());
        EXPECT_EQ(screen->getParent(), stage->getGameUI());
    }
}

TEST_F(PauseTest, PromotionShowsTheClippedIconAndMessageAndMovesOnWhenLeft)
{
    promote({"a", "b"});
    Stage1* stage = play(5);
    StopUI* screen = pausedAndReady(stage);
    ASSERT_TRUE(screen->isShowQuelm());
    const std::string shown = QuelmAdsMgr::getInstance()->getCurAppInfo().appId;

    auto* ads = dynamic_cast<engine::Text*>(UIHelper::getChild(screen, "AdsText"));
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->isVisible());
    EXPECT_EQ(ads->getString(), "try " + shown);
    // The text wraps at 48 percent of its parent's width.
    EXPECT_FLOAT_EQ(ads->getLabel()->getMaxLineWidth(), 0.48f * ads->getParent()->getContentSize().width);

    engine::Node* round = UIHelper::getChild(screen, "AdsMaskRound");
    engine::Node* mask = UIHelper::getChild(screen, "AdsMask");
    EXPECT_TRUE(round->isVisible());
    EXPECT_EQ(round->getLocalZOrder(), 1);
    EXPECT_FALSE(mask->isVisible());
    engine::Node* icon = UIHelper::getChild(screen, "iconSprite");
    ASSERT_NE(icon, nullptr);
    auto* clip = dynamic_cast<engine::ClippingNode*>(icon->getParent());
    ASSERT_NE(clip, nullptr);
    // The clip sits beside the mask with the same parent and size.
    EXPECT_EQ(clip->getParent(), mask->getParent());
    EXPECT_EQ(clip->getContentSize(), mask->getContentSize());
    EXPECT_FALSE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.1f);
    // The shorter side sets the scale: 40 / 10 = 4 gives 80 x 40, and the clip cuts off the
    // surplus width. Going by the longer side, 40 / 20 = 2, would give 40 x 20 and leave part of
    // the mask empty.
    EXPECT_FLOAT_EQ(icon->getScale(), 4.0f) << "a 20 x 10 icon covers the 40-point mask";
    // The icon and the mask have different parents, so their positions compare only in world
    // space.
    EXPECT_EQ(icon->getParent()->convertToWorldSpace(icon->getPosition()),
              mask->getParent()->convertToWorldSpace(mask->getPosition()));

    engine::JavaBridge::getInstance().clearCalls();
    soundsPlayed();
    tapNamed(screen, "AdsPanel");
    ASSERT_EQ(javaCalls("openUrl").size(), 1u);
    EXPECT_EQ(javaCalls("openUrl").front().at(0), "https://play.example/" + shown);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 1);
    EXPECT_TRUE(screen->isCanTouch());

    screen->doBack();
    // Just past the 1 s exit, when the screen has been removed.
    advance(1.1);
    EXPECT_NE(QuelmAdsMgr::getInstance()->getCurAppInfo().appId, shown) << "the next app is up";
}

TEST_F(PauseTest, PromotionCornerByLanguageAndWithoutAnApp)
{
    struct Case {
        const char* name;
        bool ads;
        engine::LanguageType language;
        bool message;
        float maskY;
    };
    // The mask's height follows the language alone: it drops by 7, from 50 to 43, in Japanese and
    // Korean. The message needs both ads and a language that shows it, so "ads off" hides it but
    // keeps the mask at 50.
    const Case cases[] = {
        {"english", true, engine::LanguageType::English, true, 50},
        {"japanese", true, engine::LanguageType::Japanese, false, 43},
        {"korean", true, engine::LanguageType::Korean, false, 43},
        {"ads off", false, engine::LanguageType::English, false, 50},
    };
    // Set once for all cases: the app list stays while the Java answers are cleared in each pass.
    // Only the last case answers with a version code, which turns the ads off.
    promote({"a"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::JavaBridge::getInstance().uninstallAll();
        if (!c.ads)
            javaVersionCode(0);
        setLanguage(c.language);
        Stage1* stage = play(5);
        StopUI* screen = pausedAndReady(stage);
        EXPECT_EQ(screen->isShowQuelm(), c.ads);
        EXPECT_EQ(UIHelper::getChild(screen, "AdsText")->isVisible(), c.message);
        EXPECT_FLOAT_EQ(UIHelper::getChild(screen, "AdsMask")->getPositionY(), c.maskY);
        EXPECT_FLOAT_EQ(UIHelper::getChild(screen, "AdsMaskRound")->getPositionY(), c.maskY);
        EXPECT_EQ(UIHelper::getChild(screen, "AdsMaskRound")->isVisible(), c.ads);
        EXPECT_EQ(UIHelper::getChild(screen, "iconSprite") != nullptr, c.ads);
        engine::JavaBridge::getInstance().clearCalls();
        tapNamed(screen, "AdsPanel");
        EXPECT_EQ(javaCalls("openUrl").size(), c.ads ? 1u : 0u);
    }
}

} // namespace
