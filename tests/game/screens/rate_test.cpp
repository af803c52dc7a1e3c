#include "engine/platform/Clock.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "game/map/StoryUI.h"
#include "game/resources/TextMgr.h"
#include "game/screens/RateUI.h"
#include "game/services/MakerLinks.h"
#include "tests/game/screens/ScreensWorld.h"

namespace {

using screenstest::ScreensWorld;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float RATE_MAP_FADE_SECONDS = 0.5f;

class RateTest : public ScreensWorld {
protected:
    static constexpr double DAY2 = 172800;

    void at(double secondsFromStart) { engine::Clock::getInstance().setWallSeconds(EPOCH + secondsFromStart); }
    // As the bar asks: the bar as parent, a dimming layer handed over, z 10000.
    static bool ask()
    {
        return RateUI::show(map()->m_selectBTsUI, engine::LayerColor::create(engine::Color4B(0, 0, 0, 180)),
                            UIHelper::POPUP_Z);
    }
    static RateUI* prompt() { return dynamic_cast<RateUI*>(UIHelper::getChild(map()->m_selectBTsUI, "RateUI")); }
    static bool enabled() { return engine::KeyValueStore::getInstance().getBool(RateUI::KEY_RATE_ENABLE, false); }
    // The button of a page titled by a text id.
    static engine::Button* titled(engine::Node* page, const char* id)
    {
        std::vector<engine::Node*> all;
        UIHelper::getChildren(page, all);
        for (engine::Node* node : all)
            if (auto* b = dynamic_cast<engine::Button*>(node); b && b->getTitleText() == TextMgr::VALUE(id))
                return b;
        ADD_FAILURE() << "no button " << id;
        return nullptr;
    }
    // A shown prompt, touchable (its buttons are placed at once).
    RateUI* due()
    {
        engine::KeyValueStore& settings = engine::KeyValueStore::getInstance();
        settings.setString(RateUI::KEY_RATE_VERSION, m_version);
        settings.setBool(RateUI::KEY_RATE_ENABLE, true);
        settings.setDouble(RateUI::KEY_RATE_LAST_RATE_TIME, 0);
        EXPECT_TRUE(ask());
        return prompt();
    }
};

// A version resets the prompt and starts the wait of two days and a second; each prompt starts
// it again; rating stops the prompts until the version changes.
TEST_F(RateTest, TheGateWaitsTwoDaysPerVersionUntilRated)
{
    openQuietMap();
    struct Step {
        const char* what;
        double at;
        const char* version;
        bool rate; // the prompt's rate link before the call
        bool shown;
    };
    const Step steps[] = {
        {"the first call stores the version and the time", 0, "1.0", false, false},
        {"a second less than the wait", DAY2, "1.0", false, false},
        {"the wait is over", DAY2 + 1, "1.0", false, true},
        {"the prompt started the wait again", 2 * DAY2 + 1, "1.0", false, false},
        {"and it is over again", 2 * DAY2 + 2, "1.0", false, true},
        {"rated: no more prompts", 9 * DAY2, "1.0", true, false},
        {"a new version re-enables and waits", 9 * DAY2, "1.1", false, false},
        {"two days on the new version", 10 * DAY2 + 1, "1.1", false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        at(s.at);
        m_version = s.version;
        if (s.rate)
            RateUI::rateGame();
        EXPECT_EQ(ask(), s.shown);
        EXPECT_EQ(prompt() != nullptr, s.shown);
        EXPECT_EQ(engine::KeyValueStore::getInstance().getString(RateUI::KEY_RATE_VERSION), s.version);
        if (RateUI* shown = prompt()) {
            EXPECT_EQ(shown->getLocalZOrder(), UIHelper::POPUP_Z);
            EXPECT_EQ(engine::KeyValueStore::getInstance().getDouble(RateUI::KEY_RATE_LAST_RATE_TIME), EPOCH + s.at);
            shown->removeFromParentAndCleanup(true);
        }
    }
}

// With no Java side to name the version, the prompt is never shown.
TEST_F(RateTest, NoVersionNameNoPrompt)
{
    openQuietMap();
    m_version = "";
    for (double day : {0.0, 3 * DAY2, 30 * DAY2}) {
        at(day);
        EXPECT_FALSE(ask());
    }
    EXPECT_EQ(prompt(), nullptr);
}

// The prompt asks first; the happy answer leads to the rate page, the other to the feedback
// page. Their buttons close the prompt (the bar's "In", the map's fade in) and then open their
// link; rating and feedback disable the prompt, the others keep it. The prompt is freed
// before its link opens.
TEST_F(RateTest, ButtonsCloseThenOpenTheirLink)
{
    const std::string store = std::string("market://details?id=") + PACKAGE;
    struct Case {
        const char* answer;
        const char* button;
        std::vector<std::string> urls;
        bool stillEnabled;
    };
    const Case cases[] = {
        {"TID_RATE_HAPPY", "TID_RATE_RATE", {store}, false},
        {"TID_RATE_HAPPY", "TID_RATE_LATER", {}, true},
        {"TID_RATE_HAPPY", "TID_RATE_CHG_PLAY", {MakerLinks::developerPage()}, true},
        {"TID_RATE_UNHAPPY", "TID_RATE_FEEDBACK", {store}, false},
        {"TID_RATE_UNHAPPY", "TID_RATE_NO_THANKS", {}, true},
        {"TID_RATE_UNHAPPY", "TID_RATE_CHG_PLAY", {MakerLinks::developerPage()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.button);
        openQuietMap();
        map()->fadeAction(0.5f, true);
        m_openedUrls.clear();
        RateUI* shown = due();
        ASSERT_NE(shown, nullptr);
        // Out of sight, as it is when the prompt opens over the map, so its "In" shows.
        hideBar();
        EXPECT_TRUE(shown->getAskNode()->isVisible());
        EXPECT_FALSE(shown->getRateNode()->isVisible());
        EXPECT_FALSE(shown->getFeedbackNode()->isVisible());
        test::TouchDriver::tapNode(titled(shown->getAskNode(), c.answer));
        const bool happy = std::string(c.answer) == "TID_RATE_HAPPY";
        engine::Node* page = happy ? shown->getRateNode() : shown->getFeedbackNode();
        EXPECT_FALSE(shown->getAskNode()->isVisible());
        ASSERT_TRUE(page->isVisible());
        test::TouchDriver::tapNode(titled(page, c.button));
        EXPECT_EQ(prompt(), nullptr);
        EXPECT_EQ(m_openedUrls, c.urls);
        EXPECT_EQ(enabled(), c.stillEnabled);
        EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "In");
        advance(RATE_MAP_FADE_SECONDS + TICK);
        EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 255);
    }
}

// The prompt builds its pages from the texts with the app's name, shows the stars on the rate
// page, and swallows every touch: the map below takes none.
TEST_F(RateTest, ThePromptShowsItsTextsAndBlocksTheMap)
{
    openQuietMap();
    RateUI* shown = due();
    ASSERT_NE(shown, nullptr);
    std::vector<std::string> labels;
    for (engine::Node* page : {shown->getAskNode(), shown->getRateNode(), shown->getFeedbackNode()})
        for (engine::Node* child : page->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child))
                labels.push_back(label->getString());
    const std::string app = TextMgr::VALUE("TID_APP_NAME");
    EXPECT_EQ(labels, (std::vector<std::string>{"Do you enjoy " + app + "?", "Would you rate " + app + "?",
                                                TextMgr::VALUE("TID_RATE_FEEDBACK_TITLE")}));
    bool stars = false;
    for (engine::Node* child : shown->getRateNode()->getChildren())
        stars = stars || dynamic_cast<engine::Sprite*>(child) != nullptr;
    EXPECT_TRUE(stars);

    engine::Button* stage = button(5);
    map()->scrollToBT(stage, 0, 0.5f);
    tick();
    tapButton(stage);
    advance(1);
    EXPECT_EQ(overlay<StoryUI>(), nullptr) << "the tap reached the map";
}

} // namespace
