#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/TimelineData.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/ScrollView.h"
#include "game/data/DynamicData.h"
#include "game/data/StageMgr.h"
#include "game/map/CollectScene.h"
#include "game/map/ForksChoiceUI.h"
#include "game/map/HeadphoneScene.h"
#include "game/map/LaunchScene.h"
#include "game/map/LoadingUI.h"
#include "game/map/SelectLayer.h"
#include "game/map/StartAction.h"
#include "game/map/StartLayer.h"
#include "game/map/StoryOverUI.h"
#include "game/map/StoryUI.h"
#include "game/screens/AboutUI.h"
#include "game/screens/ContactUI.h"
#include "game/screens/DownQuelmAppUI.h"
#include "game/screens/LBUI.h"
#include "game/screens/RateUI.h"
#include "game/screens/SetUI.h"
#include "game/screens/ShopUI.h"
#include "game/screens/StageContinueUI.h"
#include "game/services/LBMgr.h"
#include "game/stage/GameUI.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"
#include "tests/content/Languages.h"
#include "tests/content/Legibility.h"
#include "tests/content/TutorialWorld.h"
#include "tests/game/screens/ScreensWorld.h"
#include "tests/support/Play.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using legibility::MIN_CONTRAST;
using test::TouchDriver;

// Checks the texts and buttons under screen as the running scene draws them now: each shown
// text stands out from what is drawn under it by 4.5:1 at least, lies inside its box and the
// screen, and is covered by nothing; no button is a blank face.
void expectLegible(engine::Node* screen, const std::string& what, const std::vector<std::string>& standIns = {},
                   bool contrastOnly = false)
{
    ASSERT_NE(screen, nullptr) << what;
    std::vector<legibility::TextContrast> measured = legibility::measureTexts(screen);
    EXPECT_FALSE(measured.empty()) << what << ": no text measured";
    if (contrastOnly) {
        std::erase_if(measured, [](const legibility::TextContrast& text) { return text.hidden >= 1; });
        for (legibility::TextContrast& text : measured) {
            text.hidden = 0;
            text.outside = false;
        }
    }
    const std::vector<legibility::TextContrast> failures = legibility::failing(measured);
    EXPECT_TRUE(failures.empty()) << what << ": texts under " << MIN_CONTRAST << ":1, covered or outside their box\n"
                                  << legibility::describe(failures);
    const std::vector<std::string> blank = legibility::blankButtons(screen, standIns);
    EXPECT_TRUE(blank.empty()) << what << ": buttons with no title or picture: " << ::testing::PrintToString(blank);
}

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
        // Between its ends the scrolled map passes titles under the bottom bar and over the
        // screen's top edge wherever the step lands: held to contrast only (MapViewTest keeps
        // every node and title inside the width, and clear of the bar at the lower end).
        expectLegible(map(), "the map at " + std::to_string(step * 10) + "%", {}, true);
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
    ShopUI* shop = openShop();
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

// The texts that fade in, measured when each is fully shown, in every language of the text
// table with the font the language uses.
class LegibleWhenShownTest : public tutorials::TutorialWorld,
                             public ::testing::WithParamInterface<tutorials::Language> {
protected:
    void SetUp() override
    {
        TutorialWorld::SetUp();
        useLanguage(GetParam());
    }
    // The length of a layout's "In" animation.
    static double inSeconds(const std::string& file)
    {
        engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(file);
        const engine::AnimationInfo* in = timeline ? timeline->getData().findAnimation("In") : nullptr;
        EXPECT_NE(in, nullptr) << file;
        return in ? (in->endIndex - in->startIndex + 1) / 60.0 : 0;
    }
    static void expectTextLegible(const tutorials::Moment& moment) { expectLegible(moment.text, moment.where); }
};

std::string columnName(const ::testing::TestParamInfo<tutorials::Language>& info)
{
    return info.param.column;
}

TEST_P(LegibleWhenShownTest, TheStageTutorials)
{
    for (int sid : tutorials::tutorialStages()) {
        // Stage 7 shares its texts and its layout's make with stage 4, whose showing keeps it away.
        if (sid != 7)
            playStageTutorial(sid, expectTextLegible);
    }
}

TEST_P(LegibleWhenShownTest, TheMapTutorials)
{
    playMapTutorials(expectTextLegible);
}

