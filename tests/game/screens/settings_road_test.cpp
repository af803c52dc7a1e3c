#include "engine/render/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/ui/ScrollView.h"
#include "game/app/AppDelegate.h"
#include "game/map/HeadphoneScene.h"
#include "game/map/LoadingUI.h"
#include "game/map/CollectMgr.h"
#include "game/map/PictureUI.h"
#include "game/map/StoryUI.h"
#include "game/screens/AboutUI.h"
#include "game/screens/ContactUI.h"
#include "game/screens/StageContinueUI.h"
#include "game/stage/BlockObj.h"
#include "game/stage/Stage1.h"
#include "game/stage/TipsMgr.h"
#include "tests/game/screens/ScreensWorld.h"

#include <cstdlib>

namespace {

using engine::Vec2;
using screenstest::ScreensWorld;

// The screens over the map as a player meets them, through the engine's input only. The map's
// bar is not built yet, so its settings button's press is played by hand: the map faded and
// locked, the panel on the bar, as that button does.
class SettingsRoadTest : public ScreensWorld {
protected:
    template <class Ready>
    bool waitFor(Ready ready, double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (ready())
                return true;
            engine::TextureCache::getInstance().waitUntilDecoded();
            tick();
        }
        return ready();
    }
    static bool mapRunning()
    {
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        return running && !dynamic_cast<engine::TransitionFade*>(running) && map();
    }
    template <class T>
    static T* onMap()
    {
        for (engine::Node* child : map()->getChildren())
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        return nullptr;
    }
    // Any of the pack's music tracks (looping effects such as the title's wind are sounds).
    static bool anyMusicPlaying()
    {
        engine::AudioEngine& audio = engine::AudioEngine::getInstance();
        const std::string music = "_bgm.wav";
        for (const engine::AudioCall& call : audio.calls())
            if (call.op == "play" && call.path.size() > music.size() &&
                call.path.compare(call.path.size() - music.size(), music.size(), music) == 0 &&
                audio.getState(call.id) == engine::AudioState::Playing)
                return true;
        return false;
    }
    // SETTINGS_SHOTS=<folder> keeps a picture of the frame, to look at.
    static void picture(const std::string& name)
    {
        if (const char* folder = std::getenv("SETTINGS_SHOTS"))
            engine::Renderer::getInstance().getFrameBuffer().saveToPNG(std::string(folder) + "/" + name + ".png", false);
    }
    static Stage1* stage()
    {
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        for (engine::Node* child : running ? running->getChildren() : std::vector<engine::Node*>())
            if (auto* found = dynamic_cast<Stage1*>(child))
                return found;
        return nullptr;
    }
    // A point of the block that the stage's own hit test gives to it.
    static Vec2 pointOn(Stage* s, BlockObj* block)
    {
        engine::Sprite* sprite = block->getObj().node;
        const engine::Size size = sprite->getContentSize();
        for (float dy = 0; dy < size.height / 2; dy += 2) {
            for (float dx = 0; dx < size.width / 2; dx += 2) {
                for (const Vec2 local : {Vec2(size.width / 2 + dx, size.height / 2 + dy), Vec2(size.width / 2 - dx, size.height / 2 - dy)}) {
                    const Vec2 world = sprite->convertToWorldSpace(local);
                    engine::Touch touch(0, world);
                    BlockObj* taker = nullptr;
                    for (BlockObj* b : s->getObjs())
                        if (!taker && b->containsTouch(&touch))
                            taker = b;
                    if (taker == block)
                        return world;
                }
            }
        }
        ADD_FAILURE() << "block " << block->getObj().ID << " cannot be touched";
        return Vec2::ZERO;
    }
    // The stage won by its stored solution, tapped move by move.
    void winStage()
    {
        ASSERT_TRUE(waitFor([] { return stage() && stage()->isCanTouch(); }, 12)) << "the stage never became touchable";
        Stage1* s = stage();
        const Json::Value moves = TipsMgr::getInstance()->getTipsValue();
        ASSERT_TRUE(moves.isArray() && moves.size() > 0) << "no stored solution";
        for (const Json::Value& move : moves) {
            test::TouchDriver::tap(pointOn(s, s->getBlockObj(move["dyerID"].asString())));
            advance(0.4);
            test::TouchDriver::tap(pointOn(s, s->getBlockObj(move["dyedID"].asString())));
            advance(0.5);
        }
        ASSERT_TRUE(s->isWin());
    }
    void tapOnMap(engine::Button* b)
    {
        ASSERT_NE(b, nullptr);
        map()->scrollToBT(b, 0, 0.5f);
        tick();
        tapButton(b);
    }
};

