/*
 * Plays the guided stages 3, 13, 17, 18 and 23 with simulated taps and timed frames, and checks
 * after each tap which text, overlay, block or prop the guide has moved on to. Each test writes
 * its own small stage first, since play reads the stage from what was written, and then looks the
 * guide up on the running stage. The waits between taps matter: a tap sent before a text or
 * overlay is ready would not advance the guide as the next check expects. Once a guide or overlay
 * has closed, the tests look it up afresh instead of going through the earlier pointer.
 */
#include "engine/scene/Director.h"
#include "game/data/GameConstants.h"
#include "tests/game/guide/tutorial_fixture.h"

namespace {

using namespace tutorialtest;

// Added to the time a move itself takes before a text is read: after a tap on a block, 0.6 + 0.8 =
// 1.4 s.
constexpr double TEXT_SETTLES = 0.8;
// Past an overlay's first 0.3 s, or the 0.6 s of its text change.
constexpr double OVERLAY_READY = 0.35;
constexpr double OVERLAY_TEXT_CHANGE = 0.65;
// Clear of the blocks writeStage lays out (x 200 to 400, y 250 to 400), so a tap here tests
// "anywhere" without picking a block.
const engine::Vec2 BESIDE{100, 150};

class PropTutorialTest : public TutorialWorld {
protected:
    // Three blocks, two of them guided ones, in a stage of the given id.
    void writeStage(int sid, const std::string& a, const std::string& colourA, const std::string& b,
                    const std::string& colourB, const std::vector<std::string>& texts)
    {
        // The stage starts with 5 steps, the figure the step checks below count from. The links
        // run both ways: a with b, and b with C_1_1, so the white block is a neighbour of b alone.
        writeTutorialStages(
            {{StageDef(sid, 5, 1,
                       {BlockDef(a, colourA, {b}, 200, 400), BlockDef(b, colourB, {a, "C_1_1"}, 400, 400),
                        BlockDef("C_1_1", "white", {b}, 400, 250)}),
              texts}});
        // The tips hold a single move, a onto b; stage 3 gives [{"dyerID": "C_1_2", "dyedID":
        // "C_1_3"}].
        plain("tips_" + stageName(sid), R"([{"dyerID": ")" + a + R"(", "dyedID": ")" + b + R"("}])");
    }

    // The tests rely on each prop starting at 3, so a count still at 3 after a guided use means
    // nothing was spent.
    static int prop(const char* key) { return DataMgr::getInstance()->getProp(key); }
};

// Stages 3 and 23: the first overlay counts a touch anywhere and stays; after its text change
// only a touch in the hole counts, and closes it.
TEST_F(PropTutorialTest, StageThreeStartsHintModeWithoutSpendingAHint)
{
    writeStage(3, "C_1_2", "grey", "C_1_3", "purple", {"BasicruleText"});
    Stage1* stage = play(3, 0.4);
    auto* guide = guideOf<S3GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "BasicruleText: GUIDE_TEXT_HINTS_BASICRULE");
    tapAt(BESIDE);
    // The two waits bracket the overlay's delay: not there 0.45 s after the tap, there by 0.55 s.
    advance(0.45);
    EXPECT_TRUE(overlaysOf(stage).empty());
    advance(0.1);
    ASSERT_EQ(overlaysOf(stage).size(), 1u);
    GuideUI* overlay = guide->getOverlay();
    EXPECT_EQ(overlay, overlaysOf(stage).front());
    EXPECT_EQ(overlay->getLocalZOrder(), 10000);
    EXPECT_EQ(overlayText(overlay), "GUIDE_TEXT_HINTS1");
    EXPECT_FALSE(overlay->m_isInHoleOnly);
    EXPECT_FALSE(overlay->m_isCloseOnTouch);
    // While the overlay speaks, the stage's own text is empty and its panel fully transparent, so
    // two texts never show together.
    EXPECT_EQ(shown(guide), "");
    EXPECT_EQ(panelOf(stage)->getOpacity(), 0);

    advance(OVERLAY_READY);
    tapAt(BESIDE);
    advance(OVERLAY_TEXT_CHANGE);
    EXPECT_EQ(guide->getStep(), 2);
    ASSERT_EQ(overlaysOf(stage).size(), 1u) << "a touch anywhere counted and the overlay stayed";
    EXPECT_EQ(overlayText(overlay), "GUIDE_TEXT_HINTS2");
    EXPECT_TRUE(overlay->m_isInHoleOnly);
    EXPECT_TRUE(overlay->m_isCloseOnTouch);

