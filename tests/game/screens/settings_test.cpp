#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Sprite.h"
#include "game/data/DataMgr.h"
#include "game/resources/TextMgr.h"
#include "game/screens/AboutUI.h"
#include "game/screens/ContactUI.h"
#include "game/services/MakerLinks.h"
#include "tests/game/screens/ScreensWorld.h"

namespace {

using screenstest::ScreensWorld;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float SCREENSHOT_WAIT = 0.8f;
constexpr float SETTINGS_ABOUT_DELAY = 0.6666667f;
constexpr float SETTINGS_CLOSE_SECONDS = 1.25f;
constexpr float SETTINGS_CONTACT_DELAY = 0.6f;
constexpr float SETTINGS_CONTACT_REMOVE_DELAY = 1.0f;
constexpr float SETTINGS_LINK_DELAY = 0.3f;
constexpr float SETTINGS_LINK_LOCK_SECONDS = 1.0f;
constexpr float SETTINGS_SOCIAL_DELAY = 0.3f;
constexpr float SETTINGS_SWITCH_SECONDS = 0.5f;
constexpr float SETTINGS_TOUCH_ON_DELAY = 0.41666666f;

class SettingsTest : public ScreensWorld {
protected:
    // The panel on the bar once it takes touches.
    SetUI* touchableSettings()
    {
        SetUI* panel = openSettings();
        advance(SETTINGS_TOUCH_ON_DELAY + TICK);
        EXPECT_TRUE(panel->isCanTouch());
        return panel;
    }
    static engine::Node* onBar() { return UIHelper::getChild(map()->m_selectBTsUI, "SetUI"); }
    static bool playsFrom(engine::ActionTimeline* timeline, const char* animation)
    {
        return timeline && timeline->getStartFrame() == timeline->getAnimationInfo(animation).startIndex;
    }
    static float knobX(SetUI* panel, const char* node)
    {
        return UIHelper::getChild(UIHelper::getChild(panel, node), "SwitchKnob")->getPositionX();
    }
};

// No button and no back key acts before "In" is over; Back then gives the map back 1.25 s
// after the press: touch first, the fade in, the bar's "In".
TEST_F(SettingsTest, TouchComesAfterInAndBackGivesTheMapBack)
{
    openQuietMap();
    SetUI* panel = openSettings();
    EXPECT_EQ(panel->getSelectLayer(), map());
    EXPECT_EQ(panel->getLocalZOrder(), UIHelper::POPUP_Z);
    keysHeardBelow();
    // The tap's two frames and the key's frame end where touch comes on.
    advance(SETTINGS_TOUCH_ON_DELAY - 3 * TICK);
    test::TouchDriver::tapNode(find(panel, "BackBT"));
    test::TouchDriver::pressBack();
    EXPECT_EQ(keysHeardBelow(), 1) << "an untouchable panel lets the key through";
    EXPECT_TRUE(panel->isCanTouch());
    EXPECT_TRUE(m_openedUrls.empty());
    advance(SETTINGS_CLOSE_SECONDS + TICK);
    ASSERT_EQ(onBar(), panel) << "nothing acted during \"In\"";

    soundsPlayed();
    test::TouchDriver::pressBack();
    EXPECT_EQ(keysHeardBelow(), 1);
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 1);
    EXPECT_TRUE(playsFrom(panel->getTimeline(), "Out"));
    advance(SETTINGS_CLOSE_SECONDS - TICK);
    ASSERT_NE(onBar(), nullptr);
    EXPECT_TRUE(mapHandedOver());
    tick();
    EXPECT_EQ(onBar(), nullptr);
    EXPECT_TRUE(map()->isCanTouch()) << "touch comes back before the fade";
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "In");
    advance(0.3 + TICK);
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 255);
}

// The music switch plays "Close" and turns the music off half a second later; the next press
// plays "Open", turns it on and starts the map's music. The switch is stored.
TEST_F(SettingsTest, MusicSwitchStopsAndRestartsTheMapMusic)
{
    openQuietMap();
    ASSERT_TRUE(playing("choose_bgm.wav"));
    SetUI* panel = touchableSettings();
    test::TouchDriver::tapNode(find(panel, "MusicBT"));
    EXPECT_TRUE(playsFrom(panel->getMusicTimeline(), "Close"));
    EXPECT_FALSE(panel->isCanTouch());
    advance(SETTINGS_SWITCH_SECONDS - TICK);
    EXPECT_TRUE(SoundMgr::getInstance()->isMusicOn());
    EXPECT_TRUE(playing("choose_bgm.wav"));
    tick();
    EXPECT_FALSE(SoundMgr::getInstance()->isMusicOn());
    EXPECT_FALSE(playing("choose_bgm.wav"));
    EXPECT_TRUE(panel->isCanTouch());
    advance(0.5);
    EXPECT_GT(knobX(panel, "MusicNode"), knobX(panel, "SoundNode") - 100) << "both switches drawn";
    EXPECT_LT(knobX(panel, "MusicNode"), 0) << "the off pose";

    engine::KeyValueStore::getInstance().reload();
    EXPECT_FALSE(SoundMgr::getInstance()->isMusicOn()) << "stored";

    test::TouchDriver::tapNode(find(panel, "MusicBT"));
    EXPECT_TRUE(playsFrom(panel->getMusicTimeline(), "Open"));
    advance(SETTINGS_SWITCH_SECONDS + TICK);
    EXPECT_TRUE(SoundMgr::getInstance()->isMusicOn());
    EXPECT_TRUE(playing("choose_bgm.wav"));
    engine::KeyValueStore::getInstance().reload();
    EXPECT_TRUE(SoundMgr::getInstance()->isMusicOn());
}

