/*
 * Builds stages from small tables written on the spot and checks the node tree, step count, flags,
 * sounds, tutorials and colour panel that result. A test writes its stage rows first, because
 * building reads them, then starts the stage through play or createScene and moves time on by hand
 * with advance or tick. Timed effects are bracketed by a check shortly before the moment and
 * another shortly after. Reading soundsPlayed also empties the record, so a bare call discards
 * what was heard before the action under test.
 */
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Widget.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/guide/StageGuide.h"
#include "game/stage/ColorUI.h"
#include "game/stage/TipsMgr.h"
#include "tests/game/stage/StageWorld.h"

#include <functional>

namespace {

using stagetest::BlockDef;
using stagetest::StageDef;

class BuildTest : public stagetest::StageWorld {
protected:
    // Lets a test recognise a node by what it contains when it does not know the node's own name.
    static bool hasChild(engine::Node* node, const std::string& name)
    {
        return UIHelper::getChild(node, name) != nullptr;
    }

    // Follows a scene change through its fade to the stage that comes out of it.
    Stage1* afterFade(double seconds)
    {
        // The extra 0.1 s carries the clock past the end of the fade; at exactly the fade's length
        // the transition could still be the running scene.
        advance(seconds + 0.1);
        return runningStage();
    }
};

TEST_F(BuildTest, BuildsChildrenStepsAndFlags)
{
    writeHud();
    writeStages({StageDef(5, 7, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300)})});
    // Built directly rather than through play, so that the touch and music checks at the end start
    // from the moment of entering.
    runScene(StageMgr::createScene(StageMgr::getInstance()->getCFG(5)));
    Stage1* stage = runningStage();
    // An ASSERT, not an EXPECT, because the lines below dereference the stage.
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getSteps(), 7);
    EXPECT_EQ(stage->getCfg().Sid, 5);
    EXPECT_EQ(stage->getGameUI()->getLocalZOrder(), 10000);
    EXPECT_EQ(stage->getCsbNode()->getLocalZOrder(), 1);
    engine::Node* stepText = UIHelper::getChild(stage->getGameUI(), "StepText");
    ASSERT_NE(stepText, nullptr);
    EXPECT_NE(burstIn(stepText, "particle_step.plist"), nullptr) << "the steps shown with a plain burst";
    EXPECT_EQ(burstIn(stepText, "vnk_fill2.plist"), nullptr);
    EXPECT_TRUE(stage->isPuzzleComplete()) << "no jigsaw on this row";
    // Neither node is looked up by name: the background is the child that is a Sprite, the effect
    // is the child holding the colour button. With several matches the last one would be kept.
    engine::Node* background = nullptr;
    engine::Node* effect = nullptr;
    for (engine::Node* child : stage->getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child))
            background = child;
        if (hasChild(child, "ColorBT"))
            effect = child;
    }
    ASSERT_NE(background, nullptr);
    // Draw order from back to front is background -2, effect -1, picture 1, HUD 10000.
    EXPECT_EQ(background->getLocalZOrder(), -2);
    EXPECT_EQ(background->getAnchorPoint(), engine::Vec2(0.5f, 0));
    // With the anchor at bottom centre, x = 320 centres the background on the 640-wide screen and
    // y = 0 rests it on the lower edge.
    EXPECT_EQ(background->getPosition(), engine::Vec2(320, 0));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getLocalZOrder(), -1);
    EXPECT_NEAR(UIHelper::getChild(effect, "BgMountain")->getScaleX(), 16, 1e-5) << "640 over its 40 points";
    EXPECT_EQ(stage->getObjs().size(), 2u);

    // Music and touch both come 0.5 s after entering.
    soundsPlayed();
    EXPECT_FALSE(stage->isCanTouch());
    // 0.45 s is just short of the 0.5 s mark, and the next 0.1 s brings the total to 0.55 s, just
    // past it.
    advance(0.45);
    EXPECT_FALSE(stage->isCanTouch());
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_GAME_BGM"), 0);
    advance(0.1);
    EXPECT_TRUE(stage->isCanTouch());
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_GAME_BGM"), 1);
}