    tapAt(BESIDE);
    advance(0.1);
    EXPECT_EQ(overlaysOf(stage).size(), 1u) << "outside the hole nothing counts any more";
    // Hint mode must not have begun yet; the tap in the hole below is what starts it.
    EXPECT_FALSE(TipsMgr::getInstance()->isTiping());

    tapHole(overlay);
    advance(0.1);
    EXPECT_TRUE(overlaysOf(stage).empty());
    EXPECT_EQ(guideOf<S3GuideUI>(stage), nullptr);
    EXPECT_TRUE(TipsMgr::getInstance()->isTiping());
    EXPECT_EQ(prop(HINTS_PROP_KEY), 3) << "the tutorial's hints are free";
    advance(1.5);
    // The restart puts a new stage in place, so it is fetched again and the old pointer serves
    // only for the comparison.
    Stage1* again = runningStage();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, stage) << "restarted in hint mode";
    EXPECT_EQ(guideOf<StageGuide>(again), nullptr);
}

TEST_F(PropTutorialTest, StageTwentyThreeGivesThreeStepsWithoutSpendingAFillProp)
{
    writeStage(23, "C_1_2", "grey", "C_1_3", "purple", {"StageGuideText"});
    Stage1* stage = play(23, 0.4);
    auto* guide = guideOf<S23GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "StageGuideText: GUIDE_TEXT_FILL1");
    tapAt(BESIDE);
    advance(0.55);
    GuideUI* overlay = guide->getOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlayText(overlay), "GUIDE_TEXT_FILL2");
    advance(OVERLAY_READY);
    tapAt(BESIDE);
    advance(OVERLAY_TEXT_CHANGE);
    EXPECT_EQ(overlayText(overlay), "GUIDE_TEXT_FILL3");
    tapAt(BESIDE);
    advance(0.1);
    // The tap beside the hole changed nothing: still 5 steps, and the guide still at its step 2.
    EXPECT_EQ(stage->getSteps(), 5);
    EXPECT_EQ(guide->getStep(), 2);

    tapHole(overlay);
    advance(0.1);
    // 5 steps plus the 3 given make 8.
    EXPECT_EQ(stage->getSteps(), 8);
    EXPECT_EQ(prop(FILL_STEP_PROP_KEY), 3) << "the tutorial's steps are free";
    EXPECT_EQ(guide->getStep(), 3);
    ASSERT_EQ(overlaysOf(stage).size(), 1u);
    GuideUI* last = overlaysOf(stage).front();
    // The final text comes in a second overlay, not the first one reused, and its rules are the
    // reverse of a hole-only one: a touch anywhere closes it.
    EXPECT_NE(last, overlay);
    EXPECT_EQ(overlayText(last), "GUIDE_TEXT_FILL4");
    EXPECT_TRUE(last->m_isCloseOnTouch);
    EXPECT_FALSE(last->m_isInHoleOnly);

    advance(OVERLAY_READY);
    tapAt(BESIDE);
    advance(0.1);
    EXPECT_TRUE(overlaysOf(stage).empty());
    EXPECT_EQ(guideOf<S23GuideUI>(stage), nullptr);
    EXPECT_EQ(stage->getCsbNode()->getLocalZOrder(), 1);
}

