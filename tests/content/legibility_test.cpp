#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/ScrollView.h"
#include "game/data/DynamicData.h"
#include "game/map/CollectScene.h"
#include "game/map/ForksChoiceUI.h"
#include "game/map/HeadphoneScene.h"
#include "game/map/LaunchScene.h"
#include "game/map/LoadingUI.h"
#include "game/map/SelectLayer.h"
#include "game/map/StartAction.h"
#include "game/map/StoryUI.h"
#include "game/screens/AboutUI.h"
#include "game/screens/ContactUI.h"
#include "game/screens/LBUI.h"
#include "game/screens/SetUI.h"
#include "game/screens/ShopUI.h"
#include "game/services/LBMgr.h"
#include "game/stage/GameUI.h"
#include "game/stage/Stage1.h"
#include "game/data/StageMgr.h"
#include "game/ui/UIHelper.h"
#include "tests/content/Languages.h"
#include "tests/content/Legibility.h"
#include "tests/game/screens/ScreensWorld.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using legibility::MIN_CONTRAST;
using test::TouchDriver;

// Every screen as a player meets it, drawn by the game on the sample pack in each of its
// languages: each shown text stands out from what is drawn under it by 4.5:1 at least, and no
// button is a blank face.
class LegibilityTest : public screenstest::ScreensWorld, public ::testing::WithParamInterface<engine::LanguageType> {
protected:
    void SetUp() override
    {
        setLanguage(GetParam()); // before the text table loads its column
        ScreensWorld::SetUp();
    }

    static constexpr uint8_t DIMMED_OPACITY = 128;

    // Checks the texts and buttons under screen as the running scene draws them now.
    static void expectLegible(engine::Node* screen, const std::string& what,
                              const std::vector<std::string>& standIns = {})
    {
        ASSERT_NE(screen, nullptr) << what;
        std::vector<legibility::TextContrast> faint;
        int measured = 0;
        for (const legibility::TextContrast& text : legibility::measureTexts(screen)) {
            ++measured;
            // Drawn at half opacity or less on purpose: the road not taken on the map, a fork's
            // branch already open; the game greys them out as no longer in play.
            if (text.opacity <= DIMMED_OPACITY)
                continue;
            if (text.ratio < MIN_CONTRAST)
                faint.push_back(text);
        }
        EXPECT_GT(measured, 0) << what << ": no text measured";
        EXPECT_TRUE(faint.empty()) << what << ": texts under " << MIN_CONTRAST << ":1\n" << legibility::describe(faint);
        const std::vector<std::string> blank = legibility::blankButtons(screen, standIns);
        EXPECT_TRUE(blank.empty()) << what << ": buttons with no title or picture: " << ::testing::PrintToString(blank);
    }

    // Through the loading screen to the stage, touchable.
    Stage1* enterStage(int sid)
    {
        runScene(LoadingUI::createScene(3, sid, false));
        for (int i = 0; !runningStage() && i < 1800; ++i) {
            engine::TextureCache::getInstance().waitUntilDecoded();
            tick();
        }
        Stage1* stage = runningStage();
        for (int i = 0; stage && !stage->isCanTouch() && i < 300; ++i)
            tick();
        return stage;
    }

    static engine::Node* running() { return engine::Director::getInstance().getRunningScene(); }
};

TEST_P(LegibilityTest, TheMapFromEndToEndWithItsBar)
{
    // Every stage open, so that every title shows, in its states: complete, current, locked.
    playedUpTo(20);
    openQuietMap();
    engine::ScrollView* scroll = map()->getSelectScroll();
    for (int step = 0; step <= 10; ++step) {
        scroll->jumpToPercentVertical(step * 10.0f);
        tick();
        expectLegible(map(), "the map at " + std::to_string(step * 10) + "%");
    }
}

TEST_P(LegibilityTest, TheTitle)
{
    playedUpTo(3);
    openMap(true);
    advance(2);
    expectLegible(title(), "the title");
    TouchDriver::pressBack();
    advance(0.5); // the quit toast risen into view
    expectLegible(title(), "the title with its quit toast");
}

TEST_P(LegibilityTest, TheStoryPageAndTheForkChoice)
{
    playedUpTo(5);
    openQuietMap();
    map()->fadeAction(0.3f, true);
    map()->addChild(StoryUI::create(map(), StageMgr::getInstance()->getCFG(5)), UIHelper::POPUP_Z);
    advance(2);
    expectLegible(overlay<StoryUI>(), "the story page");

    playedUpTo(16);
    openQuietMap();
    map()->fadeAction(0.3f, true);
    map()->addChild(ForksChoiceUI::create(map(), StageMgr::getInstance()->getCFG(15)), UIHelper::POPUP_Z);
    advance(2);
    expectLegible(overlay<ForksChoiceUI>(), "the fork choice");
}