// A panel shows a switch that is off in its "Closed" pose from the start; one that is on keeps
// the pose its layout shows.
TEST_F(SettingsTest, SwitchesShowTheStoredState)
{
    struct Case {
        bool music, sound;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", sound " << c.sound);
        engine::KeyValueStore::getInstance().setBool(SoundMgr::IS_MUSIC_ON, c.music);
        engine::KeyValueStore::getInstance().setBool(SoundMgr::IS_SOUND_ON, c.sound);
        openQuietMap();
        SetUI* panel = openSettings();
        tick();
        EXPECT_EQ(playsFrom(panel->getMusicTimeline(), "Closed"), !c.music);
        EXPECT_EQ(playsFrom(panel->getSoundTimeline(), "Closed"), !c.sound);
        EXPECT_EQ(knobX(panel, "MusicNode") < 0, !c.music);
        EXPECT_EQ(knobX(panel, "SoundNode") < 0, !c.sound);
    }
}

// The sound switch silences effects (its own button's click among them) and brings them back.
TEST_F(SettingsTest, SoundSwitchSilencesEffects)
{
    openQuietMap();
    SetUI* panel = touchableSettings();
    soundsPlayed();
    test::TouchDriver::tapNode(find(panel, "SoundBT"));
    EXPECT_TRUE(playsFrom(panel->getSoundTimeline(), "Close"));
    advance(SETTINGS_SWITCH_SECONDS + TICK);
    EXPECT_FALSE(SoundMgr::getInstance()->isSoundOn());
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 1) << "the press before the switch";
    test::TouchDriver::tapNode(find(panel, "SoundBT"));
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 0);
    advance(SETTINGS_SWITCH_SECONDS + TICK);
    EXPECT_TRUE(SoundMgr::getInstance()->isSoundOn());
    test::TouchDriver::tapNode(find(panel, "RateBT"));
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 1);
}

// The social button waits 0.3 s, then opens the social service below API level 24 (which does
// nothing here) and the maker's page from 24 on; it leaves the touch flag alone.
TEST_F(SettingsTest, SocialButtonByApiLevel)
{
    struct Case {
        int api;
        std::vector<std::string> urls;
    };
    for (const Case& c : {Case{23, {}}, Case{24, {MakerLinks::facebookPage()}}}) {
        SCOPED_TRACE(c.api);
        m_apiLevel = c.api;
        m_openedUrls.clear();
        openQuietMap();
        SetUI* panel = touchableSettings();
        ASSERT_TRUE(find(panel, "KTBT")->isVisible());
        EXPECT_TRUE(find(panel, "KTText")->isVisible());
        test::TouchDriver::tapNode(find(panel, "KTBT"));
        EXPECT_TRUE(panel->isCanTouch());
        advance(SETTINGS_SOCIAL_DELAY - TICK);
        EXPECT_TRUE(m_openedUrls.empty());
        advance(2 * TICK);
        EXPECT_EQ(m_openedUrls, c.urls);
    }
}

// With the social switch off the social row is hidden and takes no tap.
TEST_F(SettingsTest, SocialSwitchOffHidesTheSocialRow)
{
    installedVersionCode(5);
    m_apiLevel = 24;
    openQuietMap();
    SetUI* panel = touchableSettings();
    engine::Node* social = find(panel, "KTBT");
    EXPECT_FALSE(social->isVisible());
    EXPECT_FALSE(find(panel, "KTText")->isVisible());
    social->setVisible(true);
    test::TouchDriver::tapNode(social);
    advance(1);
    EXPECT_TRUE(m_openedUrls.empty()) << "no handler";
}

