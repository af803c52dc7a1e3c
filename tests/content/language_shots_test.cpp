/*
 * Drives the running game to one screen after another, lets game time pass until the screen has
 * settled, and saves the renderer's frame buffer as a picture. The fixture picks the language
 * before the world is set up, and the suite repeats its tests for each language from
 * allLanguages(). A shot holds what was last drawn, so the time advanced before it decides what
 * the picture shows. No picture is compared with a reference.
 */
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/ScrollView.h"
#include "game/data/DynamicData.h"
#include "game/data/StageMgr.h"
#include "game/map/CollectScene.h"
#include "game/map/ForksChoiceUI.h"
#include "game/map/HeadphoneScene.h"
#include "game/map/LoadingUI.h"
#include "game/map/SelectLayer.h"
#include "game/map/StoryUI.h"
#include "game/screens/SetUI.h"
#include "game/screens/ShopUI.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"
#include "tests/content/Languages.h"
#include "tests/game/screens/ScreensWorld.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// LANGUAGE_SHOTS=<folder> writes, for each language, the screens a player meets as they show
// in it: <language>_notice.png, _title_toast.png (the title with its quit toast), _map.png,
// _story.png, _fork.png, _tutorial_4.png, _tutorial_13.png, _fail.png, _story_over.png (an
// ending's text part-way up), _settings.png, _shop.png, _collection.png, _picture.png.
class LanguageShotsTest : public screenstest::ScreensWorld, public ::testing::WithParamInterface<engine::LanguageType> {
protected:
    void SetUp() override
    {
        // A skip here returns before ScreensWorld::SetUp and the test body does not run, but
        // GoogleTest still calls TearDown.
        if (!std::getenv("LANGUAGE_SHOTS"))
            GTEST_SKIP() << "set LANGUAGE_SHOTS to a folder to write the pictures";
        setLanguage(GetParam()); // before the text table loads its column
        ScreensWorld::SetUp();
    }

    void shot(const std::string& name)
    {
        // The index is 0 for every language, so file names can differ by language only through the
        // parameter.
        const std::string file = std::string(std::getenv("LANGUAGE_SHOTS")) + "/" +
                                 languageName(::testing::TestParamInfo<engine::LanguageType>(GetParam(), 0)) + "_" +
                                 name + ".png";
        // An EXPECT lets the later shots go on when one file cannot be written.
        EXPECT_TRUE(engine::Renderer::getInstance().getFrameBuffer().saveToPNG(file, false)) << file;
    }
};

TEST_P(LanguageShotsTest, TheScreensOfTheWayInAndOverTheMap)
{
    runScene(HeadphoneScene::createScene());
    advance(HeadphoneScene::FADE_SECONDS + 0.5);
    shot("notice");

    playedUpTo(5);
    openMap(true);
    advance(2);
    test::TouchDriver::pressBack();
    advance(0.5); // the toast up in view
    shot("title_toast");

    playedUpTo(20);
    openQuietMap();
    map()->getSelectScroll()->jumpToPercentVertical(40);
    // The jump needs a tick before the shot, or the frame buffer would still hold the old scroll
    // position.
    tick();
    shot("map");

    openQuietMap();
    map()->fadeAction(0.3f, true);
    map()->addChild(StoryUI::create(map(), StageMgr::getInstance()->getCFG(3)), UIHelper::POPUP_Z);
    advance(2);
    shot("story");

    playedUpTo(16);
    openQuietMap();
    map()->fadeAction(0.3f, true);
    map()->addChild(ForksChoiceUI::create(map(), StageMgr::getInstance()->getCFG(15)), UIHelper::POPUP_Z);
    advance(2);
    shot("fork");

    openQuietMap();
    openSettings();
    advance(1.5);
    shot("settings");

    openQuietMap();
    openShop();
    advance(2.5);
    shot("shop");
}

// The steps' tutorial of stage 4, the primaries' one of stage 13, the fail screen and an
// ending's text part-way up.
TEST_P(LanguageShotsTest, StageTutorials)
{
    for (int sid : {4, 13}) {
        runScene(LoadingUI::createScene(3, sid, false));
        // At 60 ticks a second, 1800 ticks give loading 30 s of game time. Waiting for the decoder
        // before each tick keeps slow decoding from using up that limit.
        for (int i = 0; !sceneChild<Stage1>() && i < 1800; ++i) {
            engine::TextureCache::getInstance().waitUntilDecoded();
            tick();
        }
        ASSERT_NE(sceneChild<Stage1>(), nullptr);
        advance(3);
        shot("tutorial_" + std::to_string(sid));
    }
    // The loop ended on stage 13, so that is the stage that fails here.
    Stage1* stage = sceneChild<Stage1>();
    stage->doFail();
    advance(3.0);
    shot("fail");

    runScene(LoadingUI::createScene(3, 23, false));
    // Waits for touch as well as for the stage, since doSuccess() follows at once. The && keeps
    // isCanTouch() from being called on a null stage.
    for (int i = 0; !(sceneChild<Stage1>() && sceneChild<Stage1>()->isCanTouch()) && i < 1800; ++i) {
        engine::TextureCache::getInstance().waitUntilDecoded();
        tick();
    }
    ASSERT_NE(sceneChild<Stage1>(), nullptr);
    sceneChild<Stage1>()->doSuccess();
    // Ends as soon as the ending's screen is attached, or after 300 ticks (5 s) without it.
    for (int i = 0; !sceneChild<Stage1>()->getChildByName("StoryOverUI") && i < 300; ++i)
        tick();
    advance(7);
    shot("story_over");
}

// The collection book and a picture screen with its poem.
TEST_P(LanguageShotsTest, TheCollection)
{
    // The pictures are collected before the scene is created, so the book is built with them
    // already in the player's data.
    for (int sid : {2, 9, 12, 17})
        DynamicData::getInstance()->collectPicture(sid);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("collection.plist");
    runScene(CollectScene::createScene());
    advance(CollectScene::IN_DELAY + 1.0);
    shot("collection");
    test::TouchDriver::tapNode(UIHelper::getChild(sceneChild<CollectScene>(), "Picture_1_3"));
    advance(4.0);
    shot("picture");
}

// The same languageName names the test instances and starts the file names, so a failing instance
// points to its pictures.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageShotsTest, allLanguages(), languageName);

} // namespace