TEST_F(PropTutorialTest, StageThirteenMixesTwoPrimariesThenOpensTheColourPanel)
{
    writeStage(13, "C_1_12", "red", "C_1_9", "blue", {"PrimaryText1", "PrimaryText2", "PrimaryText3", "PrimaryText4"});
    Stage1* stage = play(13, 0.4);
    auto* guide = guideOf<S13GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "PrimaryText1: GUIDE_TEXT_PRIMARY1_1");
    tapAt(BESIDE);
    advance(TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "PrimaryText1: GUIDE_TEXT_PRIMARY1_2");
    tapAt(BESIDE);
    // 0.1 + 0.8 = 0.9 s, a little longer than before, because the guide moves on from PrimaryText1
    // to PrimaryText2 here.
    advance(0.1 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "PrimaryText2: GUIDE_TEXT_PRIMARY2");
    EXPECT_TRUE(bobbing(stage, "C_1_12"));

    tapBlock(stage, "C_1_12");
    advance(0.6 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "PrimaryText3: GUIDE_TEXT_PRIMARY3");
    EXPECT_TRUE(bobbing(stage, "C_1_9"));
    tapBlock(stage, "C_1_9");
    advance(0.6 + TEXT_SETTLES);
    // Red C_1_12 onto blue C_1_9 gives purple.
    EXPECT_EQ(colourOf(stage, "C_1_9"), "purple") << "the primaries mixed";
    EXPECT_EQ(shown(guide), "PrimaryText4: GUIDE_TEXT_PRIMARY4");
    // The mixed block is raised to 6 while the guide talks about it; the blocks in the stage 18
    // test lie at 2.
    EXPECT_EQ(stage->getBlockObj("C_1_9")->getObj().node->getLocalZOrder(), 6);

    tapAt(BESIDE);
    advance(0.35);
    ASSERT_EQ(overlaysOf(stage).size(), 1u);
    GuideUI* overlay = overlaysOf(stage).front();
    EXPECT_EQ(overlayText(overlay), "GUIDE_TEXT_PRIMARY5");
    engine::Node* mask = UIHelper::getChild(overlay, "Mask");
    // The mask's position is relative to its parent, so the parent has to convert it before it can
    // be compared with the button's world position.
    EXPECT_EQ(mask->getParent()->convertToWorldSpace(mask->getPosition()), COLOR_BT) << "the hole is on ColorBT";
    const float half = engine::Director::getInstance().getVisibleSize().height / 2;
    EXPECT_FLOAT_EQ(UIHelper::getChild(overlay, "GuideText")->getPositionY(), half);

    advance(OVERLAY_READY);
    tapAt(BESIDE);
    advance(0.1);
    EXPECT_EQ(overlaysOf(stage).size(), 1u);
    EXPECT_NE(guideOf<S13GuideUI>(stage), nullptr);
    // One tap does two things: it ends the guide and its overlay within 0.1 s, and it opens the
    // colour panel, looked for 0.3 s later.
    tapAt(COLOR_BT);
    advance(0.1);
    EXPECT_EQ(guideOf<S13GuideUI>(stage), nullptr);
    EXPECT_TRUE(overlaysOf(stage).empty());
    advance(0.3);
    EXPECT_NE(stage->getChildByName("ColorUI"), nullptr);
}

TEST_F(PropTutorialTest, StageSeventeenMakesAFreeDyeMove)
{
    writeStage(17, "C_1_5", "red", "C_1_8", "blue", {"DyeingText1", "DyeingText2"});
    Stage1* stage = play(17, 0.4);
    auto* guide = guideOf<S17GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStep(), 1);
    EXPECT_EQ(shown(guide), "DyeingText1: GUIDE_TEXT_DYEING1");
    tapAt(BESIDE);
    advance(0.35);
    ASSERT_EQ(overlaysOf(stage).size(), 1u);
    GuideUI* overlay = overlaysOf(stage).front();
    EXPECT_EQ(overlayText(overlay), "GUIDE_TEXT_DYEING2");
    EXPECT_EQ(shown(guide), "");

    advance(OVERLAY_READY);
    tapAt(BESIDE);
    advance(0.1);
    EXPECT_EQ(overlaysOf(stage).size(), 1u) << "only the hole counts";
    EXPECT_EQ(stage->getGameUI()->getArmedProp(), GameUI::PROP_NONE);
    // The tap in the hole arms the dye prop through its own button, which is why both the armed
    // prop and the button's name are checked.
    tapHole(overlay);
    advance(0.1);
    EXPECT_TRUE(overlaysOf(stage).empty());
    EXPECT_EQ(stage->getGameUI()->getArmedProp(), GameUI::PROP_DYE) << "pressed as the player would";
    EXPECT_EQ(stage->getGameUI()->getArmedButton()->getName(), "DyeingBT");
    advance(0.3 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "DyeingText2: GUIDE_TEXT_DYEING3");
    EXPECT_TRUE(bobbing(stage, "C_1_5"));

    tapBlock(stage, "C_1_5");
    advance(0.5 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "DyeingText2: GUIDE_TEXT_DYEING4");
    EXPECT_TRUE(bobbing(stage, "C_1_8"));
    tapBlock(stage, "C_1_8");
    advance(0.5 + TEXT_SETTLES);
    // The same red onto blue makes purple in stage 13; with the dye prop armed the target takes
    // the dyer's colour instead. Steps stay at 5 and props at 3, so the move costs neither.
    EXPECT_EQ(colourOf(stage, "C_1_8"), "red") << "dyed, not mixed";
    EXPECT_EQ(stage->getSteps(), 5);
    EXPECT_EQ(prop(DYE_PROP_KEY), 3);
    EXPECT_EQ(stage->getGameUI()->getArmedProp(), GameUI::PROP_NONE);
    EXPECT_EQ(shown(guide), "DyeingText2: GUIDE_TEXT_DYEING5");
    EXPECT_TRUE(bobbing(stage, "C_1_8"));

    tapAt(BESIDE);
    // The last text comes in an overlay that closes on a touch beside the blocks, unlike the
    // hole-only one earlier in this stage.
    advance(0.55);
    EXPECT_FALSE(bobbing(stage, "C_1_8"));
    ASSERT_EQ(overlaysOf(stage).size(), 1u);
    EXPECT_EQ(overlayText(overlaysOf(stage).front()), "GUIDE_TEXT_DYEING6");
    EXPECT_EQ(stage->getCsbNode()->getLocalZOrder(), 1);
    advance(OVERLAY_READY);
    tapAt(BESIDE);
    advance(0.1);
    EXPECT_EQ(guideOf<S17GuideUI>(stage), nullptr);
    EXPECT_TRUE(overlaysOf(stage).empty());
}

