/*
 * Plays jigsaw stages by dragging pieces from their slots towards their home positions, and checks
 * where they land, how they look and when the colour moves begin. Each fixture writes its stages
 * in SetUp, giving a piece its home as the block position and its slot as a named marker. The
 * tests then play a stage, send touches and read the state of the stage and its blocks. A stage
 * counts as complete once no piece is left waiting.
 */
#include "engine/render/Sprite.h"
#include "engine/scene/InputQueue.h"
#include "tests/game/stage/StageWorld.h"

namespace {

using stagetest::BlockDef;
using stagetest::StageDef;

class JigsawTest : public stagetest::StageWorld {
protected:
    void SetUp() override
    {
        StageWorld::SetUp();
        // p and q are pieces whose slots overlap; r is in place.
        StageDef def(5, 5, 1,
                     {BlockDef("p", "red", {}, 300, 300).slot("SlotP"),
                      BlockDef("q", "blue", {}, 400, 300).slot("SlotQ"), BlockDef("r", "white", {}, 500, 500)});
        def.puzzle = true;
        // The slots lie 10 points apart, so a touch at x 205 falls on both pieces and the order of
        // the rows decides which is taken.
        def.markers = {{"SlotP", engine::Vec2(200, 800)}, {"SlotQ", engine::Vec2(210, 800)}};
        writeStages({def});
    }
};

// The grab at x 205 is 5 points right of p's slot, and that offset is kept, so a release at 305 +
// dx puts p at 300 + dx, exactly dx from home. A distance of 20.0 still snaps and 20.1 does not.
TEST_F(JigsawTest, APieceSnapsHomeWithinTwentyPoints)
{
    Stage1* stage = play(5);
    ASSERT_FALSE(stage->isPuzzleComplete());
    BlockObj* p = stage->getBlockObj("p");
    BlockObj* q = stage->getBlockObj("q");
    struct Case {
        float dx;
        bool snaps;
    };
    // Dragged from the overlap of the two slots, which takes p, the earlier row.
    const Case cases[] = {{20.1f, false}, {20.0f, true}};
    // The miss has to come first: it sends p back to its slot, where the same drag can pick it up
    // again, while a snap places p for good.
    for (const Case& c : cases) {
        test::TouchDriver::drag(engine::Vec2(205, 800), engine::Vec2(305 + c.dx, 300), 4);
        if (c.snaps) {
            EXPECT_EQ(p->getObj().node->getPosition(), engine::Vec2(300, 300)) << c.dx;
            EXPECT_FALSE(p->isPuzzle());
            EXPECT_EQ(p->getObj().node->getColor(), engine::Color3B(250, 0, 0)) << "its colour back";
        } else {
            EXPECT_EQ(p->getObj().node->getPosition(), engine::Vec2(200, 800)) << "back to its slot";
            EXPECT_TRUE(p->isPuzzle());
        }
        EXPECT_EQ(p->getObj().node->getLocalZOrder(), 0);
        EXPECT_EQ(stage->getPuzzleObj(), nullptr);
    }
    EXPECT_EQ(q->getObj().node->getPosition(), engine::Vec2(210, 800)) << "the later piece stayed";
    EXPECT_FALSE(stage->isPuzzleComplete()) << "q is not home";
    // Neither the missed drop nor the snap costs a step.
    EXPECT_EQ(stage->getSteps(), 5);

    // With p placed, the touch reaches q. It is grabbed 5 points right of its slot and released 5
    // right of home, so it lands exactly.
    test::TouchDriver::drag(engine::Vec2(215, 800), engine::Vec2(405, 300), 4);
    EXPECT_TRUE(stage->isPuzzleComplete());
    tapBlock(stage, "r");
    EXPECT_EQ(stage->getSelectedObj(), stage->getBlockObj("r")) << "the colour moves begin";
}

TEST_F(JigsawTest, DraggingMovesThePieceNotItsShadowAndPlacedBlocksIgnoreTouches)
{
    Stage1* stage = play(5);
    tapBlock(stage, "r");
    EXPECT_EQ(stage->getSelectedObj(), nullptr) << "no colour move during the jigsaw";
    BlockObj* p = stage->getBlockObj("p");
    const engine::Vec2 shadowAt = p->getShadow()->getPosition();
    // The grab is 5 points left of and below the slot at (200, 800), so moving the touch to (100,
    // 500) must put the piece at (105, 505). A frame runs after each queued touch before its
    // effect is read.
    engine::InputQueue::getInstance().touchBegan(0, engine::Vec2(195, 795));
    tick();
    EXPECT_EQ(stage->getPuzzleObj(), p);
    EXPECT_EQ(p->getObj().node->getLocalZOrder(), 10);
    // The held piece goes to 10 and its shadow to 9, which keeps the shadow just beneath it.
    EXPECT_EQ(p->getShadow()->getLocalZOrder(), 9);
    engine::InputQueue::getInstance().touchMoved(0, engine::Vec2(100, 500));
    tick();
    EXPECT_EQ(p->getObj().node->getPosition(), engine::Vec2(105, 505)) << "kept its grab offset";
    EXPECT_EQ(p->getShadow()->getPosition(), shadowAt);
    // This point is far from p's home at (300, 300), so the drop that the cancel causes is a miss.
    engine::InputQueue::getInstance().touchCancelled(0, engine::Vec2(100, 500));
    tick();
    EXPECT_EQ(p->getObj().node->getPosition(), engine::Vec2(200, 800)) << "a cancel drops it too";
    EXPECT_EQ(stage->getPuzzleObj(), nullptr);
}

// Pieces of one colour that touch each other, so a snapped piece's region reaches the others.
class JigsawRegionTest : public stagetest::StageWorld {
protected:
    void SetUp() override
    {
        StageWorld::SetUp();
        // a and b are red pieces joined by adjacency, b marked for exchange; c is red and home.
        StageDef region(6, 5, 1,
                        {BlockDef("a", "red", {"b", "c"}, 300, 300).slot("SlotA"),
                         BlockDef("b", "red", {"a", "c"}, 340, 300).slot("SlotB").marked(),
                         BlockDef("c", "red", {"a", "b"}, 380, 300)});
        region.puzzle = true;
        // These slots are 200 points apart, so each drag has just one piece under it.
        region.markers = {{"SlotA", engine::Vec2(200, 800)}, {"SlotB", engine::Vec2(400, 800)}};
        // Marked as a jigsaw, but no row names a slot.
        StageDef noPieces(8, 5, 1, {BlockDef("x", "red", {}, 300, 300), BlockDef("y", "blue", {}, 400, 300)});
        noPieces.puzzle = true;
        writeStages({region, noPieces});
    }
};

TEST_F(JigsawRegionTest, ASnappedPieceLeavesItsWaitingSameColourPiecesAlone)
{
    Stage1* stage = play(6);
    BlockObj* a = stage->getBlockObj("a");
    BlockObj* b = stage->getBlockObj("b");
    // A waiting piece shows this colour in place of its own red.
    const engine::Color3B nearWhite(255, 255, 248);
    ASSERT_EQ(b->getObj().node->getColor(), nearWhite);

    // Once a is home, its region by colour and links takes in b, which is still in its slot.
    // Restarting the idle animations there would repaint b and wiggle it, giving away its colour,
    // so b has to be passed over.
    test::TouchDriver::drag(engine::Vec2(200, 800), engine::Vec2(300, 300), 4);
    ASSERT_FALSE(a->isPuzzle());
    EXPECT_NE(a->getObj().node->getActionByTag(BlockObj::PRIMARY_ACTION_TAG), nullptr) << "a pulses again";
    EXPECT_EQ(a->getObj().node->getColor(), engine::Color3B(250, 0, 0));
    // Long enough for a restarted pulse and exchange wiggle to show on b.
    advance(1.5);
    EXPECT_EQ(b->getObj().node->getColor(), nearWhite);
    EXPECT_EQ(b->getObj().node->getPosition(), engine::Vec2(400, 800));
    EXPECT_EQ(b->getObj().node->getActionByTag(BlockObj::PRIMARY_ACTION_TAG), nullptr);
    EXPECT_EQ(b->getObj().node->getActionByTag(BlockObj::EXCHG_ACTION_TAG), nullptr);
    EXPECT_FALSE(stage->isPuzzleComplete());

    test::TouchDriver::drag(engine::Vec2(400, 800), engine::Vec2(340, 300), 4);
    EXPECT_TRUE(stage->isPuzzleComplete());
    // The mark was on b from the start, but its wiggle waits for the snap.
    EXPECT_NE(b->getObj().node->getActionByTag(BlockObj::EXCHG_ACTION_TAG), nullptr) << "b wiggles once home";
}

// With no piece to place, no drag could ever finish the jigsaw, so the stage has to count as
// complete from the start or its blocks would ignore taps for good.
TEST_F(JigsawRegionTest, AJigsawWithNoPieceOpensOnTheColourMoves)
{
    Stage1* stage = play(8);
    EXPECT_TRUE(stage->isPuzzleComplete());
    tapBlock(stage, "x");
    EXPECT_EQ(stage->getSelectedObj(), stage->getBlockObj("x"));
}

} // namespace