TEST_P(LegibilityTest, TheCollectionBookAndAPicture)
{
    for (int sid : {2, 9, 12})
        DynamicData::getInstance()->collectPicture(sid);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("collection.plist");
    runScene(CollectScene::createScene());
    advance(CollectScene::IN_DELAY + 1.0);
    auto* book = sceneChild<CollectScene>();
    expectLegible(book, "the collection book");
    TouchDriver::tapNode(UIHelper::getChild(book, "Picture_1_3"));
    advance(4.0);
    expectLegible(UIHelper::getChild(running(), "PictureUI"), "the picture screen");
}

TEST_P(LegibilityTest, ThePanelsOverTheMap)
{
    openQuietMap();
    SetUI* settings = openSettings();
    advance(1.5);
    expectLegible(settings, "the settings");

    openQuietMap();
    map()->fadeAction(0.3f, true);
    map()->addChild(AboutUI::create(map()), UIHelper::POPUP_Z);
    advance(AboutUI::SLIDE_DELAY + AboutUI::SLIDE_SECONDS / 2); // the credits half-way up
    expectLegible(overlay<AboutUI>(), "the credits");

    openQuietMap();
    map()->fadeAction(0.3f, true);
    map()->addChild(ContactUI::create(map()), UIHelper::POPUP_Z);
    advance(1.5);
    expectLegible(overlay<ContactUI>(), "the contact panel");

    openQuietMap();
    LBMgr::getInstance()->getLB("stars")->globalPlayers = {{"Ann", "900", 1}, {"Bo", "800", 2}};
    LBMgr::getInstance()->getLB("stars")->playerTotal = 120;
    map()->addChild(LBUI::create(), UIHelper::POPUP_Z);
    advance(1.5);
    expectLegible(overlay<LBUI>(), "the leaderboard");

    openQuietMap();
    map()->setIsCanTouch(false);
    map()->fadeAction(0.3f, true);
    auto* shop = new ShopUI();
    shop->init(map(), 2);
    shop->autorelease();
    map()->addChild(shop, UIHelper::POPUP_Z);
    advance(2.5);
    expectLegible(shop, "the shop over the map");
}

TEST_P(LegibilityTest, TheStageAndItsScreens)
{
    Stage1* stage = enterStage(5);
    ASSERT_NE(stage, nullptr);
    advance(1.5);
    expectLegible(stage->getGameUI(), "the heads-up display");

    stage->getGameUI()->doStop();
    advance(1.8);
    expectLegible(UIHelper::getChild(stage, "StopUI"), "the pause screen", {"KtSprite"});

    stage = enterStage(5);
    stage->addColorUI();
    advance(1.0);
    expectLegible(UIHelper::getChild(stage, "ColorUI"), "the colour panel");

    stage = enterStage(5);
    stage->doFail();
    advance(3.0);
    expectLegible(UIHelper::getChild(stage, "FailUI"), "the fail screen");

    stage = enterStage(5);
    TouchDriver::tapNode(UIHelper::getChild(stage->getGameUI(), "RestartBT"));
    advance(0.5);
    expectLegible(UIHelper::getChild(stage->getGameUI(), "HpLostNode"), "the hearts panel of a restart");
}

// From the launch logo of a new install through the notice (tapped), the opening and the
// loading screen to the map: no stretch of frames that show nothing but a fill (a blank or
// black screen, a bare background) outlasts the white fade of a scene change.
TEST_P(LegibilityTest, TheWayInNeverShowsABareScreenLongerThanAFade)
{
    constexpr int FADE_FRAMES = 90; // 1.5 s
    constexpr int EVERY = 3;
    runScene(LaunchScene::createScene());
    int flatRun = 0, longest = 0, longestEnd = 0;
    for (int frame = 1; frame <= 16 * 60 && !map(); ++frame) {
        if (frame == 4 * 60)
            TouchDriver::tap(engine::Vec2(320, 568)); // the notice takes touches from 1.5 s
        engine::TextureCache::getInstance().waitUntilDecoded();
        tick();
        if (frame % EVERY != 0)
            continue;
        flatRun = legibility::isFlatFrame() ? flatRun + EVERY : 0;
        if (flatRun > longest) {
            longest = flatRun;
            longestEnd = frame;
        }
    }
    ASSERT_NE(map(), nullptr) << "the way in never reached the map";
    EXPECT_LE(longest, FADE_FRAMES + EVERY) << "frames up to " << longestEnd << " show a bare screen";
}

INSTANTIATE_TEST_SUITE_P(Languages, LegibilityTest, allLanguages(), languageName);

} // namespace
