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
                     {BlockDef("p", "red", {}, 300, 300).slot("SlotP"), BlockDef("q", "blue", {}, 400, 300).slot("SlotQ"),
                      BlockDef("r", "white", {}, 500, 500)});
        def.puzzle = true;
        def.markers = {{"SlotP", engine::Vec2(200, 800)}, {"SlotQ", engine::Vec2(210, 800)}};
        writeStages({def});
    }
};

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
    EXPECT_EQ(stage->getSteps(), 5);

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
    engine::InputQueue::getInstance().touchBegan(0, engine::Vec2(195, 795));
    tick();
    EXPECT_EQ(stage->getPuzzleObj(), p);
    EXPECT_EQ(p->getObj().node->getLocalZOrder(), 10);
    EXPECT_EQ(p->getShadow()->getLocalZOrder(), 9);
    engine::InputQueue::getInstance().touchMoved(0, engine::Vec2(100, 500));
    tick();
    EXPECT_EQ(p->getObj().node->getPosition(), engine::Vec2(105, 505)) << "kept its grab offset";
    EXPECT_EQ(p->getShadow()->getPosition(), shadowAt);
    engine::InputQueue::getInstance().touchCancelled(0, engine::Vec2(100, 500));
    tick();
    EXPECT_EQ(p->getObj().node->getPosition(), engine::Vec2(200, 800)) << "a cancel drops it too";
    EXPECT_EQ(stage->getPuzzleObj(), nullptr);
}

} // namespace
