/*
 * Plays stages to their end and checks what follows: the win or loss itself, the progress saved,
 * and the timed way to the map, the fail screen, the story screen or a silent restart. Some tests
 * reach the end by real moves, after which the end check runs with a delay; others call doSuccess
 * or checkGameOver directly to skip the play. Times in the tests add up from the moment the stage
 * is over, so changing one advance shifts the checks after it.
 */
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/guide/StageGuide.h"
#include "game/map/LoadingUI.h"
#include "game/map/StoryOverUI.h"
#include "game/stage/FailUI.h"
#include "game/stage/TipsMgr.h"
#include "tests/game/stage/StageWorld.h"
#include "tests/support/KillAtRename.h"

namespace {

using stagetest::BlockDef;
using stagetest::StageDef;

class EndTest : public stagetest::StageWorld {
protected:
    // Three blocks: two moves to one colour (a onto b, then a onto c).
    static StageDef threeBlocks(int sid, int steps)
    {
        return StageDef(sid, steps, 1,
                        {BlockDef("a", "white", {}, 100, 300), BlockDef("b", "grey", {}, 300, 300),
                         BlockDef("c", "red", {}, 500, 300)});
    }

    // Null whenever the running scene is not a transition, so it answers both whether a scene
    // change has begun and how long it lasts.
    static engine::TransitionFade* fade()
    {
        return dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene());
    }

    static LoadingUI* loadingScreen()
    {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        // The empty list stands in when no scene is running, so the search simply finds nothing.
        for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>()) {
            if (auto* loading = dynamic_cast<LoadingUI*>(child))
                return loading;
        }
        return nullptr;
    }

    // The layer is recognised by its z order of 2. The search stops at the first child with that
    // order and gives null if it is not a LayerColor.
    static engine::LayerColor* successLayer(Stage* stage)
    {
        for (engine::Node* child : stage->getChildren()) {
            if (child->getLocalZOrder() == 2)
                return dynamic_cast<engine::LayerColor*>(child);
        }
        return nullptr;
    }
};

TEST_F(EndTest, AWinOnTheLastStepCountsAndLeavesForTheMap)
{
    writeHud();
    writeStages({threeBlocks(5, 2)});
    Stage1* stage = play(5);
    // The counter is static and may already hold wins, so the test compares with its value
    // beforehand.
    const int wins = UIHelper::m_successNums;
    move(stage, "a", "b");
    advance(0.5);
    ASSERT_FALSE(stage->isOver());
    soundsPlayed();
    move(stage, "a", "c");
    // The step is spent at the put-down, well before the end check. The stage therefore stands at
    // 0 steps without being over.
    EXPECT_EQ(stage->getSteps(), 0);
    // The end check runs 0.35 s after the put-down.
    advance(0.3);
    EXPECT_FALSE(stage->isOver());
    advance(0.05);
    ASSERT_TRUE(stage->isOver());
    // Steps are at 0 and the picture is one colour at the same time: the win takes precedence over
    // running out.
    EXPECT_TRUE(stage->isWin());
    EXPECT_FALSE(stage->isCanTouch());
    EXPECT_EQ(UIHelper::m_successNums, wins + 1);
    EXPECT_TRUE(DynamicData::getInstance()->isStageComplete(5));
    EXPECT_EQ(successLayer(stage), nullptr);

    advance(1.0);
    engine::LayerColor* layer = successLayer(stage);
    ASSERT_NE(layer, nullptr) << "the success colour 1 s after the win";
    EXPECT_EQ(layer->getColor(), engine::Color3B(255, 255, 255)) << "the picture's colour: white all over";
    // The layer has only just begun to appear: under 40 here, and 255 another 0.8 s later.
    EXPECT_LT(layer->getOpacity(), 40);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_GAME_SUCCESS"), 1);
    EXPECT_TRUE(lastPlayed(stage, "FillOut"));
    advance(0.8);
    EXPECT_EQ(layer->getOpacity(), 255);

    // 1.0 + 0.8 + 1.1 = 2.9 s after the win, just short of the 3 s at which the stage leaves; the
    // next 0.2 s passes it.
    advance(1.1);
    EXPECT_EQ(fade(), nullptr) << "not before 2 s after the colour";
    advance(0.2);
    ASSERT_NE(fade(), nullptr);
    EXPECT_NEAR(fade()->getDuration(), 1.5f, 1e-6);
    // Longer than the 1.5 s fade, so the loading screen is the running scene by then.
    advance(1.6);
    LoadingUI* loading = loadingScreen();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getKind(), 2);
    EXPECT_FALSE(loading->isFromStart());
}