TEST_F(BuildTest, EveryBuildCountsAPlayAndARestartStartsOver)
{
    writeStages({StageDef(5, 7, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300)})});
    // Starts from 4 so that the two builds can be told apart: play makes it 5 and the restart
    // makes it 6.
    engine::KeyValueStore::getInstance().setInt("play_game_counts", 4);
    Stage1* stage = play(5);
    EXPECT_EQ(engine::KeyValueStore::getInstance().getInt("play_game_counts"), 5);
    // Changes both a colour and the step count (7 to 6), so the checks after the restart can only
    // pass if the stage was built afresh.
    move(stage, "a", "b");
    advance(0.5);
    ASSERT_EQ(colourOf(stage, "b"), "purple");
    ASSERT_EQ(stage->getSteps(), 6);
    stage->restart();
    // The scene change needs a tick before the transition becomes the running scene.
    tick();
    ASSERT_NE(dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene()), nullptr);
    EXPECT_NEAR(static_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene())->getDuration(),
                1.0f, 1e-6);
    Stage1* again = afterFade(1.0);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, stage);
    EXPECT_EQ(again->getSteps(), 7);
    EXPECT_EQ(colourOf(again, "b"), "blue");
    EXPECT_EQ(engine::KeyValueStore::getInstance().getInt("play_game_counts"), 6);
}

// A count from any file stops at the largest int instead of overflowing.
TEST_F(BuildTest, ThePlayCountStopsAtTheLargestInt)
{
    writeStages({StageDef(5, 7, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300)})});
    // This is the largest 32-bit int; counting one more play would overflow, which is undefined
    // for signed numbers in C++.
    engine::KeyValueStore::getInstance().setInt("play_game_counts", 2147483647);
    play(5);
    EXPECT_EQ(engine::KeyValueStore::getInstance().getInt("play_game_counts"), 2147483647);
}

TEST_F(BuildTest, TimelineEventsPlayTheirBoundSound)
{
    writeStages({StageDef(5, 7, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300)})});
    play(5);
    soundsPlayed();
    // The event name travels as the notification's object, and the stage has to be running already
    // to hear it.
    engine::NotificationCenter::getInstance().post(NOTIFACATION_TIMELINE_ACTION,
                                                   engine::StringObject::create("BlockShineEvent"));
    // A notification without an object must be ignored. The comparison below covers the whole
    // list, so it would also catch a sound added by this post.
    engine::NotificationCenter::getInstance().post(NOTIFACATION_TIMELINE_ACTION, nullptr);
    const auto sounds = soundsPlayed();
    EXPECT_EQ(sounds, std::vector<std::string>{"sfx/SND_SHINE.wav"});
}

TEST_F(BuildTest, WidePicturesAreScaledToNineTenthsOfTheScreen)
{
    // The limit is 0.9 x 640 = 576. Stage 5 reaches 700 + 20 = 720 and is scaled by 576 / 720 =
    // 0.8; stage 6 reaches 500 + 20 = 520, fits, and keeps scale 1.
    StageDef wide(5, 5, 1, {BlockDef("a", "red", {}, 20, 300), BlockDef("b", "blue", {}, 700, 300)});
    wide.markers = {{"GuidePanel", engine::Vec2(0, 0)}};
    StageDef narrow(6, 5, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 500, 300)});
    // Counted from the layout origin: the extent runs from 0 to 596, just above 0.9 x 640.
    StageDef fromOrigin(7, 5, 1, {BlockDef("a", "red", {}, 300, 300), BlockDef("b", "blue", {}, 577, 300)});
    writeStages({wide, narrow, fromOrigin});
    struct Case {
        int sid;
        float scale;
    };
    // Stage 7's blocks alone span far less than 576, but measured from the origin they reach 577 +
    // 20 = 597. It would stay at 1.0 if only the distance between the blocks counted.
    const Case cases[] = {{5, 576.0f / 720}, {6, 1.0f}, {7, 576.0f / 597}};
    for (const Case& c : cases) {
        Stage1* stage = play(c.sid, 0);
        engine::Node* panel = UIHelper::getChild(stage->getCsbNode(), "Panel_1");
        EXPECT_NEAR(panel->getScaleX(), c.scale, 1e-5) << "stage " << c.sid;
        // Only stage 5 has this marker, so the check is skipped for the other two. The guide gets
        // 1 / 0.8 = 1.25, which cancels the picture's 0.8.
        if (engine::Node* guide = UIHelper::getChild(stage->getCsbNode(), "GuidePanel")) {
            EXPECT_NEAR(guide->getScaleX(), 1 / c.scale, 1e-4) << "the tutorial panel keeps its size";
        }
    }
}

