#include "engine/ui/ScrollView.h"
#include "game/app/AppDelegate.h"
#include "game/map/HeadphoneScene.h"
#include "game/map/LoadingUI.h"
#include "game/map/StoryUI.h"
#include "game/screens/AboutUI.h"
#include "game/screens/ContactUI.h"
#include "game/screens/StageContinueUI.h"
#include "game/stage/Stage1.h"
#include "tests/game/screens/ScreensWorld.h"
#include "tests/support/Play.h"

#include <cstdlib>

namespace {

using screenstest::ScreensWorld;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float NOTICE_TOUCH_DELAY = 1.5f;
constexpr float MAP_OPEN_SCREEN_DELAY = 0.8f;
constexpr float SETTINGS_SWITCH_SECONDS = 0.5f;
constexpr float SETTINGS_TOUCH_ON_DELAY = 0.41666666f;
constexpr float CONTINUE_LINK_DELAY = 0.3f;
constexpr float CONTINUE_LINK_LOCK_SECONDS = 1.0f;

// The screens over the map as a player meets them, through the engine's input only. The map's
// bar is not built yet, so its settings button's press is played by hand: the map faded and
// locked, the panel on the bar, as that button does.
class SettingsRoadTest : public ScreensWorld {
protected:
    static bool mapRunning() { return play::settledScene() && map(); }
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
            engine::Renderer::getInstance().getFrameBuffer().saveToPNG(std::string(folder) + "/" + name + ".png",
                                                                       false);
    }
    // The stage won by its stored solution, tapped move by move.
    void winStage()
    {
        ASSERT_TRUE(play::waitFor([] { return play::stage() && play::stage()->isCanTouch(); }, 12))
            << "the stage never became touchable";
        ASSERT_TRUE(play::winByHints(play::stage()));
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
    ASSERT_TRUE(play::waitFor([] { return mapRunning() && map()->isCanTouch(); }, 8));
    ASSERT_TRUE(playing("choose_bgm.wav"));

    SetUI* settings = openSettings();
    advance(SETTINGS_TOUCH_ON_DELAY + TICK);
    picture("settings");
    tapIn(settings, "MusicBT");
    advance(SETTINGS_SWITCH_SECONDS + TICK);
    EXPECT_FALSE(playing("choose_bgm.wav"));
    EXPECT_FALSE(anyMusicPlaying());

    tapIn(settings, "AboutBT");
    ASSERT_TRUE(play::waitFor([] { return onMap<AboutUI>() != nullptr; }, 1));
    EXPECT_FALSE(anyMusicPlaying()) << "the credits' music is off too";
    ASSERT_TRUE(play::waitFor([] { return onMap<AboutUI>()->isRolling(); }, 5));
    advance(2);
    picture("credits");
    tapIn(onMap<AboutUI>(), "BackBT");
    ASSERT_TRUE(play::waitFor([] { return onMap<SetUI>() != nullptr; }, 1.1));
    EXPECT_EQ(onMap<AboutUI>(), nullptr);
    EXPECT_FALSE(anyMusicPlaying());

    advance(SETTINGS_TOUCH_ON_DELAY + TICK);
    tapIn(onMap<SetUI>(), "ContactBT");
    ASSERT_TRUE(play::waitFor([] { return onMap<ContactUI>() != nullptr; }, 0.7));
    advance(0.4);
    tapIn(onMap<ContactUI>(), "BackBT");
    ASSERT_TRUE(play::waitFor([] { return onMap<ContactUI>() == nullptr && onMap<SetUI>() != nullptr; }, 1.1));
    EXPECT_TRUE(mapHandedOver());

    advance(SETTINGS_TOUCH_ON_DELAY + TICK);
    tapIn(onMap<SetUI>(), "BackBT");
    ASSERT_TRUE(play::waitFor([] { return onMap<SetUI>() == nullptr; }, 1.3));
    EXPECT_TRUE(map()->isCanTouch());
    advance(0.5);
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 255);

    // A second start on the same writable folder, through the way in to the map.
    engine::KeyValueStore::getInstance().flush();
    engine::KeyValueStore::getInstance().reload();
    AppDelegate app;
    ASSERT_TRUE(app.launch());
    ASSERT_TRUE(play::waitFor([] { return sceneChild<HeadphoneScene>() != nullptr; }, 3));
    advance(NOTICE_TOUCH_DELAY + 0.1);
    test::TouchDriver::tap({320, 568});
    ASSERT_TRUE(play::waitFor([] { return mapRunning(); }, 30)) << "no map after the way in";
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
    ASSERT_TRUE(play::waitFor([] { return mapRunning() && map()->isCanTouch(); }, 8));
    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(29)));
    advance(MAP_OPEN_SCREEN_DELAY + 2 * TICK);
    StoryUI* story = overlay<StoryUI>();
    ASSERT_NE(story, nullptr);
    advance(0.4);
    // Its picture is collected and shown on the way in; a tap closes it.
    ASSERT_TRUE(play::enterFromStoryPage(story, 29));
    ASSERT_NO_FATAL_FAILURE(winStage());
    ASSERT_TRUE(play::waitFor([] { return mapRunning() && map()->isCanTouch(); }, 16)) << "no map after the win";
    EXPECT_EQ(save()->getLastStageSid(), 30);

    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(30)));
    ASSERT_TRUE(play::waitFor([] { return overlay<StageContinueUI>() != nullptr; }, 1));
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
    advance(0.5);
    picture("to_be_continued");
    tapIn(overlay<StageContinueUI>(), "RateBT");
    advance(CONTINUE_LINK_DELAY + TICK);
    EXPECT_EQ(m_openedUrls, std::vector<std::string>{std::string("market://details?id=") + PACKAGE});
    advance(CONTINUE_LINK_LOCK_SECONDS);
    tapIn(overlay<StageContinueUI>(), "BackBT");
    ASSERT_TRUE(play::waitFor([] { return overlay<StageContinueUI>() == nullptr; }, 1.1));
    EXPECT_TRUE(map()->isCanTouch());
}

} // namespace