// Links open 0.3 s after the press and lock the panel for 1 s; "MoreBT" follows the language
// alone, the social switch plays no part.
TEST_F(SettingsTest, LinksByLanguage)
{
    struct Case {
        engine::LanguageType language;
        bool social;
        const char* button;
        std::string url;
    };
    const std::string store = std::string("market://details?id=") + PACKAGE;
    const Case cases[] = {
        {engine::LanguageType::English, true, "MoreBT", MakerLinks::developerPage()},
        {engine::LanguageType::English, false, "MoreBT", MakerLinks::developerPage()},
        {engine::LanguageType::Chinese, true, "MoreBT", MakerLinks::gamesPage()},
        {engine::LanguageType::Chinese, false, "MoreBT", MakerLinks::gamesPage()},
        {engine::LanguageType::English, true, "RateBT", store},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " social " << c.social);
        setLanguage(c.language);
        installedVersionCode(c.social ? -1 : 5);
        m_openedUrls.clear();
        openQuietMap();
        SetUI* panel = touchableSettings();
        test::TouchDriver::tapNode(find(panel, c.button));
        EXPECT_FALSE(panel->isCanTouch());
        advance(SETTINGS_LINK_DELAY - TICK);
        EXPECT_TRUE(m_openedUrls.empty());
        advance(2 * TICK);
        EXPECT_EQ(m_openedUrls, std::vector<std::string>{c.url});
        advance(SETTINGS_LINK_LOCK_SECONDS - SETTINGS_LINK_DELAY - 3 * TICK);
        EXPECT_FALSE(panel->isCanTouch());
        advance(2 * TICK);
        EXPECT_TRUE(panel->isCanTouch());
        EXPECT_EQ(onBar(), panel) << "the panel stays";
    }
    EXPECT_EQ(MakerLinks::gamesPage().substr(MakerLinks::gamesPage().size() - 7), "/games/");
    EXPECT_NE(MakerLinks::developerPage().find("/store/apps/dev?id="), std::string::npos);
}

// The share button shares the app's icon with a share text and the share link, also with the
// ads switch off, and gives nothing.
TEST_F(SettingsTest, ShareSharesTheIconAndGivesNothing)
{
    installedVersionCode(5);
    openQuietMap();
    SetUI* panel = touchableSettings();
    const int hearts = DataMgr::getInstance()->getHeart();
    const int hints = DataMgr::getInstance()->getProp(HINTS_PROP_KEY);
    test::TouchDriver::tapNode(find(panel, "ShareBT"));
    EXPECT_FALSE(panel->isCanTouch());
    advance(SCREENSHOT_WAIT + 0.1);
    engine::BackgroundFileWriter::getInstance().wait(); // the shot's file
    ASSERT_EQ(m_shares.size(), 1u);
    const std::vector<std::string>& share = m_shares.front();
    ASSERT_EQ(share.size(), 4u);
    EXPECT_EQ(share[0], TextMgr::VALUE("TID_APP_NAME"));
    bool known = false;
    for (int n = 1; n <= 5; ++n)
        known = known || share[1] == TextMgr::VALUE("TID_UI_SHARE_WORDS" + std::to_string(n));
    EXPECT_TRUE(known) << share[1];
    EXPECT_EQ(share[2], MakerLinks::shareLink());
    EXPECT_EQ(share[3], "screenshoot_vnk2.png");
    EXPECT_TRUE(engine::FileSystem::getInstance().isFileExist(writablePath() + "screenshoot_vnk2.png"));
    advance(1);
    EXPECT_TRUE(panel->isCanTouch());
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), hearts);
    EXPECT_EQ(DataMgr::getInstance()->getProp(HINTS_PROP_KEY), hints);
}

// The credits and the contact panel come over the map while the panel leaves; the map stays
// faded and locked for them.
TEST_F(SettingsTest, CreditsAndContactTakeTheMapOver)
{
    struct Case {
        const char* button;
        float arrives;
        float leaves;
        bool (*isNext)(engine::Node*);
    };
    const Case cases[] = {
        {"AboutBT", SETTINGS_ABOUT_DELAY, SETTINGS_CLOSE_SECONDS,
         [](engine::Node* n) { return dynamic_cast<AboutUI*>(n) != nullptr; }},
        {"ContactBT", SETTINGS_CONTACT_DELAY, SETTINGS_CONTACT_DELAY + SETTINGS_CONTACT_REMOVE_DELAY,
         [](engine::Node* n) { return dynamic_cast<ContactUI*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        openQuietMap();
        SetUI* panel = touchableSettings();
        auto next = [&c]() -> engine::Node* {
            for (engine::Node* child : map()->getChildren())
                if (c.isNext(child))
                    return child;
            return nullptr;
        };
        test::TouchDriver::tapNode(find(panel, c.button));
        EXPECT_FALSE(panel->isCanTouch());
        EXPECT_TRUE(playsFrom(panel->getTimeline(), "Out"));
        advance(c.arrives - TICK);
        EXPECT_EQ(next(), nullptr);
        advance(2 * TICK);
        ASSERT_NE(next(), nullptr);
        EXPECT_EQ(next()->getLocalZOrder(), UIHelper::POPUP_Z);
        advance(c.leaves - c.arrives - 2 * TICK);
        EXPECT_EQ(onBar(), panel);
        advance(2 * TICK);
        EXPECT_EQ(onBar(), nullptr);
        EXPECT_TRUE(mapHandedOver());
        EXPECT_TRUE(map()->m_selectBTsUI->isHidden()) << "the bar is not brought back";
    }
}

} // namespace
