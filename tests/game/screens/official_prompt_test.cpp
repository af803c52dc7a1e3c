#include "engine/layout/ActionTimeline.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameConstants.h"
#include "game/map/HeadphoneScene.h"
#include "game/map/StartAction.h"
#include "game/screens/DownloadOfficialUI.h"
#include "game/ui/UIHelper.h"
#include "tests/game/map/WayInWorld.h"

namespace {

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float OFFICIAL_OUT_SECONDS = 0.41666666f;
constexpr float OFFICIAL_TOUCH_ON_DELAY = 0.5f;
constexpr float NOTICE_TOUCH_DELAY = 1.5f;

class OfficialPromptTest : public maptest::WayInWorld {
protected:
    // The notice, touched once it takes touches: the prompt it shows over itself.
    DownloadOfficialUI* promptOverNotice()
    {
        runScene(HeadphoneScene::createScene());
        m_notice = layer<HeadphoneScene>();
        advance(NOTICE_TOUCH_DELAY);
        test::TouchDriver::tap({320, 100});
        return dynamic_cast<DownloadOfficialUI*>(UIHelper::getChild(m_notice, "DownloadOfficialUI"));
    }

    engine::Node* button(const char* name) const { return UIHelper::getChild(m_notice, name); }
    std::string text(const char* name) const
    {
        return static_cast<engine::Text*>(UIHelper::getChild(m_notice, name))->getString();
    }

    // A key listener asked after every screen: it hears the back key unless a screen stops it.
    int keysHeardBelow()
    {
        if (!m_below) {
            m_below = engine::EventListenerKeyboard::create();
            m_below->onKeyReleased = [this](engine::EventKeyboard::KeyCode, engine::Event*) { ++m_heardBelow; };
            engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(m_below, 1);
        }
        return m_heardBelow;
    }

    HeadphoneScene* m_notice = nullptr;
    engine::EventListenerKeyboard* m_below = nullptr;
    int m_heardBelow = 0;
};

// Without a forced update: the prompt comes over the notice, ignores touches for 0.5 s, and
// its download button opens the link and goes straight on to the opening.
TEST_F(OfficialPromptTest, DownloadOpensTheLinkAndGoesOn)
{
    officialRecord(false, "");
    DownloadOfficialUI* prompt = promptOverNotice();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), UIHelper::POPUP_Z);
    EXPECT_FALSE(m_notice->isCanTouch());
    EXPECT_EQ(sceneChanges(), 0);
    EXPECT_EQ(text("OfficialTitleText"), "Official version");
    EXPECT_EQ(text("OfficialText"), "") << "no update text in the record";
    EXPECT_EQ(static_cast<engine::Button*>(button("OfficialBT"))->getTitleText(), "Download");
    EXPECT_EQ(static_cast<engine::Button*>(button("BackBT"))->getTitleText(), "Not now");
    EXPECT_TRUE(button("BackBT")->isVisible());

    // The tap that showed it took two frames: this one ends a tick before the 0.5 s.
    advance(OFFICIAL_TOUCH_ON_DELAY - 4 * TICK);
    test::TouchDriver::tapNode(button("OfficialBT"));
    EXPECT_TRUE(m_openedUrls.empty());
    EXPECT_FALSE(prompt->isCanTouch());
    tick();
    ASSERT_TRUE(prompt->isCanTouch());

    test::TouchDriver::tapNode(button("OfficialBT"));
    EXPECT_EQ(m_openedUrls, std::vector<std::string>{UPDATE_URL});
    EXPECT_EQ(sceneChanges(), 1);
    tick();
    EXPECT_NE(layer<StartAction>(true), nullptr);
}

// The first accepted action turns the prompt's touch off: a back key in the frame of the back
// button's release starts no second change.
TEST_F(OfficialPromptTest, OneActionOnlyWhileTheSceneChanges)
{
    officialRecord(false, "");
    DownloadOfficialUI* prompt = promptOverNotice();
    ASSERT_NE(prompt, nullptr);
    advance(OFFICIAL_TOUCH_ON_DELAY);
    const engine::Vec2 back = test::TouchDriver::worldCentre(button("BackBT"));
    touchDown(back);
    tick();
    touchUp(back);
    backKey();
    tick();
    EXPECT_FALSE(prompt->isCanTouch());
    EXPECT_EQ(sceneChanges(), 1);
    EXPECT_TRUE(m_openedUrls.empty());
    tick();
    EXPECT_NE(layer<StartAction>(true), nullptr);
}

// A forced update leaves no way past: no back button, the back key swallowed without effect,
// and the download button opens the link as often as it is pressed.
TEST_F(OfficialPromptTest, ForcedUpdateOnlyOpensTheLink)
{
    officialRecord(true, "A new version");
    DownloadOfficialUI* prompt = promptOverNotice();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(button("BackBT")->isVisible());
    EXPECT_EQ(text("OfficialText"), "A new version");
    keysHeardBelow();

    advance(OFFICIAL_TOUCH_ON_DELAY);
    test::TouchDriver::pressBack();
    EXPECT_EQ(keysHeardBelow(), 0) << "the back key went past the prompt";
    EXPECT_TRUE(plays("TID_SOUND_CLICK").empty());
    for (int press = 1; press <= 3; ++press) {
        test::TouchDriver::tapNode(button("OfficialBT"));
        EXPECT_EQ(m_openedUrls.size(), static_cast<size_t>(press));
    }
    advance(2);
    EXPECT_EQ(sceneChanges(), 0);
    EXPECT_FALSE(fading());
    EXPECT_TRUE(prompt->isCanTouch());
    EXPECT_EQ(layer<HeadphoneScene>(), m_notice);
}

// Over a parent that is not the notice, going back plays "Out" and removes the prompt 5/12 s
// later; leaving tells the screens below that they may take touches again.
TEST_F(OfficialPromptTest, OverAnotherParentItLeavesByItself)
{
    officialRecord(false, "");
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* parent = engine::Layer::create();
    scene->addChild(parent);
    DownloadOfficialUI* prompt = DownloadOfficialUI::create();
    ASSERT_NE(prompt, nullptr);
    parent->addChild(prompt, UIHelper::POPUP_Z);
    runScene(scene);
    struct Observer : engine::Ref {
        int heard = 0;
    } observer;
    observer.retain();
    engine::NotificationCenter::getInstance().addObserver(
        &observer, [&observer](engine::Ref*) { ++observer.heard; }, NOTIFICATION_SHOW_ADSUI_EXIT);

    advance(OFFICIAL_TOUCH_ON_DELAY);
    keysHeardBelow();
    test::TouchDriver::pressBack();
    EXPECT_EQ(keysHeardBelow(), 0);
    EXPECT_EQ(plays("TID_SOUND_CLICK").size(), 1u);
    EXPECT_FALSE(prompt->isCanTouch());
    EXPECT_EQ(prompt->getTimeline()->getStartFrame(), 15) << "playing Out";
    advance(OFFICIAL_OUT_SECONDS - 2 * TICK);
    EXPECT_EQ(prompt->getParent(), parent);
    EXPECT_EQ(observer.heard, 0);
    ticks(2);
    EXPECT_TRUE(parent->getChildren().empty());
    EXPECT_EQ(observer.heard, 1);
    EXPECT_EQ(sceneChanges(), 0);
    engine::NotificationCenter::getInstance().removeAllObservers(&observer);
}

} // namespace
