/*
 * Plays the tutorials of the sample pack's stages through to their end and compares the texts on
 * screen with the pack's own values. A test enters its stage through the loading screen, finds the
 * guide among the stage's children, then taps blocks, the hole of an overlay or a free point, with
 * a wait after each tap. Touch points are searched for with the blocks' own hit test, so they
 * follow the pack's pictures. A wait that is too short makes the next check read a text that is
 * not up yet. Restarting a stage replaces it, so pointers to the old stage and its guide must not
 * be used afterwards.
 */
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/guide/GuideUI.h"
#include "game/guide/StageGuides.h"
#include "game/map/LoadingUI.h"
#include "game/resources/TextMgr.h"
#include "game/stage/GameUI.h"
#include "game/stage/Stage1.h"
#include "game/stage/TipsMgr.h"
#include "game/ui/UIHelper.h"
#include "tests/support/PackTest.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Time from a touch until the next text is fully opaque. Where the script pauses first, that pause
// is added, as in 0.3 + TEXT_SETTLES = 1.1 s.
constexpr double TEXT_SETTLES = 0.8;
// Time an overlay is given before it is tapped. It is added to the time the overlay needs to come
// up: 0.55 + 0.35 = 0.9 s in stage 3.
constexpr double OVERLAY_READY = 0.35;
// Time for a tapped overlay to change to its next text while staying up.
constexpr double OVERLAY_TEXT_CHANGE = 0.65;

// The tutorials played on the sample pack (RES_ROOT), entered through the loading screen.
class PackTutorialTest : public test::PackTest {
protected:
    // Through the loading screen to the stage. Stages 1 and 2 show their tutorial only on a
    // build after a loss, so they are built once more with the switch set, as that restart does.
    Stage1* enter(int sid)
    {
        // If no stage comes up within 1800 ticks the loop gives up and the result is null, which
        // is why the tests assert on it before anything else.
        runScene(LoadingUI::createScene(3, sid, false));
        for (int i = 0; !runningStage() && i < 30 * 60; ++i) {
            // Pictures decode on worker threads: each frame finds the ones started before it done.
            engine::TextureCache::getInstance().waitUntilDecoded();
            tick();
        }
        Stage1* stage = runningStage();
        if (stage && sid <= 2) {
            // The switch must be set before the restart, because the guide is decided while the
            // stage is built.
            StageGuide::setIsCanShowGuide(true);
            stage->restart();
            advance(1.1);
            // The restart put a new stage in place of the one held so far, so the pointer has to
            // be fetched again.
            stage = runningStage();
        }
        // Lets the first text fade in; the tests check it right after entering, without a wait of
        // their own.
        advance(0.4);
        return stage;
    }

    // Looks at direct children only. The cast also accepts a base class, so BasicRuleGuide finds
    // the guide of stage 4 as well as that of stage 7. Null means that no such guide is on the
    // stage, which the tests use to check that a tutorial has ended.
    template <class Guide>
    static Guide* guideOf(Stage* stage)
    {
        for (engine::Node* child : stage->getChildren()) {
            if (auto* guide = dynamic_cast<Guide*>(child))
                return guide;
        }
        return nullptr;
    }

    // Runs through to the last match instead of stopping at the first, so with several overlays
    // the latest in the child list counts. Null if there is none.
    static GuideUI* topOverlay(Stage* stage)
    {
        GuideUI* top = nullptr;
        for (engine::Node* child : stage->getChildren()) {
            if (auto* overlay = dynamic_cast<GuideUI*>(child))
                top = overlay;
        }
        return top;
    }

    // Expected texts are looked up by id, so a new wording in the pack does not break the tests.
    // An empty value is taken by playSeries as the end of a series.
    static std::string value(const std::string& id) { return TextMgr::VALUE(id); }

    // A text counts only at full opacity; one still fading gives an empty string. The node's name
    // is part of the result, so the right words in the wrong node fail too.
    static std::string shown(StageGuide* guide)
    {
        engine::Text* text = guide->getCurText();
        if (!text || text->getOpacity() < 255)
            return "";
        return text->getName() + ": " + text->getString();
    }

