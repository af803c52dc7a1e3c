#include "engine/render/Sprite.h"
#include "engine/scene/InputQueue.h"
#include "tests/game/guide/tutorial_fixture.h"

namespace {

using namespace tutorialtest;

constexpr double TEXT_SETTLES = 0.8;
const engine::Vec2 BESIDE{100, 150};
const engine::Vec2 HOME{400, 400};
const engine::Vec2 SLOT{400, 150};

class JigsawTutorialTest : public TutorialWorld {
protected:
    void SetUp() override
    {
        TutorialWorld::SetUp();
        StageDef stage(22, 5, 1,
                       {BlockDef("C_1_4", "white", {"C_1_3"}, 200, 400),
                        BlockDef("C_1_3", "grey", {"C_1_4"}, HOME.x, HOME.y).slot("Slot_1").pic("tri.png")});
        stage.puzzle = true;
        stage.markers = {{"Slot_1", SLOT}};
        writeTutorialStages({{stage, {"PuzzlegameText1", "PuzzlegameText2", "PuzzlegameText3", "PuzzlegameText5"}}});
    }

    // Plays the script up to the drag: the piece waits on its slot with the ghost showing the way.
    S22GuideUI* startDragStep(Stage1* stage)
    {
        auto* guide = guideOf<S22GuideUI>(stage);
        if (!guide)
            return nullptr;
        tapAt(BESIDE);
        advance(0.3 + TEXT_SETTLES);
        tapAt(BESIDE);
        advance(0.3 + TEXT_SETTLES);
        tapAt(BESIDE);
        advance(0.3 + TEXT_SETTLES);
        return guide;
    }

    static engine::Sprite* piece(Stage* stage) { return stage->getBlockObj("C_1_3")->getObj().node; }

    // Drags the piece from its slot so that it would rest at `to`.
    static void dragPieceTo(const engine::Vec2& to) { test::TouchDriver::drag(SLOT, to, 6); }

    // Sprites in the piece's parent that show its picture, but the piece and its shadow.
    static int ghostsOf(Stage* stage)
    {
        BlockObj* block = stage->getBlockObj("C_1_3");
        int ghosts = 0;
        for (engine::Node* child : piece(stage)->getParent()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            ghosts += sprite && sprite != block->getObj().node && sprite != block->getShadow() &&
                      sprite->getSpriteFrame() == block->getObj().node->getSpriteFrame();
        }
        return ghosts;
    }
};

TEST_F(JigsawTutorialTest, TextsAndTheGhostLeadToTheDrag)
{
    Stage1* stage = play(22, 0.4);
    auto* guide = guideOf<S22GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStep(), 1);
    EXPECT_EQ(piece(stage)->getPosition(), SLOT);
    EXPECT_EQ(shown(guide), "PuzzlegameText1: GUIDE_TEXT_PUZZLEGAME1");

    tapAt(BESIDE);
    advance(0.3 + TEXT_SETTLES);
    EXPECT_EQ(shown(guide), "PuzzlegameText2: GUIDE_TEXT_PUZZLEGAME2");
    EXPECT_EQ(stage->getBlockObj("C_1_4")->getObj().node->getLocalZOrder(), 10);

    // A drag before the drag step moves nothing; its touch-down still moves the script on.
    dragPieceTo(HOME);
    EXPECT_EQ(stage->getBlockObj("C_1_4")->getObj().node->getLocalZOrder(), 0);
    EXPECT_EQ(piece(stage)->getPosition(), SLOT);
    EXPECT_EQ(guide->getGhost(), nullptr);
    advance(0.2);
    engine::Sprite* ghost = guide->getGhost();
    ASSERT_NE(ghost, nullptr) << "0.3 s after the touch";
    EXPECT_EQ(ghost->getParent(), piece(stage)->getParent());
    EXPECT_EQ(ghost->getLocalZOrder(), 9) << "just under the raised piece";
    EXPECT_EQ(guide->getGuideObj(), stage->getBlockObj("C_1_3"));
    EXPECT_EQ(ghost->getSpriteFrame(), piece(stage)->getSpriteFrame());
    EXPECT_EQ(ghost->getColor(), piece(stage)->getColor());
    advance(0.72);
    EXPECT_GT(ghost->getOpacity(), 100);
    EXPECT_GT(ghost->getPositionY(), SLOT.y + 100) << "on its way home";
    EXPECT_EQ(shown(guide), "PuzzlegameText3: GUIDE_TEXT_PUZZLEGAME3");
    advance(0.8);
    EXPECT_EQ(ghost->getPosition(), HOME);
    EXPECT_EQ(ghost->getOpacity(), 255);
    advance(0.58);
    EXPECT_LT(ghost->getOpacity(), 20) << "back on the slot for the next round";
    EXPECT_LT(ghost->getPositionY(), SLOT.y + 10);