TEST_P(LegibleWhenShownTest, TheHeartsPanelOfARestart)
{
    runScene(LoadingUI::createScene(3, 5, false));
    ASSERT_TRUE(play::waitFor([this] { return runningStage() && runningStage()->isCanTouch(); }, 30));
    TouchDriver::tapNode(UIHelper::getChild(runningStage()->getGameUI(), "RestartBT"));
    advance(0.5 + 2 * TICK); // its fade-in
    engine::Node* panel = UIHelper::getChild(runningStage()->getGameUI(), "HpLostNode");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getDisplayedOpacity(), 255);
    expectLegible(panel, "the hearts panel of a restart");
    if (const char* folder = std::getenv("SCREENS_PNG_DIR"))
        engine::Renderer::getInstance().getFrameBuffer().saveToPNG(
            std::string(folder) + "/restart_hearts_" + GetParam().column + ".png", false);
}

TEST_P(LegibleWhenShownTest, TheRatingPrompt)
{
    openQuietMap();
    engine::KeyValueStore& settings = engine::KeyValueStore::getInstance();
    settings.setString(RateUI::KEY_RATE_VERSION, m_version);
    settings.setBool(RateUI::KEY_RATE_ENABLE, true);
    settings.setDouble(RateUI::KEY_RATE_LAST_RATE_TIME, 0);
    ASSERT_TRUE(RateUI::show(map()->m_selectBTsUI, engine::LayerColor::create(engine::Color4B(0, 0, 0, 180)),
                             UIHelper::POPUP_Z));
    advance(1.0);
    expectLegible(UIHelper::getChild(map()->m_selectBTsUI, "RateUI"), "the rating prompt");
}

TEST_P(LegibleWhenShownTest, TheToBeContinuedPopUp)
{
    tapTheStageTheStoryStopsAt();
    advance(SelectLayer::OPEN_SCREEN_DELAY + inSeconds("continue_ui.csb") + 2 * TICK);
    expectLegible(overlay<StageContinueUI>(), "the to-be-continued pop-up");
}

TEST_P(LegibleWhenShownTest, TheHubAppPrompt)
{
    playedUpTo(5);
    m_params["QUELM_APP_URL"] = "http://example.org/hub";
    while (UIHelper::m_inSelectNums % DownQuelmAppUI::EVERY_NTH_MAP != 4)
        ++UIHelper::m_inSelectNums;
    openMap();
    ASSERT_TRUE(play::waitFor([] { return overlay<DownQuelmAppUI>() != nullptr; }, 5));
    advance(inSeconds("appdown.csb") + 2 * TICK);
    expectLegible(overlay<DownQuelmAppUI>(), "the hub-app prompt");
}

TEST_P(LegibleWhenShownTest, TheEndOfStoryScreen)
{
    runScene(LoadingUI::createScene(3, 23, false));
    ASSERT_TRUE(play::waitFor([this] { return runningStage() && runningStage()->isCanTouch(); }, 30));
    auto* screen = new StoryOverUI();
    screen->init(runningStage());
    runningStage()->addChild(screen, UIHelper::POPUP_Z);
    screen->release();
    // Each line is fully shown as it passes the middle of its window on its way up.
    std::vector<engine::Node*> all;
    UIHelper::getChildren(screen, all);
    std::vector<engine::Label*> lines;
    for (engine::Node* node : all)
        if (auto* label = dynamic_cast<engine::Label*>(node))
            lines.push_back(label);
    ASSERT_FALSE(lines.empty());
    std::set<engine::Label*> measured;
    for (int frame = 0; frame < 120 * 60 && measured.size() < lines.size(); ++frame) {
        tick();
        for (engine::Label* line : lines)
            if (!measured.count(line) && line->getDisplayedOpacity() == 255) {
                measured.insert(line);
                expectLegible(line, "the end-of-story screen's line \"" + line->getString() + "\"");
            }
    }
    EXPECT_EQ(measured.size(), lines.size()) << "lines never fully shown";
}

TEST_P(LegibleWhenShownTest, TheTitlesQuitToast)
{
    openMap(true);
    advance(0.5);
    TouchDriver::pressBack();
    advance(0.3 + 2 * TICK); // risen into place
    constexpr int TOAST_Z = 1000;
    engine::Node* toast = nullptr;
    for (engine::Node* child : title()->getChildren())
        if (dynamic_cast<engine::LayerColor*>(child) && child->getLocalZOrder() == TOAST_Z)
            toast = child;
    expectLegible(toast, "the title's quit toast");
}

INSTANTIATE_TEST_SUITE_P(Languages, LegibleWhenShownTest, ::testing::ValuesIn(languageColumns()), columnName);
INSTANTIATE_TEST_SUITE_P(Languages, LegibilityTest, allLanguages(), languageName);

} // namespace
