/*
 * Plays whole stages with their tutorials and checks what these share: starting once, holding
 * touches between texts, the tip after a miss, and cleaning up when the stage goes. Each test
 * writes its stage files first, then calls play() and looks up the guide among the stage's
 * children. Time is moved by hand, since texts, fades and scene changes need it to finish. The
 * record that a tutorial was shown outlives a single stage, which the last two tests rely on.
 */
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "tests/game/guide/tutorial_fixture.h"

namespace {

using namespace tutorialtest;

constexpr double TEXT_SETTLES = 0.8;
// Clear of the blocks, which stand at y 400, so a tap here is a miss wherever a block is asked
// for.
const engine::Vec2 BESIDE{100, 150};

class TutorialBaseTest : public TutorialWorld {
protected:
    void writeStageOne()
    {
        writeTutorialStages({{StageDef(1, 3, 1,
                                       {BlockDef("C_1_1", "white", {"C_1_2"}, 200, 400),
                                        BlockDef("C_1_2", "grey", {"C_1_1"}, 400, 400)}),
                              {"BaicruleText", "Stage1Step1Text", "Stage1Step2Text"}}});
    }

    // Stage 4 on its first guided tap.
    StageGuide* guidedStageFour(Stage1*& stage)
    {
        // Files must be written before play() loads them. The layout carries the StartText node
        // for the opening text.
        writeTutorialStages({{StageDef(4, 5, 1,
                                       {BlockDef("C_1_1", "white", {"C_1_6"}, 200, 400),
                                        BlockDef("C_1_6", "grey", {"C_1_1"}, 400, 400)}),
                              {"StartText"}}});
        stage = play(4, 0.4);
        StageGuide* guide = guideOf<StageGuide>(stage);
        // This tap moves on from the opening text, and the wait lets the dimming and the guided
        // step settle. The stage is handed back through the reference, the guide as the result.
        tapAt(BESIDE);
        advance(0.6);
        return guide;
    }
};

TEST_F(TutorialBaseTest, StartsOverTheStageAndHoldsItsTouches)
{
    writeStageOne();
    Stage1* stage = play(1, 0.4);
    auto* guide = guideOf<S1GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getName(), "S1GuideUI");
    EXPECT_TRUE(stage->isGuiding());
    EXPECT_EQ(stage->getCsbNode()->getLocalZOrder(), 10000);
    EXPECT_TRUE(DynamicData::getInstance()->isShowStageGuide(1)) << "recorded as it starts";
    engine::Node* panel = panelOf(stage);
    // The dimming panel lies at 5, below the text and bubble at 6, so it darkens the stage but not
    // them.
    EXPECT_EQ(panel->getLocalZOrder(), 5);
    EXPECT_EQ(panel->getContentSize(), engine::Director::getInstance().getVisibleSize());
    EXPECT_EQ(guide->getCurText()->getLocalZOrder(), 6);
    EXPECT_EQ(guide->getTextAnimationNode()->getLocalZOrder(), 6);
    EXPECT_EQ(guide->getTextAnimationNode()->getOpacity(), 255);
    EXPECT_GT(guide->getTextAnimationNode()->getNumberOfRunningActions(), 0u) << "the guide character runs";

    // The series waits for its next text: touches meanwhile are held and do nothing.
    tapAt(BESIDE);
    advance(0.1);
    EXPECT_FALSE(guide->isTouchEnabled());
    tapAt(BESIDE);
    tapBlock(stage, "C_1_2");
    advance(TEXT_SETTLES);
    // Exactly 2 shows that the taps made during the wait were dropped, not queued to skip further
    // texts.
    EXPECT_EQ(guide->getTextNum(), 2);
    // shown() gives an empty string below full opacity, so this also proves that the fade in is
    // over.
    EXPECT_EQ(shown(guide), "BaicruleText: GUIDE_TEXT_BASICRULE2");
    EXPECT_EQ(stage->getSelectedObj(), nullptr) << "the stage saw none of them";
    EXPECT_TRUE(guide->isTouchEnabled());
}