TEST_F(EndTest, RunningOutOfStepsLosesAndOpensTheFailScreen)
{
    writeHud();
    // One step is not enough for the two moves this picture needs.
    writeStages({threeBlocks(5, 1)});
    Stage1* stage = play(5);
    soundsPlayed();
    move(stage, "a", "b");
    advance(0.35);
    ASSERT_TRUE(stage->isOver());
    EXPECT_FALSE(stage->isWin());
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_GAME_FAIL"), 1);
    EXPECT_TRUE(lastPlayed(stage, "FillOut"));
    // 0.95 s and then 1.05 s after the loss, on either side of the 1 s delay.
    advance(0.95);
    EXPECT_EQ(stage->getChildByName("FailUI"), nullptr);
    advance(0.1);
    auto* fail = dynamic_cast<FailUI*>(stage->getChildByName("FailUI"));
    ASSERT_NE(fail, nullptr) << "1 s after the loss";
    EXPECT_EQ(fail->getLocalZOrder(), 10000);
    EXPECT_EQ(fail->getStage(), stage);
    EXPECT_EQ(stage->getCsbNode()->getOpacity(), 255);
    // 1.05 + 1.3 + 0.3 = 2.65 s, which leaves a margin after the 2.3 s mark.
    advance(1.3 + 0.3);
    EXPECT_EQ(stage->getCsbNode()->getOpacity(), 0) << "faded out 2.3 s after the loss";
    EXPECT_FALSE(DynamicData::getInstance()->isStageComplete(5));
}

TEST_F(EndTest, TwoPartsOfOneColourEachLoseAtOnce)
{
    // Part 1: a and b; part 2: c and d; e claims a part the stage does not have and is left
    // out of the parts rule. Steps are plenty.
    writeStages({StageDef(5, 9, 2,
                          {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "white", {}, 200, 300),
                           BlockDef("c", "blue", {}, 400, 300).inPart(2), BlockDef("d", "blue", {}, 500, 300).inPart(2),
                           BlockDef("e", "grey", {}, 300, 600).inPart(3)}),
                 StageDef(6, 9, 1,
                          {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "white", {}, 200, 300),
                           BlockDef("c", "blue", {}, 400, 300), BlockDef("d", "blue", {}, 500, 300)})});
    // Putting a onto b turns part 1 red while part 2 is blue from the start. If e counted, its
    // grey could not affect either part, as it claims part 3 of 2.
    Stage1* stage = play(5);
    move(stage, "a", "b");
    advance(0.35);
    ASSERT_TRUE(stage->isOver()) << "part 1 all red, part 2 all blue";
    EXPECT_FALSE(stage->isWin());
    // 8 of 9 steps are left, so the loss cannot come from running out.
    EXPECT_EQ(stage->getSteps(), 8);
    advance(1.1);
    EXPECT_NE(stage->getChildByName("FailUI"), nullptr);

    // The same four blocks and colours in a single part: red and blue side by side is just an
    // unfinished picture.
    Stage1* single = play(6);
    move(single, "a", "b");
    advance(0.5);
    EXPECT_FALSE(single->isOver()) << "one part is never lost by the parts rule";
}

