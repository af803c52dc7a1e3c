#include "engine/layout/ActionTimeline.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/GameConstants.h"
#include "game/map/LoadingUI.h"
#include "game/map/StartAction.h"
#include "game/ui/UIHelper.h"
#include "tests/game/map/WayInWorld.h"

namespace {

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float OPENING_FADE_SECONDS = 1.5f;
constexpr float OPENING_READY_DELAY = 2.0f;

class StartActionTest : public maptest::WayInWorld {
protected:
    StartAction* enter()
    {
        runScene(StartAction::createScene());
        return layer<StartAction>();
    }

    static void storeSkippable(bool skippable)
    {
        engine::KeyValueStore::getInstance().setBool(IS_CAN_TOUCH_TO_START_KEY, skippable);
    }

    // The loading screen the opening changed to, once the fade has begun.
    LoadingUI* loadingNext()
    {
        tick();
        return layer<LoadingUI>(true);
    }

    static engine::AudioState music(StartAction* opening)
    {
        return engine::AudioEngine::getInstance().getState(opening->getSoundId());
    }

    // Ticks until a frame of the running "run" is reached (the frame's events have fired).
    void untilFrame(StartAction* opening, int frame)
    {
        for (int i = 0; i < 1000 && opening->getTimeline()->getCurrentFrame() < frame; ++i)
            tick();
    }
};

// Whether a touch skips: only with the stored flag (a later opening) and only from 2 s on.
TEST_F(StartActionTest, SkipNeedsTheStoredFlagAndTwoSeconds)
{
    struct Case {
        bool stored;
        double at;
        bool skips;
    };
    const Case cases[] = {
        {false, OPENING_READY_DELAY - TICK, false},
        {false, OPENING_READY_DELAY + TICK, false},
        {true, OPENING_READY_DELAY - TICK, false},
        {true, OPENING_READY_DELAY + TICK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? "stored" : "first run") + " at " + std::to_string(c.at));
        StartAction* opening = enter();
        ASSERT_NE(opening, nullptr);
        // Entering this case's scene stored the flag as the last one left.
        storeSkippable(c.stored);
        const int before = sceneChanges();
        advance(c.at - TICK);
        test::TouchDriver::tap({320, 568});
        EXPECT_EQ(sceneChanges() - before, c.skips ? 1 : 0);
        LoadingUI* loading = loadingNext();
        ASSERT_EQ(loading != nullptr, c.skips);
        if (loading) {
            EXPECT_EQ(loading->getKind(), 2);
            EXPECT_EQ(loading->getStageId(), 1);
            EXPECT_TRUE(loading->isFromStart());
            EXPECT_EQ(music(opening), engine::AudioState::Stopped) << "the music stops at the change";
        } else {
            EXPECT_EQ(music(opening), engine::AudioState::Playing);
        }
    }
}

// Without a touch the opening ends with its animation: the change comes with the end event,
// the music stops, the scene-change sound plays once, and leaving stores the flag.
TEST_F(StartActionTest, EndEventChangesToTheMapsLoadingScreen)
{
    storeSkippable(false);
    StartAction* opening = enter();
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(music(opening), engine::AudioState::Playing);
    untilFrame(opening, OPENING_END_FRAME - 1);
    EXPECT_EQ(sceneChanges(), 0);
    tick();
    EXPECT_EQ(sceneChanges(), 1);
    EXPECT_EQ(music(opening), engine::AudioState::Stopped);
    ASSERT_NE(loadingNext(), nullptr);
    EXPECT_FALSE(engine::KeyValueStore::getInstance().getBool(IS_CAN_TOUCH_TO_START_KEY, false));
    advance(OPENING_FADE_SECONDS);
    EXPECT_NE(layer<LoadingUI>(), nullptr);
    EXPECT_FALSE(fading());
    EXPECT_TRUE(engine::KeyValueStore::getInstance().getBool(IS_CAN_TOUCH_TO_START_KEY, false));
    EXPECT_EQ(sceneChanges(), 1);
}

// An animation shorter than 2 s ends before the opening may change: the change then waits for
// the ready flag instead of never coming.
TEST_F(StartActionTest, AnEndBeforeTwoSecondsChangesWhenReady)
{
    writeOpening(60);
    StartAction* opening = enter();
    ASSERT_NE(opening, nullptr);
    int ticksToChange = 0;
    for (; sceneChanges() == 0 && ticksToChange < 300; ++ticksToChange) {
        EXPECT_FALSE(opening->isReady());
        tick();
    }
    EXPECT_GT(opening->getTimeline()->getCurrentFrame(), 59) << "the end came first";
    EXPECT_NEAR(ticksToChange * TICK, OPENING_READY_DELAY, TICK);
    EXPECT_NE(loadingNext(), nullptr);
}

// A skipping touch and the end event in one frame make one change.
TEST_F(StartActionTest, TouchAndEndEventInOneFrameChangeOnce)
{
    StartAction* opening = enter();
    ASSERT_NE(opening, nullptr);
    storeSkippable(true);
    untilFrame(opening, OPENING_END_FRAME - 1);
    ASSERT_EQ(sceneChanges(), 0);
    touchDown({320, 568});
    tick();
    EXPECT_EQ(opening->getTimeline()->getCurrentFrame(), OPENING_END_FRAME);
    EXPECT_EQ(sceneChanges(), 1);
    ticks(3);
    EXPECT_EQ(sceneChanges(), 1);
}

// Each particle event bursts its file in its node, and an event bound to a sound plays it
// through the timeline notification; once the change has begun the opening hears no more.
TEST_F(StartActionTest, EventsBurstParticlesAndPlayTheirSounds)
{
    StartAction* opening = enter();
    ASSERT_NE(opening, nullptr);
    EXPECT_FLOAT_EQ(UIHelper::getChild(opening, "SaclePanel")->getScale(), 640.0f / 320);
    untilFrame(opening, 20);
    for (const auto& [node, file] : {std::pair("ParticleNode1", "vnk_startanimation1.plist"),
                                     std::pair("ParticleNode2", "vnk_startanimation2.plist")}) {
        SCOPED_TRACE(node);
        engine::Node* target = UIHelper::getChild(opening, node);
        ASSERT_EQ(target->getChildren().size(), 1u);
        auto* burst = dynamic_cast<engine::ParticleSystem*>(target->getChildren().at(0));
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getName(), file);
        EXPECT_EQ(burst->getLocalZOrder(), 10000);
        EXPECT_EQ(burst->getPosition(), engine::Vec2::ZERO);
        EXPECT_TRUE(burst->isAutoRemoveOnFinish());
        EXPECT_EQ(burst->getPositionType(), engine::ParticleSystem::PositionType::GROUPED);
    }
    EXPECT_EQ(plays("TID_SOUND_BURST1").size(), 1u);

    storeSkippable(true);
    advance(OPENING_READY_DELAY);
    test::TouchDriver::tap({320, 568});
    ASSERT_EQ(sceneChanges(), 1);
    engine::NotificationCenter::getInstance().post(NOTIFACATION_TIMELINE_ACTION,
                                                   engine::StringObject::create("StartAnimationParticle1CallBack"));
    EXPECT_EQ(plays("TID_SOUND_BURST1").size(), 1u);
}

} // namespace