TEST_F(PropTutorialTest, StageSeventeenWithoutADyePropLeadsToTheShop)
{
    writeStage(17, "C_1_5", "red", "C_1_8", "blue", {"DyeingText1", "DyeingText2"});
    // Takes the count from 3 to 0 before the stage starts, so the tap in the hole finds no prop to
    // arm and the shop opens instead.
    for (int i = 0; i < 3; ++i)
        DataMgr::getInstance()->lostProp(DYE_PROP_KEY);
    Stage1* stage = play(17, 0.4);
    tapAt(BESIDE);
    advance(0.35 + OVERLAY_READY);
    ASSERT_EQ(overlaysOf(stage).size(), 1u);
    tapHole(overlaysOf(stage).front());
    advance(1.2);
    EXPECT_EQ(stage->getGameUI()->getArmedProp(), GameUI::PROP_NONE);
    EXPECT_NE(stage->getChildByName("ShopUI"), nullptr);
}

TEST_F(PropTutorialTest, StageEighteenEndsAtItsFirstMissingText)
{
    // Only TwogameText1 is written, so the guide runs through that node's three texts and ends
    // when it needs the next node.
    writeStage(18, "C_1_2", "grey", "C_1_3", "purple", {"TwogameText1"});
    Stage1* stage = play(18, 0.4);
    auto* guide = guideOf<S18GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "TwogameText1: GUIDE_TEXT_TWO1");
    for (const char* next : {"TwogameText1: GUIDE_TEXT_TWO2", "TwogameText1: GUIDE_TEXT_TWO3"}) {
        // Taps a real block on purpose: the guide must take the touch and advance, leaving the
        // stage with nothing selected.
        tapBlock(stage, "C_1_2");
        advance(TEXT_SETTLES);
        EXPECT_EQ(shown(guide), next);
        EXPECT_EQ(stage->getSelectedObj(), nullptr) << "the taps never reach the stage";
    }
    EXPECT_EQ(panelOf(stage)->getLocalZOrder(), 1);
    for (BlockObj* block : stage->getObjs())
        EXPECT_EQ(block->getObj().node->getLocalZOrder(), 2);

    tapAt(BESIDE);
    // 0.25 s after the tap the text is still fading and the guide exists; by 0.35 s the guide is
    // gone and the stage no longer counts as guiding.
    advance(0.25);
    EXPECT_NE(guideOf<S18GuideUI>(stage), nullptr);
    EXPECT_LT(guide->getCurText()->getOpacity(), 255) << "fading out";
    advance(0.1);
    EXPECT_EQ(guideOf<S18GuideUI>(stage), nullptr);
    EXPECT_FALSE(stage->isGuiding());
}

} // namespace
