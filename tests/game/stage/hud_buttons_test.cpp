/*
 * Presses the display's buttons and posts notifications, then checks what reaches the stage, the
 * inventory and the overlays. playHud gives a running stage with its display in m_ui; press and
 * the frame counters then move time on, because many effects come a fixed number of frames later.
 * A button works when no tutorial is on and the stage takes touches, and hint mode further shuts
 * off the prop buttons. The display plays frame ranges of one timeline, which played() reports as
 * "start-end", with a "+" while still running.
 */
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/TransitionFade.h"
#include "game/resources/SoundMgr.h"
#include "game/stage/StopUI.h"
#include "tests/game/stage/hud_world.h"

namespace {

class HudButtonsTest : public hudtest::HudWorld {};

// Has no behaviour of its own: it is the identity under which an observer is added and later
// removed.
class EventLog : public engine::Ref {};

TEST_F(HudButtonsTest, EveryButtonIgnoresTouchesWhileATutorialIsOnOrTheStageIsUntouchable)
{
    struct Case {
        const char* what;
        void (*lock)(Stage1*);
    };
    const Case cases[] = {{"tutorial on screen", [](Stage1* s) { s->setIsGuiding(true); }},
                          {"stage touch off", [](Stage1* s) { s->setIsCanTouch(false); }}};
    for (const Case& c : cases) {
        // The lock is not lifted again, so each case starts on a fresh stage and display.
        Stage1* stage = playHud();
        c.lock(stage);
        soundsPlayed();
        for (const char* button : {"RestartBT", "StopBT", "FillBT", "DyeingBT", "HintsBT"}) {
            engine::InputQueue::getInstance().touchBegan(0, test::TouchDriver::worldCentre(node(button)));
            tick();
            // Checked while the finger is still down: a button that took the touch would have
            // shrunk by now.
            EXPECT_FLOAT_EQ(node(button)->getScale(), 1) << c.what << ": " << button;
            engine::InputQueue::getInstance().touchEnded(0, test::TouchDriver::worldCentre(node(button)));
            tick();
        }
        // At 60 frames a second this is two seconds, well past the 60 frames the pause screen
        // needs, so a press that was merely acted on late would show up too.
        frames(120);
        EXPECT_TRUE(soundsPlayed().empty()) << c.what;
        EXPECT_EQ(stage->getSteps(), STEPS) << c.what;
        EXPECT_EQ(m_ui->getArmedProp(), GameUI::PROP_NONE) << c.what;
        EXPECT_EQ(prop(HINTS_PROP_KEY), 3) << c.what;
        EXPECT_EQ(DataMgr::getInstance()->getHeart(), 10) << c.what;
        EXPECT_EQ(overlay(m_ui, "StopUI"), nullptr) << c.what;
        EXPECT_EQ(runningStage(), stage) << c.what;
    }
}

TEST_F(HudButtonsTest, InHintModeThePropButtonsAreDeadWhileThePauseButtonWorks)
{
    Stage1* stage = playHud();
    // Hint mode is switched on after the stage is up, so the buttons must look at the mode when
    // pressed, not when the display was built.
    TipsMgr::getInstance()->setTipsState(true);
    for (const char* button : {"FillBT", "DyeingBT", "HintsBT"}) {
        press(button);
        frames(30);
    }
    EXPECT_EQ(stage->getSteps(), STEPS);
    EXPECT_EQ(m_ui->getArmedProp(), GameUI::PROP_NONE);
    // Three props of each of the three kinds, so any one spent would make the sum less than 9.
    EXPECT_EQ(prop(FILL_STEP_PROP_KEY) + prop(DYE_PROP_KEY) + prop(HINTS_PROP_KEY), 9);
    EXPECT_EQ(runningStage(), stage);

    soundsPlayed();
    press("StopBT");
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 1);
    // Touch goes off with the press itself, a second before the pause screen is there, which keeps
    // the player from moving blocks meanwhile.
    EXPECT_FALSE(stage->isCanTouch());
    EXPECT_EQ(played(), "40-50+") << "the display leaves";
    frames(59);
    EXPECT_EQ(overlay(m_ui, "StopUI"), nullptr);
    frames(1);
    auto* pause = dynamic_cast<StopUI*>(overlay(m_ui, "StopUI"));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), 10000);
    EXPECT_EQ(pause->getStage(), stage);
    EXPECT_EQ(stage->getCsbNode()->getOpacity(), 0) << "the stage faded out";

    // The pause screen gives the stage back, and the display comes back in.
    pause->doBack();
    frames(61);
    EXPECT_TRUE(stage->isCanTouch());
    // Compares the range without its "+", since the entrance may or may not have finished by this
    // frame.
    EXPECT_EQ(played().substr(0, 4), "0-10");
}