    // Unlike shown, this ignores opacity, so an overlay's text can be read as soon as it is set. A
    // missing overlay or text node gives a marker string, which fails the comparison with a
    // readable message instead of a crash.
    static std::string overlayText(GuideUI* overlay)
    {
        auto* text = overlay ? dynamic_cast<engine::Text*>(UIHelper::getChild(overlay, "GuideText")) : nullptr;
        return text ? text->getString() : "(no overlay)";
    }

    // A point away from the picture and the display's buttons, for the touches that count
    // anywhere.
    static engine::Vec2 anywhere(Stage* stage)
    {
        // The points are tried in this order and the first that hits no block is taken.
        for (const engine::Vec2 p : {engine::Vec2(560, 960), engine::Vec2(320, 960), engine::Vec2(560, 300),
                                     engine::Vec2(80, 300), engine::Vec2(320, 250)}) {
            engine::Touch touch(0, p);
            bool onBlock = false;
            for (BlockObj* block : stage->getObjs())
                onBlock = onBlock || block->containsTouch(&touch);
            if (!onBlock)
                return p;
        }
        // The function returns a value, so a fatal assertion cannot be used here; the failure is
        // recorded and the test goes on with the zero point.
        ADD_FAILURE() << "no free point";
        return engine::Vec2::ZERO;
    }

    void tapAnywhere(Stage* stage, double wait)
    {
        test::TouchDriver::tap(anywhere(stage));
        advance(wait);
    }

    // A world point well inside the block's own pixels (hits a few points around it too).
    static engine::Vec2 pointOn(BlockObj* block)
    {
        engine::Sprite* sprite = block->getObj().node;
        const engine::Size size = sprite->getContentSize();
        // The point itself and four points 6 units around it must all hit the block, so a spot on
        // a thin edge is turned down. Positions are local to the sprite and converted to world
        // space for the touch.
        const auto hits = [&](const engine::Vec2& local) {
            for (const engine::Vec2 d : {engine::Vec2(0, 0), engine::Vec2(6, 0), engine::Vec2(-6, 0),
                                         engine::Vec2(0, 6), engine::Vec2(0, -6)}) {
                engine::Touch touch(0, sprite->convertToWorldSpace(local + d));
                if (!block->containsTouch(&touch))
                    return false;
            }
            return true;
        };
        // Searches outwards from the centre in steps of 3, in eight directions; at r = 0 these are
        // all the centre itself. The loop runs up to half the longer side: for a 100 by 40 picture
        // r reaches 48, and points beyond the short side are left to the hit test.
        for (float r = 0; r < size.width / 2 || r < size.height / 2; r += 3) {
            for (const engine::Vec2 d :
                 {engine::Vec2(r, 0), engine::Vec2(-r, 0), engine::Vec2(0, r), engine::Vec2(0, -r), engine::Vec2(r, r),
                  engine::Vec2(-r, -r), engine::Vec2(r, -r), engine::Vec2(-r, r)}) {
                const engine::Vec2 local(size.width / 2 + d.x, size.height / 2 + d.y);
                if (hits(local))
                    return sprite->convertToWorldSpace(local);
            }
        }
        ADD_FAILURE() << "block " << block->getObj().ID << " cannot be touched";
        return engine::Vec2::ZERO;
    }

    // A fatal assertion leaves only this helper; the calling test runs on with the failure
    // recorded.
    void tapBlock(Stage* stage, const std::string& id, double wait)
    {
        BlockObj* block = stage->getBlockObj(id);
        ASSERT_NE(block, nullptr) << id;
        test::TouchDriver::tap(pointOn(block));
        advance(wait);
    }

    void tapHole(GuideUI* overlay, double wait)
    {
        ASSERT_NE(overlay, nullptr);
        engine::Node* mask = UIHelper::getChild(overlay, "Mask");
        ASSERT_NE(mask, nullptr);
        // A node's position is given in its parent's space, so the parent does the conversion.
        test::TouchDriver::tap(mask->getParent()->convertToWorldSpace(mask->getPosition()));
        advance(wait);
    }

