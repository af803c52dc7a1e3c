/*
 * Plays the scripted tutorials of stages 1, 2, 4 and 7 on small stages defined in the tests, and
 * checks texts, dimming, bobbing blocks, steps and colours along the way. A test writes its stage
 * with the names of its text nodes, starts it with play, finds the guide on the stage, then
 * alternates taps with waits. The waits belong to the checks, since several of them read the state
 * just before or just after a timed change. The last tap or drop removes the guide, so its end is
 * checked by a new lookup and not through the old pointer.
 */
#include "tests/game/guide/tutorial_fixture.h"

namespace {

using namespace tutorialtest;

// After a text change: 0.4 s before the new text, 0.3 s of fade-in.
constexpr double TEXT_SETTLES = 0.8;
// The blocks in this file are centred at y 250 or 400, so a tap here lies at least 100 points away
// from their centres and counts as a miss.
const engine::Vec2 BESIDE{100, 150};

class MoveTutorialTest : public TutorialWorld {};

TEST_F(MoveTutorialTest, StageOneTeachesAMoveAndDeclaresTheWin)
{
    // Grey dropped on white leaves the picture in one colour, so a single move wins with 2 of the
    // 3 steps left.
    writeTutorialStages(
        {{StageDef(1, 3, 1,
                   {BlockDef("C_1_1", "white", {"C_1_2"}, 200, 400), BlockDef("C_1_2", "grey", {"C_1_1"}, 400, 400)}),
          {"BaicruleText", "Stage1Step1Text", "Stage1Step2Text"}}});
    Stage1* stage = play(1, 0.4);
    auto* guide = guideOf<S1GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    // With auto success off the stage can find its win without declaring it; the checks on
    // m_successNums below depend on this.
    EXPECT_FALSE(stage->isAutoSuccess());
    EXPECT_EQ(shown(guide), "BaicruleText: GUIDE_TEXT_BASICRULE1");
    EXPECT_EQ(panelOf(stage)->getOpacity(), 180);

    // The three opening texts share one node and step 0, so only the text id shows that a tap was
    // taken.
    for (const char* next : {"BaicruleText: GUIDE_TEXT_BASICRULE2", "BaicruleText: GUIDE_TEXT_BASICRULE3"}) {
        tapAt(BESIDE);
        advance(TEXT_SETTLES);
        EXPECT_EQ(shown(guide), next);
        EXPECT_EQ(guide->getStep(), 0);
    }
    // No fourth text: the first guided move.
    tapAt(BESIDE);
    advance(0.1 + TEXT_SETTLES);
    EXPECT_EQ(guide->getStep(), 1);
    EXPECT_EQ(shown(guide), "Stage1Step1Text: GUIDE_TEXT_STAGE1STEP1");
    EXPECT_EQ(panelOf(stage)->getOpacity(), 0) << "a new text lifts the dimming";
    EXPECT_TRUE(bobbing(stage, "C_1_2"));
    EXPECT_FALSE(bobbing(stage, "C_1_1"));

    // A miss: the stage darkens and the tip shows, nothing else.
    tapAt(BESIDE);
    // The tap hits no block, so the step stays at 1 and nothing is lifted, but the panel goes back
    // from 0 to 180.
    advance(0.4);
    EXPECT_EQ(guide->getStep(), 1);
    EXPECT_EQ(stage->getSelectedObj(), nullptr);
    EXPECT_EQ(panelOf(stage)->getOpacity(), 180);
    EXPECT_EQ(shown(guide), "tipsText: GUIDE_TEXT_TIPS_1");

    // The right tap must also undo the miss: panel and tip are both at 0 again within 0.1 s.
    tapBlock(stage, "C_1_2");
    advance(0.1);
    EXPECT_EQ(stage->getSelectedObj(), stage->getBlockObj("C_1_2")) << "the tap lifted the region";
    EXPECT_EQ(panelOf(stage)->getOpacity(), 0);
    EXPECT_EQ(tipsOf(stage)->getOpacity(), 0);
    EXPECT_EQ(stage->getSteps(), 3) << "a lift spends nothing";
    advance(0.5 + TEXT_SETTLES);
    EXPECT_EQ(guide->getStep(), 2);
    EXPECT_EQ(shown(guide), "Stage1Step2Text: GUIDE_TEXT_STAGE1STEP2");
    EXPECT_TRUE(bobbing(stage, "C_1_1"));

    tapBlock(stage, "C_1_1");
    // This wait ends between two events: the win is found by 0.9 s, while the overlay comes up
    // only by 1.1 s. A longer wait would break the check that there is no overlay yet.
    advance(0.9);
    EXPECT_EQ(stage->getSteps(), 2);
    EXPECT_EQ(colourOf(stage, "C_1_1"), "grey");
    EXPECT_TRUE(stage->isWin()) << "the end check found the win";
    EXPECT_TRUE(overlaysOf(stage).empty());
    advance(0.2);
    ASSERT_EQ(overlaysOf(stage).size(), 1u);
    GuideUI* overlay = overlaysOf(stage).front();
    EXPECT_EQ(overlay->getLocalZOrder(), 10000);
    EXPECT_EQ(overlayText(overlay), "GUIDE_TEXT_STAGE1STEP3");
    EXPECT_EQ(stage->getCsbNode()->getLocalZOrder(), 1);
    // The counter is static, so this check needs it to be 0 when the test starts.
    EXPECT_EQ(UIHelper::m_successNums, 0) << "the stage left the win to the tutorial";
    EXPECT_FALSE(DynamicData::getInstance()->isStageComplete(1));

    // The overlay gets this time before the tap that closes it; closing it also removes the guide
    // and counts the win.
    advance(0.3);
    tapAt(BESIDE);
    advance(0.1);
    EXPECT_TRUE(overlaysOf(stage).empty());
    EXPECT_EQ(guideOf<S1GuideUI>(stage), nullptr);
    EXPECT_EQ(UIHelper::m_successNums, 1);
    EXPECT_TRUE(DynamicData::getInstance()->isStageComplete(1));
}

TEST_F(MoveTutorialTest, StageTwoGuidesTwoMovesAndGivesTheStageBack)
{
    // The blocks form a chain: purple C_1_3, white C_1_1, grey C_1_2, green C_1_4. Purple is left
    // out of the guided moves, so they cannot finish the picture and the stage can be played on.
    writeTutorialStages(
        {{StageDef(2, 5, 1,
                   {BlockDef("C_1_1", "white", {"C_1_2", "C_1_3"}, 150, 400),
                    BlockDef("C_1_2", "grey", {"C_1_1", "C_1_4"}, 300, 400),
                    BlockDef("C_1_3", "purple", {"C_1_1"}, 150, 250), BlockDef("C_1_4", "green", {"C_1_2"}, 450, 400)}),
          {"BasicruleText"}}});
    Stage1* stage = play(2, 0.4);
    auto* guide = guideOf<S2GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "BasicruleText: GUIDE_TEXT_BASICRULE2_1");
    tapAt(BESIDE);
    advance(TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "BasicruleText: GUIDE_TEXT_BASICRULE2_2");
    tapAt(BESIDE);
    advance(0.5 + 0.1);
    EXPECT_EQ(guide->getStep(), 1);
    EXPECT_EQ(shown(guide), "") << "the moves run without a text";

