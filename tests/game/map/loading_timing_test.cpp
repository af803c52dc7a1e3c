/*
 * Checks the two conditions that let the loading screen leave, the groups' notification and the
 * minimum time, in both orders of arrival, and the moment the old scene's caches are dropped. The
 * screen's flags show which condition has been met, and the scene-change sound marks the frame in
 * which it acts on both. Where the groups must not report by themselves, a large picture and a
 * cancel at 1.5 s hold them back. Frame counts are exact, so an extra tick before a check shifts
 * its meaning.
 */
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/texture/SpriteFrameCache.h"
#include "game/data/GameConstants.h"
#include "tests/game/map/LoadingWorld.h"

namespace {

class LoadingTimingTest : public maptest::LoadingWorld {};

TEST_F(LoadingTimingTest, ANotificationBeforeTheMinimumTimeIsKeptUntilTheMinimumTimeHasPassed)
{
    LoadingUI* ui = enter(2, 0, false);
    ticks(LOAD_FRAME);
    ticks(30);
    EXPECT_TRUE(ui->isLoadingOver()) << "the groups came in well before the minimum time";
    // LOAD_FRAME + 30 + (MIN_TIME_FRAME - LOAD_FRAME - 31) is MIN_TIME_FRAME - 1, the last frame
    // before the minimum time passes.
    ticks(MIN_TIME_FRAME - LOAD_FRAME - 31);
    // Discards the sounds heard so far, so that the counts below start from nothing.
    soundsPlayed();
    EXPECT_FALSE(ui->isMinTimePassed());

    decodedTick();
    EXPECT_TRUE(ui->isMinTimePassed());
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), 0) << "the frame's step came before the schedule fired";
    decodedTick();
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), 1);
    // The sound comes one frame before the transition becomes the running scene.
    decodedTick();
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene()), nullptr)
        << "the white fade replaces the screen";
    ticks(120);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), 0) << "once";
}

TEST_F(LoadingTimingTest, ANotificationAfterTheMinimumTimeChangesSceneOnTheNextFrame)
{
    // A picture large enough that its decode is still under way when the loads are cancelled,
    // right after they start: the groups never report, and the test posts for them.
    png("purchase.png", 512, 512, [](int x, int y) -> uint8_t { return static_cast<uint8_t>(x ^ y); });
    LoadingUI* ui = enter(3, 3, false);
    ui->scheduleOnce([](float) { engine::TextureCache::getInstance().unbindAllImageAsync(); }, 1.5f, "cancel");
    ticks(MIN_TIME_FRAME + 60);
    ASSERT_TRUE(ui->isMinTimePassed());
    ASSERT_FALSE(ui->isLoadingOver());
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), 0) << "waits for the groups";

    engine::NotificationCenter::getInstance().post(NOTIFICATION_RES_ASYNC_OVER);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), 0) << "only the flag, until the frame's step";
    decodedTick();
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), 1);
    ticks(100);
    auto* stage = play::childOf<Stage1>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getCfg().Sid, 3);
}

TEST_F(LoadingTimingTest, ANotificationBeforeEnteringDoesNotCount)
{
    // Posted while this test has no loading screen yet; the flag must still be false at the end,
    // so only a post made after entering can count.
    engine::NotificationCenter::getInstance().post(NOTIFICATION_RES_ASYNC_OVER);
    png("purchase.png", 512, 512, [](int x, int y) -> uint8_t { return static_cast<uint8_t>(x + y); });
    LoadingUI* ui = enter(2, 0, false);
    // With the loads cancelled no group reports, so an early post wrongly remembered would be the
    // one thing able to change the scene.
    ui->scheduleOnce([](float) { engine::TextureCache::getInstance().unbindAllImageAsync(); }, 1.5f, "cancel");
    ticks(MIN_TIME_FRAME + 120);
    EXPECT_FALSE(ui->isLoadingOver());
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), 0);
    EXPECT_EQ(play::childOf<LoadingUI>(engine::Director::getInstance().getRunningScene()), ui) << "the screen stays";
}

TEST_F(LoadingTimingTest, TheLoadingDropsTheCachesOfTheSceneLeft)
{
    engine::TextureCache::getInstance().addImage("blocks.png");
    plain("probe.csb", R"({"node": {"name": "Before"}})");
    ASSERT_EQ(engine::LayoutLoader::createNode("probe.csb")->getName(), "Before");
    // Same file name, new content: the node's name now tells whether the layout came from the
    // cache ("Before") or was read again ("After").
    plain("probe.csb", R"({"node": {"name": "After"}})");

    enter(2, 0, false);
    // One frame before the load the three caches, textures, sprite frames and layouts, must still
    // be whole, since the drop belongs to the load and not to entering.
    ticks(LOAD_FRAME - 1);
    EXPECT_TRUE(cached("blocks"));
    EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("sq.png"), nullptr);
    EXPECT_EQ(engine::LayoutLoader::createNode("probe.csb")->getName(), "Before") << "read once, kept";

    // The load itself, before any group completes.
    tick();
    EXPECT_FALSE(cached("blocks"));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("sq.png"), nullptr);
    EXPECT_EQ(engine::LayoutLoader::createNode("probe.csb")->getName(), "After");
}

} // namespace