    // Taps through a series from its second text on, each text where it belongs; the touch
    // after the last ends the series.
    void playSeries(Stage* stage, StageGuide* guide, const char* format, const std::string& node, double endWait)
    {
        // Starts at 2 because the caller has already checked the first text. With three texts the
        // taps bring up 2 and 3, then the empty value for 4 makes one more tap, which ends the
        // series. The bound only keeps the loop finite.
        for (int n = 2; n < 50; ++n) {
            // Looked up before the tap, because it decides how long to wait after it.
            const std::string next = value(formatId(format, n));
            tapAnywhere(stage, next.empty() ? endWait : TEXT_SETTLES);
            if (next.empty())
                return;
            EXPECT_EQ(shown(guide), node + ": " + next) << n;
        }
    }

    static std::string formatId(const char* format, int n)
    {
        // The format must hold exactly one conversion for an int. Longer ids would be cut at 63
        // characters; the buffer is copied into the returned string.
        char id[64];
        std::snprintf(id, sizeof id, format, n);
        return id;
    }

    // The id must belong to a block of the stage, as the result of the lookup is dereferenced at
    // once.
    static std::string colourOf(Stage* stage, const std::string& id)
    {
        return stage->getBlockObj(id)->getObj().ColorID;
    }
};

TEST_F(PackTutorialTest, StageOne)
{
    Stage1* stage = enter(1);
    ASSERT_NE(stage, nullptr);
    auto* guide = guideOf<S1GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "BaicruleText: " + value("GUIDE_TEXT_BASICRULE1"));
    playSeries(stage, guide, "GUIDE_TEXT_BASICRULE%d", "BaicruleText", 0.1 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "Stage1Step1Text: " + value("GUIDE_TEXT_STAGE1STEP1"));
    tapBlock(stage, "C_1_2", 0.5 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "Stage1Step2Text: " + value("GUIDE_TEXT_STAGE1STEP2"));
    tapBlock(stage, "C_1_1", 1.1);
    EXPECT_TRUE(stage->isWin());
    // The win is already found here but not yet counted; that happens when the tap below closes
    // the overlay.
    EXPECT_EQ(UIHelper::m_successNums, 0);
    EXPECT_EQ(overlayText(topOverlay(stage)), value("GUIDE_TEXT_STAGE1STEP3"));
    advance(OVERLAY_READY);
    tapAnywhere(stage, 0.1);
    EXPECT_EQ(guideOf<S1GuideUI>(stage), nullptr);
    EXPECT_EQ(UIHelper::m_successNums, 1) << "the tutorial declared the win";
    EXPECT_TRUE(DynamicData::getInstance()->isStageComplete(1));
}

TEST_F(PackTutorialTest, StageTwo)
{
    Stage1* stage = enter(2);
    ASSERT_NE(stage, nullptr);
    auto* guide = guideOf<S2GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "BasicruleText: " + value("GUIDE_TEXT_BASICRULE2_1"));
    // No text follows this series, so the last wait only covers the change to the first guided
    // move.
    playSeries(stage, guide, "GUIDE_TEXT_BASICRULE2_%d", "BasicruleText", 0.6);
    tapBlock(stage, "C_1_1", 1.1);
    tapBlock(stage, "C_1_2", 1.1);
    tapBlock(stage, "C_1_4", 0.6);
    tapBlock(stage, "C_1_1", 0.6);
    EXPECT_EQ(guideOf<S2GuideUI>(stage), nullptr);
    // The colours are compared with each other, which leaves the pack free to choose them.
    EXPECT_EQ(colourOf(stage, "C_1_1"), colourOf(stage, "C_1_4"));
    EXPECT_TRUE(stage->isWin()) << "the pack's guided moves finish the picture";
}

// Lives in the unnamed namespace, so it does not clash with the struct of the same name in the
// test on hand-made stages.
struct BasicRuleCase {
    int sid;
    const char* first;
    const char* second;
};

void PrintTo(const BasicRuleCase& c, std::ostream* out)
{
    *out << "stage " << c.sid;
}