TEST_F(BuildTest, RowsWithoutASpriteAreLeftOutAndNoBlocksIsNoCrash)
{
    // The blocks a and gone name each other, so leaving gone out leaves a with a reference to a
    // block that does not exist. The move below shows that a can still be played.
    StageDef missing(5, 5, 1,
                     {BlockDef("a", "red", {"gone"}, 100, 300), BlockDef("gone", "red", {"a"}, 140, 300),
                      BlockDef("b", "blue", {}, 300, 300)});
    missing.missingSprites = {"gone"};
    StageDef empty(6, 5, 1, {BlockDef("gone", "red", {}, 100, 300)});
    empty.missingSprites = {"gone"};
    writeStages({missing, empty});
    Stage1* stage = play(5);
    EXPECT_EQ(stage->getObjs().size(), 2u);
    // Looking up a left-out block gives null, so callers have to test the result.
    EXPECT_EQ(stage->getBlockObj("gone"), nullptr);
    move(stage, "a", "b");
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "b"), "purple");

    // Stage 6 has a single block and its sprite is missing, which leaves no blocks at all.
    Stage1* bare = play(6);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->getObjs().empty());
    EXPECT_TRUE(bare->isSuccess()) << "no blocks counts as one colour";
    // The tap, the hint refresh and the hint layer run here with an empty block list; getting
    // through them without a crash is the check.
    test::TouchDriver::tap(engine::Vec2(320, 500));
    TipsMgr::getInstance()->setTipsState(true);
    bare->refreshTips();
    bare->getTipsLayer();
    advance(1);
    // Although isSuccess is true, the stage does not finish by itself.
    EXPECT_FALSE(bare->isOver());
}

using BuildDeathTest = BuildTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has this alias.
TEST_F(BuildDeathTest, AnObjectTableWithoutRecordsStopsWithTheDataError)
{
    writeStages({StageDef(5, 5, 1, {BlockDef("a", "red", {}, 100, 300)}), StageDef(6, 5, 1, {})});
    // Stage 5 loses its file while stage 6 keeps one with no rows, giving the two different
    // reasons in the message.
    std::remove(path("StageObj_01_01_05.csv").c_str());
    // The text is used as a pattern that has to be found in the error output. The fixed zero
    // before the number limits this helper to one-digit stages.
    const auto error = [](int sid, const char* why) {
        return "data error in table \"StageObj_01_01_0" + std::to_string(sid) +
               ".csv\": the game cannot run without it: " + why;
    };
    // EXPECT_EXIT runs the statement in a child process, so the exit does not end the test and the
    // second case can still run.
    EXPECT_EXIT(play(5), ::testing::ExitedWithCode(EXIT_FAILURE), error(5, "the file is missing"));
    EXPECT_EXIT(play(6), ::testing::ExitedWithCode(EXIT_FAILURE), error(6, "it holds no record"));
}