    dragPieceTo(HOME);
    advance(0.3 + TEXT_SETTLES);
    EXPECT_EQ(guide->getStep(), 4);
    EXPECT_EQ(piece(stage)->getPosition(), SLOT) << "the drag came before the drag step";
    EXPECT_EQ(shown(guide), "PuzzlegameText3: GUIDE_TEXT_PUZZLEGAME4");
}

TEST_F(JigsawTutorialTest, OnlyADragOfThePieceInItsStepMovesIt)
{
    Stage1* stage = play(22, 0.4);
    S22GuideUI* guide = startDragStep(stage);
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->getStep(), 4);

    // Beside the piece.
    test::TouchDriver::drag(SLOT + engine::Vec2(60, 0), HOME, 6);
    advance(0.1);
    EXPECT_EQ(piece(stage)->getPosition(), SLOT);
    EXPECT_NE(guide->getGhost(), nullptr) << "the demonstration goes on";

    // The piece follows the finger, keeping where it was grabbed.
    engine::InputQueue& input = engine::InputQueue::getInstance();
    input.touchBegan(0, SLOT + engine::Vec2(5, 5));
    test::TouchDriver::tick();
    input.touchMoved(0, SLOT + engine::Vec2(105, 55));
    test::TouchDriver::tick();
    EXPECT_EQ(piece(stage)->getPosition(), SLOT + engine::Vec2(100, 50));
    EXPECT_EQ(guide->getGhost(), nullptr) << "the ghost goes as the drag starts";
    EXPECT_EQ(ghostsOf(stage), 0);
    input.touchMoved(0, SLOT + engine::Vec2(125, 55));
    test::TouchDriver::tick();
    EXPECT_EQ(piece(stage)->getPosition(), SLOT + engine::Vec2(120, 50));
    input.touchEnded(0, SLOT + engine::Vec2(125, 55));
    test::TouchDriver::tick();
    EXPECT_EQ(piece(stage)->getPosition(), SLOT) << "dropped far from home";
    EXPECT_NE(guide->getGhost(), nullptr);
    EXPECT_EQ(ghostsOf(stage), 1);
    EXPECT_EQ(guide->getStep(), 4);
}

// The tutorial snaps within 30 points, wider than the stage's own 20.
TEST_F(JigsawTutorialTest, ADropWithinThirtyPointsSnapsHome)
{
    Stage1* stage = play(22, 0.4);
    S22GuideUI* guide = startDragStep(stage);
    ASSERT_NE(guide, nullptr);

    dragPieceTo(HOME + engine::Vec2(0, -31));
    advance(0.1);
    EXPECT_EQ(piece(stage)->getPosition(), SLOT);
    EXPECT_TRUE(stage->getBlockObj("C_1_3")->isPuzzle());
    EXPECT_NE(guide->getGhost(), nullptr) << "the demonstration starts again";
    EXPECT_EQ(ghostsOf(stage), 1);
    EXPECT_FALSE(guide->isDragging());

    dragPieceTo(HOME + engine::Vec2(0, -30));
    advance(0.1);
    EXPECT_EQ(piece(stage)->getPosition(), HOME);
    EXPECT_FALSE(stage->getBlockObj("C_1_3")->isPuzzle());
    EXPECT_TRUE(stage->isPuzzleComplete()) << "no piece is left";
    EXPECT_EQ(guide->getGhost(), nullptr);
    EXPECT_EQ(ghostsOf(stage), 0);
    advance(0.3 + TEXT_SETTLES);
    EXPECT_EQ(guide->getStep(), 5);
    EXPECT_EQ(shown(guide), "PuzzlegameText5: GUIDE_TEXT_PUZZLEGAME5");

    tapAt(BESIDE);
    advance(0.25);
    EXPECT_NE(guideOf<S22GuideUI>(stage), nullptr);
    advance(0.1);
    EXPECT_EQ(guideOf<S22GuideUI>(stage), nullptr);
    EXPECT_EQ(panelOf(stage)->getOpacity(), 0);
    EXPECT_FALSE(stage->isGuiding());
}

