/*
 * Puts screens over the map in fixed states and saves a frame of each as a PNG, for a person to
 * judge rather than for assertions. The one test reopens the map before each group, so no screen
 * is left over from the one before, then lets game time run until the screen has settled and takes
 * the shot.
 */
#include "engine/scene/LayerColor.h"
#include "game/screens/ConfirmContactUI.h"
#include "game/screens/ContactUI.h"
#include "game/screens/DownQuelmAppUI.h"
#include "game/screens/LBUI.h"
#include "game/screens/RateUI.h"
#include "game/services/LBMgr.h"
#include "tests/game/screens/ScreensWorld.h"

#include <cstdlib>

namespace {

using screenstest::ScreensWorld;

// SETTINGS_SHOTS=<folder> writes pictures of the screens over the map, to look at: the contact
// panel, its confirmation with a failure notice, the hub-app prompt, the rating prompt's two
// first pages and the leaderboard panel.
class SettingsShotTest : public ScreensWorld {
protected:
    void SetUp() override
    {
        m_folder = std::getenv("SETTINGS_SHOTS");
        // The skip returns from here before the world is built and keeps the test body from
        // running, so m_folder is never null in shotAfter.
        if (!m_folder)
            GTEST_SKIP() << "set SETTINGS_SHOTS to write the pictures";
        ScreensWorld::SetUp();
    }
    void shotAfter(double seconds, const std::string& name)
    {
        advance(seconds);
        engine::Renderer::getInstance().getFrameBuffer().saveToPNG(std::string(m_folder) + "/" + name + ".png", false);
    }
    void overMap(engine::Node* screen)
    {
        // The fade lasts 0.3 s, so shots taken 0.5 s or more later show it finished.
        map()->fadeAction(0.3f, true);
        map()->addChild(screen, UIHelper::POPUP_Z);
    }

    const char* m_folder = nullptr;
};

TEST_F(SettingsShotTest, WritesTheScreens)
{
    openQuietMap();
    overMap(ContactUI::create(map()));
    shotAfter(0.6, "contact");

    openQuietMap();
    ConfirmContactUI* confirm = ConfirmContactUI::create(map(), CONTACT_WECHAT);
    overMap(confirm);
    advance(0.5);
    // The failure is reported by a direct call; the shot then comes 1.0 s after the panel was
    // added.
    confirm->doContactFail(CONTACT_WECHAT);
    shotAfter(0.5, "confirm_and_notice");

    // Both values must be in place before openMap, since the prompt is not added by hand here.
    m_params["QUELM_APP_URL"] = "http://example.org/hub";
    UIHelper::m_inSelectNums = 4;
    openMap();
    shotAfter(2.5, "hub_app");

    openQuietMap();
    map()->fadeAction(0.3f, true);
    engine::KeyValueStore::getInstance().setString(RateUI::KEY_RATE_VERSION, m_version);
    engine::KeyValueStore::getInstance().setBool(RateUI::KEY_RATE_ENABLE, true);
    ASSERT_TRUE(RateUI::show(map()->m_selectBTsUI, nullptr, UIHelper::POPUP_Z));
    // show returns only a success flag, so the prompt is looked up by name on the bar.
    auto* rate = dynamic_cast<RateUI*>(UIHelper::getChild(map()->m_selectBTsUI, "RateUI"));
    shotAfter(0.5, "rate_ask");
    // The pages are swapped by visibility, without a tap, so 0.1 s is enough before the shot.
    rate->getAskNode()->setVisible(false);
    rate->getRateNode()->setVisible(true);
    shotAfter(0.1, "rate_rate");

    openQuietMap();
    // The rows are filled in before the panel is created, so it has data from the start.
    LBMgr::getInstance()->getLB("stars")->globalPlayers = {
        {"Ann", "900", 1}, {"Bo", "800", 2}, {"Cy", "700", 3}, {"Di", "500", 4}};
    LBMgr::getInstance()->getLB("stars")->playerTotal = 120;
    map()->addChild(LBUI::create(), UIHelper::POPUP_Z);
    shotAfter(0.5, "leaderboard");
}

} // namespace