    struct Tap {
        const char* block;
        int stepAfter;
        double wait;
    };
    // Lift, drop, then the second move after the panel came back.
    const Tap taps[] = {{"C_1_1", 2, 1.1}, {"C_1_2", 3, 1.1}, {"C_1_4", 4, 0.6}, {"C_1_1", 5, 0.6}};
    // The entry with stepAfter 3 is the drop of the first move: the panel is clear before that tap
    // and dimmed again 1.1 s after it.
    for (const Tap& tap : taps) {
        EXPECT_TRUE(bobbing(stage, tap.block)) << tap.block;
        if (tap.stepAfter == 3) {
            EXPECT_EQ(panelOf(stage)->getOpacity(), 0);
        }
        tapBlock(stage, tap.block);
        advance(tap.wait);
        if (tap.stepAfter == 3) {
            EXPECT_EQ(panelOf(stage)->getOpacity(), 180) << "shown again for the second move";
        }
    }
    // The first drop turned C_1_2 white and joined it to C_1_1, so green dropped on C_1_1 colours
    // both.
    EXPECT_EQ(colourOf(stage, "C_1_2"), "green");
    EXPECT_EQ(colourOf(stage, "C_1_1"), "green");
    // Two drops cost two of the 5 steps; the lifts cost none.
    EXPECT_EQ(stage->getSteps(), 3);
    EXPECT_EQ(guideOf<S2GuideUI>(stage), nullptr) << "gone 0.5 s after the second drop";
    EXPECT_FALSE(stage->isGuiding());
    EXPECT_EQ(stage->getCsbNode()->getLocalZOrder(), 1);

