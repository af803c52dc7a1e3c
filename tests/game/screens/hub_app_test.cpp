#include "game/screens/DownQuelmAppUI.h"
#include "tests/game/screens/ScreensWorld.h"

namespace {

using screenstest::ScreensWorld;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float HUB_APP_CLOSE_SECONDS = 1.0f;
constexpr float HUB_APP_MAP_FADE_SECONDS = 0.5f;

class HubAppTest : public ScreensWorld {
protected:
    static constexpr const char* HUB_URL = "http://example.org/hub";

    void SetUp() override
    {
        ScreensWorld::SetUp();
        playedUpTo(5);
    }
    void gateOpen() { m_params["QUELM_APP_URL"] = HUB_URL; }
    // A map entry with its opening over.
    DownQuelmAppUI* enterMap()
    {
        openMap();
        advance(2);
        return overlay<DownQuelmAppUI>();
    }
    DownQuelmAppUI* shownPrompt()
    {
        gateOpen();
        while (UIHelper::m_inSelectNums % DownQuelmAppUI::EVERY_NTH_MAP != 4)
            ++UIHelper::m_inSelectNums;
        DownQuelmAppUI* prompt = enterMap();
        EXPECT_NE(prompt, nullptr);
        return prompt;
    }
    static bool armed() { return engine::KeyValueStore::getInstance().getBool(DownQuelmAppUI::DOWNING_KEY, false); }
};

// The counter starts at 4 and every map entry adds one before asking: with the remote gate
// open the first entry of a run offers the hub app, the 2nd to 5th do not, the 6th does; with
// it shut none does, and the counter still runs.
TEST_F(HubAppTest, OfferedOnTheFirstAndEverySixthMapEntry)
{
    struct Case {
        bool gate;
        std::vector<bool> shown;
    };
    // Shut first: the remote configuration keeps a link once it has seen one.
    const Case cases[] = {
        {false, {false, false, false, false, false, false}},
        {true, {true, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        UIHelper::m_inSelectNums = 4;
        m_params.clear();
        if (c.gate)
            gateOpen();
        for (std::size_t entry = 0; entry < c.shown.size(); ++entry) {
            DownQuelmAppUI* prompt = enterMap();
            EXPECT_EQ(prompt != nullptr, c.shown[entry]) << "entry " << entry + 1;
            EXPECT_EQ(UIHelper::m_inSelectNums, static_cast<int>(entry) + 5);
            if (!prompt)
                continue;
            EXPECT_EQ(prompt->getLocalZOrder(), UIHelper::POPUP_Z);
            EXPECT_EQ(prompt->getSelectLayer(), map());
            EXPECT_TRUE(mapHandedOver());
        }
    }
}

// Yes arms the stored flag, opens the download link and closes: 1 s later the map fades back
// in and the bar comes back.
TEST_F(HubAppTest, YesArmsTheGiftAndOpensTheLink)
{
    DownQuelmAppUI* prompt = shownPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(static_cast<engine::Button*>(find(prompt, "AppDownBT"))->getTitleText(), "Download");
    // Out of sight, as it is when the prompt opens over the map, so its "In" shows.
    hideBar();
    test::TouchDriver::tapNode(find(prompt, "AppDownBT"));
    EXPECT_EQ(m_openedUrls, std::vector<std::string>{HUB_URL});
    engine::KeyValueStore::getInstance().reload();
    EXPECT_TRUE(armed()) << "stored at once";
    EXPECT_FALSE(prompt->isCanTouch());
    advance(HUB_APP_CLOSE_SECONDS - TICK);
    EXPECT_NE(overlay<DownQuelmAppUI>(), nullptr);
    advance(2 * TICK);
    EXPECT_EQ(overlay<DownQuelmAppUI>(), nullptr);
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "In");
    advance(HUB_APP_MAP_FADE_SECONDS + TICK);
    EXPECT_TRUE(map()->isCanTouch());
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 255);
}

// No, by its button or by the back key (which plays the click file itself), closes without
// arming the gift.
TEST_F(HubAppTest, NoAndTheBackKeyLeaveTheFlagAlone)
{
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "BackBT");
        DownQuelmAppUI* prompt = shownPrompt();
        ASSERT_NE(prompt, nullptr);
        soundsPlayed();
        if (key)
            test::TouchDriver::pressBack();
        else
            test::TouchDriver::tapNode(find(prompt, "BackBT"));
        const std::vector<std::string> sounds = soundsPlayed();
        EXPECT_EQ(countSound(sounds, "click.mp3"), key ? 1 : 0);
        EXPECT_EQ(countSound(sounds, "click.wav"), key ? 0 : 1);
        EXPECT_FALSE(prompt->isCanTouch());
        advance(HUB_APP_CLOSE_SECONDS + TICK);
        EXPECT_EQ(overlay<DownQuelmAppUI>(), nullptr);
        EXPECT_FALSE(armed());
        EXPECT_FALSE(engine::KeyValueStore::getInstance().has(DownQuelmAppUI::DOWNING_KEY));
        EXPECT_TRUE(m_openedUrls.empty());
    }
}

} // namespace