// A drag the system cancels ends as a release would: near home the piece snaps home.
TEST_F(JigsawTutorialTest, ACancelledDragDropsThePiece)
{
    Stage1* stage = play(22, 0.4);
    S22GuideUI* guide = startDragStep(stage);
    ASSERT_NE(guide, nullptr);

    engine::InputQueue& input = engine::InputQueue::getInstance();
    input.touchBegan(0, SLOT);
    test::TouchDriver::tick();
    input.touchMoved(0, HOME + engine::Vec2(0, -10));
    test::TouchDriver::tick();
    input.touchCancelled(0, HOME + engine::Vec2(0, -10));
    test::TouchDriver::tick();
    EXPECT_EQ(piece(stage)->getPosition(), HOME);
    EXPECT_FALSE(stage->getBlockObj("C_1_3")->isPuzzle());
    EXPECT_FALSE(guide->isDragging());
    advance(0.3 + TEXT_SETTLES);
    EXPECT_EQ(guide->getStep(), 5);
}

// The press that moves the script on to the drag step grabs the piece, but until that step's
// text is up the tutorial's touch is off: the moves of that press leave the piece on its slot.
TEST_F(JigsawTutorialTest, MovesWhileTheTutorialWaitsLeaveThePiece)
{
    Stage1* stage = play(22, 0.4);
    auto* guide = guideOf<S22GuideUI>(stage);
    ASSERT_NE(guide, nullptr);
    tapAt(BESIDE);
    advance(0.3 + TEXT_SETTLES);
    tapAt(BESIDE);
    advance(0.3 + TEXT_SETTLES);
    ASSERT_EQ(guide->getStep(), 3);

    engine::InputQueue& input = engine::InputQueue::getInstance();
    input.touchBegan(0, SLOT);
    test::TouchDriver::tick();
    EXPECT_EQ(guide->getStep(), 4);
    EXPECT_TRUE(guide->isDragging());
    EXPECT_FALSE(guide->isTouchEnabled());
    for (int i = 1; i <= 6; ++i) {
        input.touchMoved(0, SLOT + (HOME - SLOT) * (static_cast<float>(i) / 6));
        test::TouchDriver::tick();
    }
    input.touchEnded(0, HOME);
    test::TouchDriver::tick();
    EXPECT_EQ(piece(stage)->getPosition(), SLOT);
    EXPECT_TRUE(stage->getBlockObj("C_1_3")->isPuzzle());
}

// A second piece of the same colour, joined to the tutorial's piece, waits on its own slot.
class JigsawTutorialTwoPiecesTest : public JigsawTutorialTest {
protected:
    static constexpr engine::Vec2 SECOND_HOME{520, 400};
    static constexpr engine::Vec2 SECOND_SLOT{540, 750};

    void SetUp() override
    {
        TutorialWorld::SetUp();
        StageDef stage(22, 5, 1,
                       {BlockDef("C_1_4", "white", {"C_1_3"}, 200, 400),
                        BlockDef("C_1_3", "grey", {"C_1_4", "C_1_5"}, HOME.x, HOME.y).slot("Slot_1").pic("tri.png"),
                        BlockDef("C_1_5", "grey", {"C_1_3"}, SECOND_HOME.x, SECOND_HOME.y).slot("Slot_2")});
        stage.puzzle = true;
        stage.markers = {{"Slot_1", SLOT}, {"Slot_2", SECOND_SLOT}};
        writeTutorialStages({{stage, {"PuzzlegameText1", "PuzzlegameText2", "PuzzlegameText3", "PuzzlegameText5"}}});
    }
};

// The snap restarts the looks of the snapped piece alone: the waiting piece keeps its place on
// its slot and its tint, and can still be dragged home.
TEST_F(JigsawTutorialTwoPiecesTest, TheSnapLeavesTheWaitingPieceOnItsSlot)
{
    Stage1* stage = play(22, 0.4);
    ASSERT_NE(startDragStep(stage), nullptr);
    BlockObj* waiting = stage->getBlockObj("C_1_5");
    const engine::Color3B tint = waiting->getObj().node->getColor();
    dragPieceTo(HOME);
    // Long enough for a restarted pulse and wiggle to show.
    advance(1.5);
    ASSERT_FALSE(stage->getBlockObj("C_1_3")->isPuzzle());
    EXPECT_EQ(waiting->getObj().node->getPosition(), SECOND_SLOT);
    EXPECT_EQ(waiting->getObj().node->getColor(), tint);
    EXPECT_TRUE(waiting->isPuzzle());
    EXPECT_FALSE(stage->isPuzzleComplete());
}

} // namespace