class PackBasicRuleTest : public PackTutorialTest, public ::testing::WithParamInterface<BasicRuleCase> {};

TEST_P(PackBasicRuleTest, GuidesItsMove)
{
    const BasicRuleCase& c = GetParam();
    Stage1* stage = enter(c.sid);
    ASSERT_NE(stage, nullptr);
    auto* guide = guideOf<BasicRuleGuide>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "StartText: " + value("GUIDE_TEXT_BASICRULE47_1"));
    tapAnywhere(stage, 0.6);
    // Read before the lift: this is the colour the second block must have after the drop.
    const std::string lifted = colourOf(stage, c.first);
    tapBlock(stage, c.first, 0.6);
    tapBlock(stage, c.second, 1.0 + 0.4);
    EXPECT_EQ(colourOf(stage, c.second), lifted);
    EXPECT_EQ(shown(guide), "StartText: " + value("GUIDE_TEXT_BASICRULE47_2"));
    tapAnywhere(stage, 0.1);
    EXPECT_EQ(guideOf<BasicRuleGuide>(stage), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Stages, PackBasicRuleTest,
                         ::testing::Values(BasicRuleCase{4, "C_1_1", "C_1_6"}, BasicRuleCase{7, "C_1_3", "C_1_5"}),
                         [](const ::testing::TestParamInfo<BasicRuleCase>& info) {
                             return "Stage" + std::to_string(info.param.sid);
                         });

TEST_F(PackTutorialTest, StageThree)
{
    Stage1* stage = enter(3);
    ASSERT_NE(stage, nullptr);
    auto* guide = guideOf<S3GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "BasicruleText: " + value("GUIDE_TEXT_HINTS_BASICRULE"));
    tapAnywhere(stage, 0.55 + OVERLAY_READY);
    EXPECT_EQ(overlayText(topOverlay(stage)), value("GUIDE_TEXT_HINTS1"));
    tapAnywhere(stage, OVERLAY_TEXT_CHANGE);
    EXPECT_EQ(overlayText(topOverlay(stage)), value("GUIDE_TEXT_HINTS2"));
    // Read just before the tap on the hole, so that the check below shows the guided hint is not
    // taken from the player's stock.
    const int hints = DataMgr::getInstance()->getProp(HINTS_PROP_KEY);
    tapHole(topOverlay(stage), 0.1);
    EXPECT_EQ(guideOf<S3GuideUI>(stage), nullptr);
    EXPECT_TRUE(TipsMgr::getInstance()->isTiping());
    EXPECT_EQ(DataMgr::getInstance()->getProp(HINTS_PROP_KEY), hints);
    // The hint starts the stage afresh. After this wait the old pointer may only be compared, not
    // followed.
    advance(1.5);
    ASSERT_NE(runningStage(), nullptr);
    EXPECT_NE(runningStage(), stage);
}