TEST_F(TutorialBaseTest, AMissShowsTheTipOnceAndAHitHidesIt)
{
    Stage1* stage = nullptr;
    StageGuide* guide = guidedStageFour(stage);
    ASSERT_NE(guide, nullptr);
    engine::Node* panel = panelOf(stage);
    EXPECT_EQ(panel->getOpacity(), 180);
    EXPECT_EQ(tipsOf(stage), nullptr) << "made at the first miss";

    tapAt(BESIDE);
    advance(0.4);
    engine::Text* tips = tipsOf(stage);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getParent(), UIHelper::getChild(stage, "GuideParent"));
    EXPECT_EQ(tips->getLocalZOrder(), 6);
    EXPECT_EQ(tips->getString(), "GUIDE_TEXT_TIPS_1");
    EXPECT_EQ(tips->getOpacity(), 255);
    EXPECT_EQ(tips->getAnchorPoint(), engine::Vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(tips->getPositionX(), 320);
    // One line of 48 points at the bottom edge rises to three line heights; the bubble grows by
    // one line height and follows.
    EXPECT_FLOAT_EQ(tips->getPositionY(), 144);
    EXPECT_EQ(tips->getTextAreaSize(), engine::Size(544, 96));
    engine::Node* bubble = guide->getTextAnimationNode();
    EXPECT_FLOAT_EQ(bubble->getPositionY(), 144);
    // One line height on top of the layout height: 48 + 90 = 138.
    EXPECT_FLOAT_EQ(UIHelper::getChild(bubble, "TextBgImage")->getContentSize().height, 48 + BUBBLE_HEIGHT);
    EXPECT_EQ(panel->getOpacity(), 180);

    // A second miss only darkens: the tip is not faded in again.
    panel->setOpacity(0);
    tapAt(BESIDE);
    EXPECT_EQ(panel->getOpacity(), 180);
    EXPECT_EQ(tips->getOpacity(), 255);
    EXPECT_EQ(tips->getNumberOfRunningActions(), 0u);

    // A hit clears panel, tip and bubble without waiting for a fade, and the touch still reaches
    // the stage, which selects the block.
    tapBlock(stage, "C_1_1");
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_EQ(tips->getOpacity(), 0);
    EXPECT_EQ(bubble->getOpacity(), 0);
    EXPECT_EQ(stage->getSelectedObj(), stage->getBlockObj("C_1_1"));
    advance(0.6);

    // The next miss shows it anew.
    tapAt(BESIDE);
    advance(0.4);
    // The pointer from the first miss is used again: the tip node is kept and shown once more, not
    // rebuilt.
    EXPECT_EQ(tips->getOpacity(), 255);
    EXPECT_EQ(panel->getOpacity(), 180);
    // One hit and three misses leave the step at 2, so misses do not move the tutorial on.
    EXPECT_EQ(guide->getStep(), 2);
}

TEST_F(TutorialBaseTest, WithoutTextsTheFirstTouchEndsTheSeries)
{
    // The fixture's text table has only CN, EN, KO and JP columns, so this language finds no
    // texts. It must be set before play() builds the tutorial.
    setLanguage(engine::LanguageType::Other);
    writeStageOne();
    Stage1* stage = play(1, 0.4);
    auto* guide = guideOf<S1GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getCurText()->getString(), "");
    tapAt(BESIDE);
    advance(0.1 + TEXT_SETTLES);
    EXPECT_EQ(guide->getStep(), 1);
    // The bobbing block shows that the tutorial went on to its guided step instead of stopping at
    // the empty text.
    EXPECT_TRUE(bobbing(stage, "C_1_2"));
}

TEST_F(TutorialBaseTest, ARestartEndsTheTutorialWithItsStage)
{
    writeStageOne();
    Stage1* stage = play(1, 0.4);
    tapAt(BESIDE);
    advance(TEXT_SETTLES);
    ASSERT_NE(guideOf<S1GuideUI>(stage), nullptr);
    // The restart replaces the running stage; this reference keeps the old one alive so that its
    // restored state can be read until release().
    stage->retain();
    stage->restart();
    advance(1.2);
    EXPECT_NE(runningStage(), stage);
    EXPECT_FALSE(stage->isGuiding());
    // Back from the 10000 it has while the tutorial runs, so ending must undo the raised order.
    EXPECT_EQ(stage->getCsbNode()->getLocalZOrder(), 1);
    EXPECT_EQ(panelOf(stage)->getOpacity(), 0);
    stage->release();
    ASSERT_NE(runningStage(), nullptr);
    EXPECT_EQ(guideOf<StageGuide>(runningStage()), nullptr) << "the switch was spent on the first build";
}

TEST_F(TutorialBaseTest, StageFourAndStageSevenShareOneShowing)
{
    const std::vector<BlockDef> blocks = {BlockDef("C_1_1", "white", {}, 200, 400),
                                          BlockDef("C_1_3", "grey", {}, 400, 400)};
    // Both layouts hold the StartText node, so stage 7 cannot lack its tutorial merely for want of
    // a text node.
    writeTutorialStages({{StageDef(4, 5, 1, blocks), {"StartText"}}, {StageDef(7, 5, 1, blocks), {"StartText"}}});
    EXPECT_NE(guideOf<S4GuideUI>(play(4, 0)), nullptr);
    // Asks for the base type, so a tutorial of whatever kind would be found. Stage 4 must be
    // played first, as its showing is what uses up the one for stage 7.
    EXPECT_EQ(guideOf<StageGuide>(play(7, 0)), nullptr);
}

} // namespace