TEST_F(EndTest, ProgressRecordedByAWin)
{
    StageDef plain = threeBlocks(5, 5);
    plain.next = {6, 7};
    StageDef fork = threeBlocks(8, 5);
    fork.forks = true;
    fork.next = {9, 10};
    StageDef last = threeBlocks(11, 5);
    // The next stages need rows of their own: progress keys come from the table.
    writeStages({plain, fork, last, threeBlocks(6, 5), threeBlocks(7, 5), threeBlocks(9, 5), threeBlocks(10, 5)});
    DynamicData* progress = DynamicData::getInstance();

    // Calling doSuccess directly records the win without any moves; the blocks' colours do not
    // matter here.
    play(5)->doSuccess();
    EXPECT_EQ(progress->getLastCompleted(), 5);
    EXPECT_TRUE(progress->isStageComplete(5));
    EXPECT_EQ(progress->getNewComplete(), 5);
    EXPECT_TRUE(progress->isStageUnlock(6)) << "the first next stage";
    EXPECT_FALSE(progress->isStageUnlock(7));
    EXPECT_EQ(progress->getNewStage(), 6);
    EXPECT_TRUE(progress->isNewUnlock());
    EXPECT_EQ(progress->getLastStageSid(), 6);
    EXPECT_FALSE(progress->isNewCompleteForks());

    // A second win records the last completed stage and nothing new.
    progress->newComplete(0);
    progress->setNewUnlock(false);
    progress->setLastStageSid(2);
    play(5)->doSuccess();
    EXPECT_EQ(progress->getNewComplete(), 0);
    EXPECT_FALSE(progress->isNewUnlock()) << "6 is unlocked already";
    EXPECT_EQ(progress->getLastStageSid(), 2);

    // The next stages of a fork stay locked, and the fork is remembered as a choice still to be
    // made.
    play(8)->doSuccess();
    EXPECT_TRUE(progress->isNewCompleteForks());
    EXPECT_EQ(progress->getNewCompleteForksStage(), 8);
    EXPECT_EQ(progress->getLastForksChoiceSid(), 8);
    EXPECT_FALSE(progress->isStageUnlock(9)) << "a fork unlocks nothing";
    EXPECT_FALSE(progress->isStageUnlock(10));

    play(11)->doSuccess();
    EXPECT_EQ(progress->getLastStageSid(), 11) << "no next stage: the stage itself";
    // The flag raised by stage 8 is down again after a win on a stage without a fork.
    EXPECT_FALSE(progress->isNewCompleteForks());
}

// kill -9 at each write of a win: the saved progress is the state before the win or after it.
TEST_F(EndTest, AWinIsSavedWholeOrNotAtAllWhereverTheProcessIsKilled)
{
    StageDef won = threeBlocks(5, 5);
    won.next = {6, 7};
    writeStages({won, threeBlocks(6, 5), threeBlocks(7, 5)});
    // The starting progress is built once and kept constant, since it is both written before a run
    // and compared with afterwards.
    const Json::Value before = [] {
        Json::Value progress;
        progress["UNLOCK"]["stage_01_01_01"] = true;
        progress["UNLOCK"]["stage_01_01_05"] = true;
        progress["LAST_STAGE"] = 5;
        return progress;
    }();
    std::vector<Json::Value> saved;
    // The callbacks in order: write the starting progress, build the stage, win it, then read back
    // what is on disk. The last one collects a snapshot per run.
    const int writes = test::killAtEveryRename(
        [&] {
            Json::Value copy = before;
            EncryptUtil::writeJsonToFile(copy, "dynamic_data", true);
        },
        [this] { play(5); }, [this] { runningStage()->doSuccess(); },
        [&](int, bool) { saved.push_back(EncryptUtil::loadJson("dynamic_data", false, true)); });
    // Without a single write the loop below would compare nothing and pass.
    ASSERT_GE(writes, 1);
    // The last snapshot is from the run that was allowed to finish, so it serves as the state
    // after the win.
    const Json::Value& after = saved.back();
    EXPECT_TRUE(after["COMPLETE"]["stage_01_01_05"].asBool());
    EXPECT_TRUE(after["UNLOCK"]["stage_01_01_06"].asBool());
    EXPECT_EQ(after["NEW_STAGE"].asInt(), 6);
    EXPECT_EQ(after["LAST_STAGE"].asInt(), 6);
    // Writing k + 1 < size() leaves out the finished run and avoids subtracting from an unsigned
    // size.
    for (std::size_t k = 0; k + 1 < saved.size(); ++k)
        EXPECT_TRUE(saved[k] == before || saved[k] == after) << "killed at write " << k + 1 << ":\n" << saved[k];
}