TEST_F(HudButtonsTest, TheDisplayComesIn1Point5SecondsAfterTheBuildAndRepostsItsFrameEvents)
{
    EventLog log;
    std::vector<std::string> events;
    engine::NotificationCenter::getInstance().addObserver(
        &log,
        [&events](engine::Ref* object) {
            if (auto* name = dynamic_cast<engine::StringObject*>(object))
                events.push_back(name->getString());
        },
        NOTIFACATION_TIMELINE_ACTION);
    unlockProps();
    // The scene is run directly, without playHud, so that the frames before the entrance can be
    // looked at.
    runScene(StageMgr::createScene(StageMgr::getInstance()->getCFG(SID)));
    m_ui = runningStage()->getGameUI();
    // 1.5 s is 90 frames: nothing plays at 89, and one more starts the range 0-10.
    frames(89);
    EXPECT_FALSE(m_ui->getTimeline()->isPlaying()) << "out of view, paused at the start";
    EXPECT_EQ(m_ui->getTimeline()->getCurrentFrame(), 0);
    frames(1);
    EXPECT_EQ(played(), "0-10+");
    frames(10);
    EXPECT_EQ(events, std::vector<std::string>{"HudInEvent"});
    // The callback writes to the local events vector, so it has to be gone before this test
    // returns.
    engine::NotificationCenter::getInstance().removeAllObservers(&log);

    // Names the timeline lacks play nothing.
    for (const char* name : {"", "Nope"}) {
        m_ui->doAction(name);
        EXPECT_EQ(played(), "0-10") << '"' << name << '"';
    }
    m_ui->doAction("FillOut");
    EXPECT_EQ(played(), "20-30+");
    // The range is 10 frames long. A looping animation would still show its "+" after 30.
    frames(30);
    EXPECT_EQ(played(), "20-30") << "once";
}

TEST_F(HudButtonsTest, TheObserversGiveGiftsResumeMusicAndGiveTouchBackUntilTheStageGoes)
{
    Stage1* stage = playHud();
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    const int music = SoundMgr::getInstance()->getMusicID();
    ASSERT_NE(music, SoundMgr::INVALID_AUDIO_ID);
    // Counts the resumes of this one music id and empties the call log, so each use covers the
    // time since the last one. A bare call just clears the log.
    auto resumed = [music] {
        int n = 0;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance().calls())
            n += call.op == "resume" && call.id == music;
        engine::AudioEngine::getInstance().clearCalls();
        return n;
    };

    stage->setIsCanTouch(false);
    center.post(NOTIFICATION_SHOW_ADSUI_EXIT);
    EXPECT_TRUE(stage->isCanTouch());

    resumed();
    center.post(NOTIFICATION_INTERSTITIAL_CLOSE);
    EXPECT_EQ(resumed(), 1);

    // A heart gift when one is due, else a prop while hearts are full.
    DataMgr::getInstance()->lostHeart();
    // With one heart lost there is room for the gift, and the flag makes a heart due. Giving it
    // brings 9 back to 10 and clears the flag.
    UIHelper::m_isMustGiftHp = true;
    center.post(NOTIFICATION_VIDEO_COMPLETED);
    EXPECT_EQ(resumed(), 1);
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 10);
    EXPECT_FALSE(UIHelper::m_isMustGiftHp);
    // The popup follows the gift by 0.2 s, which is 12 frames.
    frames(11);
    EXPECT_EQ(overlay(stage, "GiftUI"), nullptr);
    frames(1);
    engine::Node* popup = overlay(stage, "GiftUI");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_EQ(dynamic_cast<engine::Text*>(UIHelper::getChild(popup, "GiftText"))->getString(), "x1");

    center.post(NOTIFICATION_VIDEO_COMPLETED);
    // Hearts are full and none is due, so the second video gives one prop: 9 becomes 10, of
    // whichever kind.
    EXPECT_EQ(prop(FILL_STEP_PROP_KEY) + prop(DYE_PROP_KEY) + prop(HINTS_PROP_KEY), 10);

    const char* names[] = {NOTIFACATION_PROP_CHGED, NOTIFICATION_VIDEO_COMPLETED, NOTIFICATION_INTERSTITIAL_CLOSE,
                           NOTIFICATION_SHOW_ADSUI_EXIT};
    std::vector<std::size_t> before;
    for (const char* name : names)
        before.push_back(center.observerCount(name));
    stage->chgToSelect();
    frames(100);
    // The counts are compared with those from before leaving, since other objects may listen to
    // the same names. One fewer of each means that the display took its own observers with it.
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(center.observerCount(names[i]), before[i] - 1) << names[i];
}

} // namespace