TEST_F(BuildTest, ColourButtonOpensThePanelAndThePanelGivesTheStageBack)
{
    writeHud();
    writeStages({StageDef(5, 5, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300)})});
    Stage1* stage = play(5);
    advance(1.5); // past the display's own entrance, which plays "In" too
    engine::Node* button = UIHelper::getChild(stage, "ColorBT");
    ASSERT_NE(button, nullptr);
    soundsPlayed();
    test::TouchDriver::tapNode(button);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 1);
    EXPECT_FALSE(stage->isCanTouch());
    EXPECT_TRUE(lastPlayed(stage, "FillOut"));
    // The panel must be absent at 0.25 s and present at 0.35 s: the display gets time to play its
    // way out first.
    advance(0.25);
    EXPECT_EQ(stage->getChildByName("ColorUI"), nullptr);
    advance(0.1);
    auto* panel = dynamic_cast<ColorUI*>(stage->getChildByName("ColorUI"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 10000);
    EXPECT_EQ(stage->getCsbNode()->getOpacity(), 0) << "the picture faded out";

    panel->doBack();
    // Touch returns within 1 s of going back, but the picture's fade-in and the panel's removal
    // are checked only after 1.3 s.
    advance(1.0);
    EXPECT_TRUE(stage->isCanTouch());
    EXPECT_TRUE(lastPlayed(stage, "In"));
    advance(0.3);
    EXPECT_EQ(stage->getCsbNode()->getOpacity(), 255);
    EXPECT_EQ(stage->getChildByName("ColorUI"), nullptr);
}

TEST_F(BuildTest, ColourButtonIsDeadWhileTouchIsOffOrInHintMode)
{
    writeStages({StageDef(5, 5, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300)})});
    Stage1* stage = play(5);
    engine::Node* button = UIHelper::getChild(stage, "ColorBT");
    stage->setIsCanTouch(false);
    test::TouchDriver::tapNode(button);
    // Waits longer than the 0.35 s within which an accepted tap would have opened the panel.
    advance(0.5);
    EXPECT_EQ(stage->getChildByName("ColorUI"), nullptr);
    // Touch goes back on, so that in the second half hint mode is the only thing holding the
    // button.
    stage->setIsCanTouch(true);
    TipsMgr::getInstance()->setTipsState(true);
    test::TouchDriver::tapNode(button);
    advance(0.5);
    EXPECT_EQ(stage->getChildByName("ColorUI"), nullptr);
}

// A press that does not end on the button opens nothing: the button only scales back.
TEST_F(BuildTest, ColourButtonPressThatIsCancelledOnlyScalesBack)
{
    writeHud();
    writeStages({StageDef(5, 5, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300)})});
    Stage1* stage = play(5);
    advance(1.5);
    engine::Node* button = UIHelper::getChild(stage, "ColorBT");
    ASSERT_NE(button, nullptr);
    const engine::Vec2 on = test::TouchDriver::worldCentre(button);
    const engine::Vec2 off(320, 500);
    engine::InputQueue& input = engine::InputQueue::getInstance();
    // The lambdas capture by reference and are called only inside this test, while input, on and
    // off are still alive.
    const struct {
        const char* label;
        std::function<void()> cancel;
    } cases[] = {
        {"dragged off",
         [&] {
             input.touchMoved(0, off);
             test::TouchDriver::tick();
             input.touchEnded(0, off);
         }},
        {"cancelled by the system", [&] { input.touchCancelled(0, on); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        soundsPlayed();
        input.touchBegan(0, on);
        test::TouchDriver::tick();
        EXPECT_FLOAT_EQ(button->getScale(), 0.9f);
        // The click belongs to the press, not to the release. This read empties the record, so the
        // last check of the loop shows that cancelling adds no sound.
        EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 1);
        c.cancel();
        test::TouchDriver::tick();
        // One tick delivers the cancel; with 11 more the scaling has run 11/60 = 0.183 s, and the
        // 2 after that make it 13/60 = 0.217 s.
        test::TouchDriver::tick(11);
        EXPECT_LT(button->getScale(), 1.0f) << "a tick before 0.2 s";
        test::TouchDriver::tick(2);
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "a tick after 0.2 s";
        advance(0.5);
        EXPECT_EQ(stage->getChildByName("ColorUI"), nullptr);
        EXPECT_TRUE(stage->isCanTouch());
        EXPECT_TRUE(soundsPlayed().empty());
    }
}