// With TUTORIAL_SHOTS=<folder>, the overlay over the colour button is written there
// (tutorial_s13_pack.png).
TEST_F(PackTutorialTest, StageThirteen)
{
    // Null when the variable is not set. The renderer is installed only for a run that saves the
    // picture, and before the stage is entered.
    const char* shots = std::getenv("TUTORIAL_SHOTS");
    if (shots)
        engine::Renderer::getInstance().install();
    Stage1* stage = enter(13);
    ASSERT_NE(stage, nullptr);
    auto* guide = guideOf<S13GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "PrimaryText1: " + value("GUIDE_TEXT_PRIMARY1_1"));
    playSeries(stage, guide, "GUIDE_TEXT_PRIMARY1_%d", "PrimaryText1", 0.1 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "PrimaryText2: " + value("GUIDE_TEXT_PRIMARY2"));
    // Both colours are read before the move. Afterwards C_1_9 must differ from both: a plain drop
    // would leave it with the first, a drop without effect with the second.
    const std::string a = colourOf(stage, "C_1_12");
    const std::string b = colourOf(stage, "C_1_9");
    tapBlock(stage, "C_1_12", 0.6 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "PrimaryText3: " + value("GUIDE_TEXT_PRIMARY3"));
    tapBlock(stage, "C_1_9", 0.6 + TEXT_SETTLES);
    EXPECT_NE(colourOf(stage, "C_1_9"), a);
    EXPECT_NE(colourOf(stage, "C_1_9"), b) << "the primaries mixed";
    EXPECT_EQ(shown(guide), "PrimaryText4: " + value("GUIDE_TEXT_PRIMARY4"));
    tapAnywhere(stage, 0.35 + OVERLAY_READY);
    EXPECT_EQ(overlayText(topOverlay(stage)), value("GUIDE_TEXT_PRIMARY5"));
    if (shots) {
        // This wait is made only in runs that save the picture, so the checks after it have to
        // hold with and without it.
        advance(0.5);
        EXPECT_TRUE(engine::Renderer::getInstance().getFrameBuffer().saveToPNG(
            std::string(shots) + "/tutorial_s13_pack.png", false));
    }
    // The tap is aimed at the stage's own button, not at the overlay's mask, and must both end the
    // tutorial and open the colour panel.
    engine::Node* colorBT = UIHelper::getChild(stage, "ColorBT");
    ASSERT_NE(colorBT, nullptr);
    test::TouchDriver::tap(colorBT->getParent()->convertToWorldSpace(colorBT->getPosition()));
    advance(0.4);
    EXPECT_EQ(guideOf<S13GuideUI>(stage), nullptr);
    EXPECT_NE(stage->getChildByName("ColorUI"), nullptr);
}

TEST_F(PackTutorialTest, StageSeventeen)
{
    Stage1* stage = enter(17);
    ASSERT_NE(stage, nullptr);
    auto* guide = guideOf<S17GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "DyeingText1: " + value("GUIDE_TEXT_DYEING1"));
    tapAnywhere(stage, 0.35 + OVERLAY_READY);
    EXPECT_EQ(overlayText(topOverlay(stage)), value("GUIDE_TEXT_DYEING2"));
    // The tap through the hole arms the dye, and the guide then goes on with texts for the blocks.
    tapHole(topOverlay(stage), 0.3 + TEXT_SETTLES);
    EXPECT_EQ(stage->getGameUI()->getArmedProp(), GameUI::PROP_DYE);
    EXPECT_EQ(shown(guide), "DyeingText2: " + value("GUIDE_TEXT_DYEING3"));
    // Steps and stock are read once the dye is armed and compared after the drop: the guided
    // dyeing must cost neither.
    const int steps = stage->getSteps();
    const int dyes = DataMgr::getInstance()->getProp(DYE_PROP_KEY);
    const std::string lifted = colourOf(stage, "C_1_5");
    tapBlock(stage, "C_1_5", 0.5 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "DyeingText2: " + value("GUIDE_TEXT_DYEING4"));
    tapBlock(stage, "C_1_8", 0.5 + TEXT_SETTLES);
    // Dyeing replaces the colour, where the move in stage 13 mixes two.
    EXPECT_EQ(colourOf(stage, "C_1_8"), lifted) << "dyed with the lifted colour itself";
    EXPECT_EQ(stage->getSteps(), steps);
    EXPECT_EQ(DataMgr::getInstance()->getProp(DYE_PROP_KEY), dyes);
    EXPECT_EQ(shown(guide), "DyeingText2: " + value("GUIDE_TEXT_DYEING5"));
    tapAnywhere(stage, 0.55 + OVERLAY_READY);
    EXPECT_EQ(overlayText(topOverlay(stage)), value("GUIDE_TEXT_DYEING6"));
    tapAnywhere(stage, 0.1);
    EXPECT_EQ(guideOf<S17GuideUI>(stage), nullptr);
}

TEST_F(PackTutorialTest, StageEighteen)
{
    Stage1* stage = enter(18);
    ASSERT_NE(stage, nullptr);
    auto* guide = guideOf<S18GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "TwogameText1: " + value("GUIDE_TEXT_TWO1"));
    // This tutorial consists of texts alone, so the tap that ends the series must also remove the
    // guide.
    playSeries(stage, guide, "GUIDE_TEXT_TWO%d", "TwogameText1", 0.35);
    EXPECT_EQ(guideOf<S18GuideUI>(stage), nullptr);
}