TEST_F(EndTest, AnEndingShowsTheEndOfStoryScreen)
{
    writeHud();
    StageDef ending = threeBlocks(5, 5);
    ending.storyEnd = true;
    writeStages({ending});
    Stage1* stage = play(5);
    soundsPlayed();
    stage->doSuccess();
    // An ordinary win shows its colour at 1 s, so at 1.05 s its absence means something.
    advance(1.05);
    EXPECT_EQ(successLayer(stage), nullptr) << "no success colour after an ending";
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_GAME_SUCCESS"), 0);
    EXPECT_TRUE(lastPlayed(stage, "FillOut"));
    advance(0.3);
    EXPECT_EQ(stage->getCsbNode()->getOpacity(), 0);
    // 1.05 + 0.3 + 1.6 = 2.95 s, then 3.05 s: the two sides of the 3 s delay.
    advance(1.6);
    EXPECT_EQ(stage->getChildByName("StoryOverUI"), nullptr);
    advance(0.1);
    auto* story = dynamic_cast<StoryOverUI*>(stage->getChildByName("StoryOverUI"));
    ASSERT_NE(story, nullptr) << "3 s after the win";
    EXPECT_EQ(story->getLocalZOrder(), 10000);
    EXPECT_EQ(fade(), nullptr) << "no way to the map by itself";
    // This pack has no layout and no text for it: a tap after 2 s still leaves it.
    advance(2 + 1.0 / 60);
    test::TouchDriver::tap(engine::Vec2(320, 200));
    advance(0.5 + 2.0 / 60);
    ASSERT_NE(fade(), nullptr);
    advance(1.6);
    ASSERT_NE(loadingScreen(), nullptr);
    EXPECT_EQ(loadingScreen()->getKind(), 2);
}

TEST_F(EndTest, LosingStageOneOrTwoRestartsSilentlyWithItsTutorial)
{
    for (int sid : {1, 2}) {
        writeStages({threeBlocks(1, 1), threeBlocks(2, 1)});
        // With the switch off the first build has no tutorial, so the one found after the restart
        // must come from the loss turning the switch on.
        StageGuide::setIsCanShowGuide(false);
        Stage1* stage = play(sid);
        ASSERT_FALSE(stage->isAddGuide());
        // Taken after the build, so the comparison covers only the loss and the restart.
        const int hearts = DataMgr::getInstance()->getHeart();
        soundsPlayed();
        move(stage, "a", "b");
        advance(0.35);
        ASSERT_TRUE(stage->isOver());
        ASSERT_NE(fade(), nullptr) << "restarted at once";
        EXPECT_NEAR(fade()->getDuration(), 1.0f, 1e-6);
        EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_GAME_FAIL"), 0);
        // Outlasts the 1.0 s fade, after which the new stage is running.
        advance(1.1);
        Stage1* again = runningStage();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, stage);
        EXPECT_EQ(again->getChildByName("FailUI"), nullptr);
        EXPECT_TRUE(again->isAddGuide()) << "stage " << sid << " shows its tutorial";
        EXPECT_EQ(DataMgr::getInstance()->getHeart(), hearts) << "no heart";
    }
}

TEST_F(EndTest, AWinInHintModeEndsHintMode)
{
    writeStages({threeBlocks(5, 5)});
    TipsMgr::getInstance()->setTipsState(true);
    Stage1* stage = play(5);
    // A count of 3 and a veil at 150 are deliberately not the resting values, so the resets to 0
    // can be seen.
    TipsMgr::getInstance()->setCurSteps(3);
    engine::LayerColor* veil = stage->getTipsLayer();
    veil->setOpacity(150);
    // The block c is red already, so recolouring a and b makes the picture one colour without a
    // move.
    stage->getBlockObj("a")->getObj().ColorID = "red";
    stage->getBlockObj("b")->getObj().ColorID = "red";
    // Called directly, so the result is there at once, without the 0.35 s wait that follows a
    // put-down.
    stage->checkGameOver();
    EXPECT_TRUE(stage->isWin());
    EXPECT_FALSE(TipsMgr::getInstance()->isTiping());
    EXPECT_EQ(TipsMgr::getInstance()->getCurSteps(), 0u);
    EXPECT_EQ(veil->getOpacity(), 0);
}

} // namespace