TEST_F(BuildTest, TutorialChoice)
{
    std::vector<StageDef> stages;
    for (int sid : {1, 2, 3, 4, 7, 13, 17, 18, 22, 23, 8})
        stages.push_back(
            StageDef(sid, 5, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300)}));
    writeStages(stages);
    struct Case {
        int sid;
        const char* guide;
    };
    // A null guide means that the stage must add no tutorial.
    const Case cases[] = {{3, "S3GuideUI"},   {4, "S4GuideUI"},   {13, "S13GuideUI"}, {17, "S17GuideUI"},
                          {18, "S18GuideUI"}, {22, "S22GuideUI"}, {23, "S23GuideUI"}, {8, nullptr}};
    // With the switch off these stages still show their tutorials, so the switch does not govern
    // them.
    StageGuide::setIsCanShowGuide(false);
    for (const Case& c : cases) {
        Stage1* stage = play(c.sid, 0);
        if (c.guide) {
            engine::Node* guide = stage->getChildByName(c.guide);
            ASSERT_NE(guide, nullptr) << c.guide;
            EXPECT_EQ(guide->getLocalZOrder(), 0);
            EXPECT_TRUE(stage->isAddGuide());
        } else {
            EXPECT_FALSE(stage->isAddGuide()) << c.sid;
        }
    }
    // Stage 7's tutorial is not added once stage 4's was shown; a completed stage gets none.
    DynamicData::getInstance()->ShowStageGuide(4);
    EXPECT_FALSE(play(7, 0)->isAddGuide());
    DynamicData::getInstance()->stageComplete(3);
    EXPECT_FALSE(play(3, 0)->isAddGuide());
    // Hint mode adds none.
    TipsMgr::getInstance()->setTipsState(true);
    EXPECT_FALSE(play(13, 0)->isAddGuide());
}

TEST_F(BuildTest, StagesOneAndTwoShowTheirTutorialOnlyWhileTheSwitchIsSet)
{
    writeStages({StageDef(1, 5, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300)}),
                 StageDef(2, 5, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300)}),
                 StageDef(4, 5, 1, {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300)})});
    // The switch is static and outlives a stage, so the order of the builds below matters.
    ASSERT_TRUE(StageGuide::isCanShowGuide()) << "set when the process starts";
    DynamicData::getInstance()->stageComplete(1);
    Stage1* first = play(1, 0);
    EXPECT_NE(first->getChildByName("S1GuideUI"), nullptr) << "stage 1 ignores its completion";
    EXPECT_FALSE(first->isAutoSuccess()) << "its tutorial declares the win";
    EXPECT_FALSE(StageGuide::isCanShowGuide()) << "the choice clears the switch";
    // Same stage, same progress: only the switch cleared by the previous build differs, and the
    // tutorial is gone.
    EXPECT_EQ(play(1, 0)->getChildByName("S1GuideUI"), nullptr);
    StageGuide::setIsCanShowGuide(true);
    Stage1* second = play(2, 0);
    EXPECT_NE(second->getChildByName("S2GuideUI"), nullptr);
    EXPECT_TRUE(second->isAutoSuccess());
    // The switch is cleared by any stage's choice.
    StageGuide::setIsCanShowGuide(true);
    play(4, 0);
    EXPECT_FALSE(StageGuide::isCanShowGuide());
}

TEST_F(BuildTest, ASpentStepAsksForATutorialAgain)
{
    // The third block keeps the move of a onto b from making the picture one colour, so the stage
    // goes on after the step.
    writeStages({StageDef(3, 5, 1,
                          {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300),
                           BlockDef("c", "white", {}, 500, 300)})});
    Stage1* stage = play(3);
    ASSERT_NE(stage->getChildByName("S3GuideUI"), nullptr);
    // Building has already cleared the switch. Setting it again turns it into a detector: it can
    // read false below only if the choice ran once more.
    StageGuide::setIsCanShowGuide(true);
    // The tutorial holds the touches: the move goes to the stage directly.
    stage->doTouchBlock(stage->getBlockObj("a"));
    // Leaves time between picking up a and putting it down on b.
    advance(0.4);
    stage->doTouchBlock(stage->getBlockObj("b"));
    EXPECT_FALSE(StageGuide::isCanShowGuide()) << "the spent step ran the choice";
    int guides = 0;
    // The comparison adds 1 for a matching name and 0 otherwise.
    for (engine::Node* child : stage->getChildren())
        guides += child->getName() == "S3GuideUI";
    EXPECT_EQ(guides, 1) << "one tutorial per build";
}

} // namespace