TEST_F(PackTutorialTest, StageTwentyTwo)
{
    Stage1* stage = enter(22);
    ASSERT_NE(stage, nullptr);
    auto* guide = guideOf<S22GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "PuzzlegameText1: " + value("GUIDE_TEXT_PUZZLEGAME1"));
    tapAnywhere(stage, 0.3 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "PuzzlegameText2: " + value("GUIDE_TEXT_PUZZLEGAME2"));
    tapAnywhere(stage, 0.3 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "PuzzlegameText3: " + value("GUIDE_TEXT_PUZZLEGAME3"));
    EXPECT_NE(guide->getGhost(), nullptr);
    tapAnywhere(stage, 0.3 + TEXT_SETTLES);
    // The fourth text appears in the node of the third, so only its id shows that the drag step
    // has been reached.
    EXPECT_EQ(shown(guide), "PuzzlegameText3: " + value("GUIDE_TEXT_PUZZLEGAME4"));

    BlockObj* piece = stage->getBlockObj("C_1_3");
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(piece->isPuzzle());
    // The piece moves by as much as the finger does, so any point on its picture will do as the
    // start of the drag.
    const engine::Vec2 grab = pointOn(piece);
    // 25 points short of home: outside the stage's own reach, inside the tutorial's.
    const engine::Vec2 way = piece->getObj().pos - piece->getSlotPos() + engine::Vec2(25, 0);
    // The drag ends with the piece at home + (25, 0). The exact match with its home position below
    // therefore shows that it snapped and was not merely dropped nearby.
    test::TouchDriver::drag(grab, grab + way, 8);
    advance(0.1);
    EXPECT_EQ(piece->getObj().node->getPosition(), piece->getObj().pos);
    EXPECT_FALSE(piece->isPuzzle());
    EXPECT_EQ(guide->getGhost(), nullptr);
    advance(0.3 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "PuzzlegameText5: " + value("GUIDE_TEXT_PUZZLEGAME5"));
    tapAnywhere(stage, 0.35);
    EXPECT_EQ(guideOf<S22GuideUI>(stage), nullptr);
}

TEST_F(PackTutorialTest, StageTwentyThree)
{
    Stage1* stage = enter(23);
    ASSERT_NE(stage, nullptr);
    auto* guide = guideOf<S23GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(shown(guide), "StageGuideText: " + value("GUIDE_TEXT_FILL1"));
    tapAnywhere(stage, 0.55 + OVERLAY_READY);
    EXPECT_EQ(overlayText(topOverlay(stage)), value("GUIDE_TEXT_FILL2"));
    tapAnywhere(stage, OVERLAY_TEXT_CHANGE);
    EXPECT_EQ(overlayText(topOverlay(stage)), value("GUIDE_TEXT_FILL3"));
    // Steps and stock are read before the guided use: with 10 steps left, the tap must give 13 and
    // take nothing from the stock.
    const int steps = stage->getSteps();
    const int fills = DataMgr::getInstance()->getProp(FILL_STEP_PROP_KEY);
    tapHole(topOverlay(stage), 0.1);
    EXPECT_EQ(stage->getSteps(), steps + 3);
    EXPECT_EQ(DataMgr::getInstance()->getProp(FILL_STEP_PROP_KEY), fills);
    EXPECT_EQ(overlayText(topOverlay(stage)), value("GUIDE_TEXT_FILL4"));
    // The tap on the hole was followed by only 0.1 s, so the overlay gets its time here before the
    // tap that closes it.
    advance(OVERLAY_READY);
    tapAnywhere(stage, 0.1);
    EXPECT_EQ(guideOf<S23GuideUI>(stage), nullptr);
    // The last tap must take away the overlay as well as the guide.
    EXPECT_EQ(topOverlay(stage), nullptr);
}

} // namespace