    // The stage plays on by itself.
    move(stage, "C_1_3", "C_1_1");
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "C_1_1"), "purple");
}

// Stages 4 and 7 run one script with their own blocks; one of them a process, as only one is
// ever shown.
struct BasicRuleCase {
    int sid;
    const char* first;
    const char* second;
    // A miss before the first tap leaves the tip's node current for the last text.
    bool missFirst;
    // The closing text is expected in this node: StartText after a plain run, tipsText after a
    // miss.
    const char* lastNode;
};

// GoogleTest finds this by the parameter's namespace; without it a failure would print the struct
// as raw bytes.
inline void PrintTo(const BasicRuleCase& c, std::ostream* out)
{
    *out << "stage " << c.sid;
}

class BasicRuleTutorialTest : public TutorialWorld, public ::testing::WithParamInterface<BasicRuleCase> {};

TEST_P(BasicRuleTutorialTest, GuidesOneMoveAndClosesWithItsLastText)
{
    const BasicRuleCase& c = GetParam();
    // White dropped on the second block leaves the purple one, so no win gets in the way of the
    // closing text.
    writeTutorialStages({{StageDef(c.sid, 5, 1,
                                   {BlockDef(c.first, "white", {c.second}, 200, 400),
                                    BlockDef(c.second, "grey", {c.first, "C_1_9"}, 400, 400),
                                    BlockDef("C_1_9", "purple", {c.second}, 400, 250)}),
                          {"StartText"}}});
    Stage1* stage = play(c.sid, 0.4);
    // The lookup goes by the shared base class, so the name check below tells which of the two
    // guides was made.
    StageGuide* guide = guideOf<BasicRuleGuide>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getName(), c.sid == 4 ? "S4GuideUI" : "S7GuideUI");
    EXPECT_EQ(shown(guide), "StartText: GUIDE_TEXT_BASICRULE47_1");
    tapAt(BESIDE);
    advance(0.6);
    EXPECT_EQ(guide->getStep(), 1);
    EXPECT_EQ(shown(guide), "");
    EXPECT_TRUE(bobbing(stage, c.first));
    // The miss leaves the step at 1, so the taps that follow are the same in both cases.
    if (c.missFirst) {
        tapAt(BESIDE);
        advance(0.4);
        EXPECT_EQ(shown(guide), "tipsText: GUIDE_TEXT_TIPS_1");
        EXPECT_EQ(guide->getStep(), 1);
    }
    tapBlock(stage, c.first);
    advance(0.6);
    EXPECT_TRUE(bobbing(stage, c.second));
    tapBlock(stage, c.second);
    advance(1.0 + 0.4);
    EXPECT_EQ(colourOf(stage, c.second), "white");
    EXPECT_EQ(guide->getStep(), 3);
    EXPECT_EQ(shown(guide), std::string(c.lastNode) + ": GUIDE_TEXT_BASICRULE47_2");
    tapAt(BESIDE);
    advance(0.1);
    EXPECT_EQ(guideOf<BasicRuleGuide>(stage), nullptr);
    EXPECT_EQ(stage->getSteps(), 4);
}

INSTANTIATE_TEST_SUITE_P(Stages, BasicRuleTutorialTest,
                         ::testing::Values(BasicRuleCase{4, "C_1_1", "C_1_6", false, "StartText"},
                                           BasicRuleCase{7, "C_1_3", "C_1_5", true, "tipsText"}),
                         [](const ::testing::TestParamInfo<BasicRuleCase>& info) {
                             // GoogleTest allows only letters, digits and underscores here and
                             // wants unique names: Stage4 and Stage7.
                             return "Stage" + std::to_string(info.param.sid);
                         });

} // namespace