// Settings: the music off, then the credits and back, the contact panel and back, the map
// given back; the music stays off through a restart of the application.
TEST_F(SettingsRoadTest, MusicOffCreditsContactAndARestart)
{
    playedUpTo(5);
    runScene(LoadingUI::createScene(2, 0, false));
    ASSERT_TRUE(waitFor([] { return mapRunning() && map()->isCanTouch(); }, 8));
    ASSERT_TRUE(playing("choose_bgm.wav"));

    SetUI* settings = openSettings();
    advance(SetUI::TOUCH_ON_DELAY + TICK);
    picture("settings");
    tapIn(settings, "MusicBT");
    advance(SetUI::SWITCH_SECONDS + TICK);
    EXPECT_FALSE(playing("choose_bgm.wav"));
    EXPECT_FALSE(anyMusicPlaying());

    tapIn(settings, "AboutBT");
    ASSERT_TRUE(waitFor([] { return onMap<AboutUI>() != nullptr; }, 1));
    EXPECT_FALSE(anyMusicPlaying()) << "the credits' music is off too";
    ASSERT_TRUE(waitFor([] { return onMap<AboutUI>()->isRolling(); }, 5));
    advance(2);
    picture("credits");
    tapIn(onMap<AboutUI>(), "BackBT");
    ASSERT_TRUE(waitFor([] { return onMap<SetUI>() != nullptr; }, 1.1));
    EXPECT_EQ(onMap<AboutUI>(), nullptr);
    EXPECT_FALSE(anyMusicPlaying());

    advance(SetUI::TOUCH_ON_DELAY + TICK);
    tapIn(onMap<SetUI>(), "ContactBT");
    ASSERT_TRUE(waitFor([] { return onMap<ContactUI>() != nullptr; }, 0.7));
    advance(0.4);
    tapIn(onMap<ContactUI>(), "BackBT");
    ASSERT_TRUE(waitFor([] { return onMap<ContactUI>() == nullptr && onMap<SetUI>() != nullptr; }, 1.1));
    EXPECT_TRUE(mapHandedOver());

    advance(SetUI::TOUCH_ON_DELAY + TICK);
    tapIn(onMap<SetUI>(), "BackBT");
    ASSERT_TRUE(waitFor([] { return onMap<SetUI>() == nullptr; }, 1.3));
    EXPECT_TRUE(map()->isCanTouch());
    advance(0.5);
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 255);

    // A second start on the same writable folder, through the way in to the map.
    engine::KeyValueStore::getInstance().flush();
    engine::KeyValueStore::getInstance().reload();
    AppDelegate app;
    ASSERT_TRUE(app.launch());
    ASSERT_TRUE(waitFor([] { return sceneChild<HeadphoneScene>() != nullptr; }, 3));
    advance(HeadphoneScene::TOUCH_DELAY + 0.1);
    test::TouchDriver::tap({320, 568});
    ASSERT_TRUE(waitFor([] { return mapRunning(); }, 30)) << "no map after the way in";
    advance(3);
    EXPECT_FALSE(SoundMgr::getInstance()->isMusicOn());
    EXPECT_FALSE(anyMusicPlaying());
}

// The last stage of the pack's path won from its story page; the stage it unlocked has no
// stage after it, so tapping it opens the to-be-continued pop-up, whose Back gives the map back.
TEST_F(SettingsRoadTest, WinningTheLastStageOfThePathOpensToBeContinued)
{
    playedUpTo(29);
    // The book was opened on the way here, so a picture collected now brings no tutorial.
    save()->setHaveCollection();
    runScene(LoadingUI::createScene(2, 0, false));
    ASSERT_TRUE(waitFor([] { return mapRunning() && map()->isCanTouch(); }, 8));
    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(29)));
    advance(SelectLayer::OPEN_SCREEN_DELAY + 2 * TICK);
    StoryUI* story = overlay<StoryUI>();
    ASSERT_NE(story, nullptr);
    advance(0.4);
    tapIn(story, "EnterBT");
    if (CollectMgr::getInstance()->isCollectSid(29)) {
        // Its picture is collected and shown on the way in; a tap closes it.
        ASSERT_TRUE(waitFor([story] { return UIHelper::getChild(story, "PictureUI") != nullptr; }, 4));
        auto* shown = static_cast<PictureUI*>(UIHelper::getChild(story, "PictureUI"));
        ASSERT_TRUE(waitFor([shown] { return shown->isCanClose(); }, 3));
        test::TouchDriver::tap(Vec2(320, 1000));
    }
    ASSERT_NO_FATAL_FAILURE(winStage());
    ASSERT_TRUE(waitFor([] { return mapRunning() && map()->isCanTouch(); }, 16)) << "no map after the win";
    EXPECT_EQ(save()->getLastStageSid(), 30);

    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(30)));
    ASSERT_TRUE(waitFor([] { return overlay<StageContinueUI>() != nullptr; }, 1));
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
    advance(0.5);
    picture("to_be_continued");
    tapIn(overlay<StageContinueUI>(), "RateBT");
    advance(StageContinueUI::LINK_DELAY + TICK);
    EXPECT_EQ(m_openedUrls, std::vector<std::string>{std::string("market://details?id=") + PACKAGE});
    advance(StageContinueUI::LINK_LOCK_SECONDS);
    tapIn(overlay<StageContinueUI>(), "BackBT");
    ASSERT_TRUE(waitFor([] { return overlay<StageContinueUI>() == nullptr; }, 1.1));
    EXPECT_TRUE(map()->isCanTouch());
}

} // namespace
