/*
 * Checks the colour moves of a stage: a tap lifts a region, and a second tap drops its colour on
 * another region, which mixes, swaps or refuses it. Each test writes a small stage whose links,
 * colours, parts and marks set up one rule, plays it, and reads back colours, marks, steps, sounds
 * and running actions. Touch is off while blocks move, so tests advance the clock between moves.
 * soundsPlayed starts a new count with each call, which is why some tests call it and drop the
 * result.
 */
#include "engine/scene/Action.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/data/GameConstants.h"
#include "game/ui/Retained.h"
#include "tests/game/stage/StageWorld.h"

namespace {

using stagetest::BlockDef;
using stagetest::StageDef;

class MoveTest : public stagetest::StageWorld {
protected:
    // Compares the node with the block's resting position. The margin of 1 point keeps rounding
    // from counting as a lift: a block resting at y 300 is lifted above 301.
    static bool lifted(BlockObj* block) { return block->getObj().node->getPositionY() > block->getObj().pos.y + 1; }
};

TEST_F(MoveTest, RegionFollowsListedAdjacencyOnly)
{
    // a lists b and a block that does not exist; b lists nobody back; c touches b but neither
    // lists the other; d of another colour sits between b and e.
    writeStages({StageDef(5, 5, 1,
                          {BlockDef("a", "red", {"ghost", "b"}, 100, 300), BlockDef("b", "red", {"d"}, 140, 300),
                           BlockDef("c", "red", {}, 180, 300), BlockDef("d", "blue", {"e"}, 140, 340),
                           BlockDef("e", "red", {"d"}, 180, 340)})});
    Stage1* stage = play(5);
    struct Case {
        const char* from;
        std::vector<std::string> region;
    };
    // The lists are compared in order, with the starting block first. From a, the unknown id is
    // skipped and b is reached. From b, the one link leads to blue d, and a's link to b is not
    // followed backwards. From e, blue d stops the search before it can reach b.
    const Case cases[] = {{"a", {"a", "b"}}, {"b", {"b"}}, {"c", {"c"}}, {"e", {"e"}}, {"d", {"d"}}};
    for (const Case& c : cases) {
        std::vector<BlockObj*> region;
        stage->setObjSmameAdjasByColor(region, stage->getBlockObj(c.from));
        std::vector<std::string> ids;
        for (BlockObj* block : region)
            ids.push_back(block->getObj().ID);
        EXPECT_EQ(ids, c.region) << "from " << c.from;
    }

    tapBlock(stage, "a");
    // A lift takes 0.35 s, so by now the region has risen.
    advance(0.4);
    EXPECT_TRUE(lifted(stage->getBlockObj("a")));
    EXPECT_TRUE(lifted(stage->getBlockObj("b")));
    EXPECT_FALSE(lifted(stage->getBlockObj("c"))) << "touching without a listed link is another region";
}

// Any block of the lifted region puts it down, not just the one first tapped: a is lifted here and
// b is tapped. The same tap made during the rise changes nothing.
TEST_F(MoveTest, TappingTheLiftedRegionPutsItDownForFree)
{
    writeStages({StageDef(5, 5, 1,
                          {BlockDef("a", "red", {"b"}, 100, 300), BlockDef("b", "red", {"a"}, 140, 300),
                           BlockDef("c", "blue", {}, 300, 300)})});
    Stage1* stage = play(5);
    tapBlock(stage, "a");
    EXPECT_FALSE(stage->isCanTouch()) << "touch off while the region rises";
    tapBlock(stage, "b");
    EXPECT_EQ(stage->getSelectedObj(), stage->getBlockObj("a")) << "a tap before 0.35 s is ignored";
    advance(0.35);
    ASSERT_TRUE(stage->isCanTouch());
    // Drops the sounds of the lift, so the count below covers the putting down alone.
    soundsPlayed();
    tapBlock(stage, "b");
    EXPECT_EQ(stage->getSelectedObj(), nullptr);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_BLOCK_DOWN"), 1);
    advance(0.4);
    EXPECT_FALSE(lifted(stage->getBlockObj("a")));
    EXPECT_EQ(stage->getSteps(), 5) << "no step";
    EXPECT_TRUE(stage->isCanTouch()) << "the end check gave the touch back";
    // Shows that putting a region down leaves the stage ready for another move.
    tapBlock(stage, "a");
    EXPECT_EQ(stage->getSelectedObj(), stage->getBlockObj("a")) << "lifted again";
}

TEST_F(MoveTest, ADropOnTheLiftedColourIsRefusedEvenWithTheDyeProp)
{
    // a and b share a colour but no link, so b lies outside the lifted region and the tap is a
    // drop, not a putting down. White c keeps the stage from being one colour.
    writeStages({StageDef(5, 5, 1,
                          {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "red", {}, 300, 300),
                           BlockDef("c", "white", {}, 500, 300)})});
    Stage1* stage = play(5);
    // 0 is no prop and 2 is the dye prop. The equal colours are refused before the prop can
    // matter, so both rounds expect the same result.
    for (int armed : {0, 2}) {
        stage->getGameUI()->setArmedProp(armed);
        move(stage, "a", "b");
        const auto sounds = soundsPlayed();
        EXPECT_EQ(count(sounds, "TID_SOUND_BLOCK_INVALID"), 1) << "prop " << armed;
        EXPECT_EQ(count(sounds, "TID_SOUND_COLOR_DYE"), 0);
        EXPECT_EQ(stage->getSelectedObj(), nullptr);
        advance(0.5);
        EXPECT_FALSE(lifted(stage->getBlockObj("a")));
        EXPECT_EQ(stage->getSteps(), 5);
        EXPECT_TRUE(stage->isCanTouch()) << "the end check after the refusal gives the touch back";
    }
}

TEST_F(MoveTest, AnotherPartTakesADropOnlyWithTheDyeProp)
{
    // c and d give each part a second colour. Part 2 still holds red and grey after b is dyed, so
    // the stage goes on to the next move.
    writeStages({StageDef(5, 5, 2,
                          {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "blue", {}, 300, 300).inPart(2),
                           BlockDef("c", "white", {}, 100, 500), BlockDef("d", "grey", {}, 300, 500).inPart(2)})});
    Stage1* stage = play(5);
    // Without the prop, a drop from part 1 on part 2 is refused and costs nothing.
    move(stage, "a", "b");
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_BLOCK_INVALID"), 1);
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "b"), "blue");
    EXPECT_EQ(stage->getSteps(), 5);

    // Read before the prop is used, because the checks below compare against this count and not a
    // fixed one.
    const int props = DataMgr::getInstance()->getProp(DYE_PROP_KEY);
    stage->getGameUI()->setArmedProp(2);
    move(stage, "a", "b");
    const auto sounds = soundsPlayed();
    EXPECT_EQ(count(sounds, "TID_SOUND_GAME_PROP"), 1);
    EXPECT_EQ(count(sounds, "TID_SOUND_COLOR_DYE"), 1);
    advance(0.5);
    // Red on blue would give purple in a plain move. The prop puts the lifted colour on as it is,
    // and takes one prop in place of a step.
    EXPECT_EQ(colourOf(stage, "b"), "red") << "the lifted colour, unmixed";
    EXPECT_EQ(stage->getSteps(), 5) << "free";
    EXPECT_EQ(DataMgr::getInstance()->getProp(DYE_PROP_KEY), props - 1);
    EXPECT_EQ(stage->getGameUI()->getArmedProp(), 0) << "disarmed";

    // A tutorial's dye move costs no prop.
    stage->getGameUI()->setArmedProp(2);
    // Set before the lift, so both halves of the move count as guided. The blocks are passed
    // straight to the stage, with 0.4 s between them for the region to rise.
    stage->setIsGuiding(true);
    stage->doTouchBlock(stage->getBlockObj("c"));
    advance(0.4);
    stage->doTouchBlock(stage->getBlockObj("d"));
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "d"), "white");
    EXPECT_EQ(DataMgr::getInstance()->getProp(DYE_PROP_KEY), props - 1);
}

TEST_F(MoveTest, DropsRecolourByTheMixingRule)
{
    struct Case {
        const char* lifted;
        const char* tapped;
        const char* result;
    };
    // cyan is a primary that mixes with nothing: the region turns into the empty id.
    const Case cases[] = {{"red", "blue", "purple"}, {"blue", "yellow", "green"},  {"red", "white", "red"},
                          {"white", "red", "white"}, {"purple", "grey", "purple"}, {"cyan", "red", ""}};
    // Each case gets its own pair of unlinked blocks, the lifted one at y 300 and the tapped one
    // at y 500, so no move touches the blocks of another case. Red on blue uses Lredblue and
    // Tredblue.
    std::vector<BlockDef> blocks;
    float x = 40;
    for (const Case& c : cases) {
        const std::string key = std::string(c.lifted) + c.tapped;
        blocks.push_back(BlockDef("L" + key, c.lifted, {}, x, 300));
        blocks.push_back(BlockDef("T" + key, c.tapped, {}, x, 500));
        x += 100;
    }
    // The 20 steps outlast the six moves, so the stage cannot end by running out of them.
    writeStages({StageDef(5, 20, 1, blocks)});
    Stage1* stage = play(5);
    int steps = 20;
    for (const Case& c : cases) {
        const std::string key = std::string(c.lifted) + c.tapped;
        move(stage, "L" + key, "T" + key);
        advance(0.5);
        // The mix that yields the empty id costs a step like the others.
        --steps;
        EXPECT_EQ(colourOf(stage, "T" + key), c.result) << c.lifted << " on " << c.tapped;
        EXPECT_EQ(colourOf(stage, "L" + key), c.lifted) << "the lifted region keeps its colour";
        EXPECT_EQ(stage->getSteps(), steps) << "every valid move costs a step";
    }
    EXPECT_EQ(stage->getBlockObj("Tcyanred")->getObj().node->getColor(), engine::Color3B(0, 0, 0))
        << "the empty colour shows black";
}

TEST_F(MoveTest, DyeTimingAndReveal)
{
    // b and c list each other, so one drop dyes both, with one sound and one step.
    writeStages({StageDef(5, 5, 1,
                          {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "white", {"c"}, 300, 300),
                           BlockDef("c", "white", {"b"}, 340, 300)})});
    Stage1* stage = play(5);
    tapBlock(stage, "a");
    advance(0.4);
    soundsPlayed();
    BlockObj* b = stage->getBlockObj("b");
    engine::Node* parent = b->getObj().node->getParent();
    // The drop: touch-down in the first of these frames.
    tapBlock(stage, "b");
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_COLOR_DYE"), 1) << "one dye sound for one region";
    EXPECT_EQ(stage->getSteps(), 4);
    auto* veil = dynamic_cast<engine::LayerColor*>(UIHelper::getChild(stage, TIPS_LAYER_COLOR_NAME));
    ASSERT_NE(veil, nullptr) << "the dye makes a transparent veil";
    EXPECT_EQ(veil->getOpacity(), 0);
    EXPECT_EQ(veil->getParent(), parent);
    // Counts the Layout nodes directly under the blocks' parent. A reveal is a panel inside a
    // panel, and just the outer one sits at this level, so one reveal counts as 1.
    const auto revealPanels = [parent] {
        int panels = 0;
        for (engine::Node* child : parent->getChildren())
            panels += dynamic_cast<engine::Layout*>(child) != nullptr;
        return panels;
    };
    EXPECT_EQ(revealPanels(), 1);
    // The blocks change 0.28 s after the drop, the reveal ends 0.30 s after it; the tap's two
    // frames have run.
    advance(0.28 - 3.0 / 60);
    EXPECT_EQ(colourOf(stage, "b"), "white");
    EXPECT_EQ(revealPanels(), 1);
    advance(2.0 / 60);
    EXPECT_EQ(colourOf(stage, "b"), "red");
    EXPECT_EQ(colourOf(stage, "c"), "red");
    // The pulse is already running and shifts the colour, hence the margin of 3.
    EXPECT_NEAR(b->getObj().node->getColor().r, 250, 3);
    EXPECT_NE(b->getObj().node->getActionByTag(BlockObj::PRIMARY_ACTION_TAG), nullptr) << "red pulses now";
    EXPECT_EQ(revealPanels(), 1);
    advance(2.0 / 60);
    EXPECT_EQ(revealPanels(), 0) << "the reveal is over";
}

// At 0.28 s each dyed block's region, by its new colour, restarts its idle animations: the dyed
// blocks and the red block that b2 lists, but not a red block that lists b1 without being listed
// back, nor one elsewhere.
TEST_F(MoveTest, ADyeRestartsThePulsesOfTheRegionsItsBlocksJoin)
{
    // The three red blocks differ in their links: b2 lists r1, r2 lists b1 without being listed
    // back, and r3 has no link at all.
    writeStages({StageDef(5, 5, 1,
                          {BlockDef("a", "red", {}, 100, 300), BlockDef("b1", "white", {"b2"}, 300, 300),
                           BlockDef("b2", "white", {"b1", "r1"}, 340, 300), BlockDef("r1", "red", {}, 380, 300),
                           BlockDef("r2", "red", {"b1"}, 300, 340), BlockDef("r3", "red", {}, 500, 500)})});
    Stage1* stage = play(5);
    // Returns the running pulse itself, so comparing pointers shows whether it was restarted: the
    // same pointer means the old pulse still runs.
    const auto pulse = [stage](const char* id) {
        return stage->getBlockObj(id)->getObj().node->getActionByTag(BlockObj::PRIMARY_ACTION_TAG);
    };
    // Held, so that a new pulse cannot take an old one's address.
    std::vector<std::shared_ptr<engine::Action>> before;
    for (const char* id : {"r1", "r2", "r3"}) {
        ASSERT_NE(pulse(id), nullptr) << id;
        before.push_back(retainShared(pulse(id)));
    }
    // The drop's touch-down is the first of its two frames.
    move(stage, "a", "b1");
    // Stops just before the blocks change, to show that the drop alone restarts nothing.
    advance(0.28 - 3.0 / 60);
    EXPECT_EQ(colourOf(stage, "b1"), "white");
    EXPECT_EQ(pulse("r1"), before[0].get());
    advance(2.0 / 60);
    EXPECT_EQ(colourOf(stage, "b1"), "red");
    EXPECT_EQ(colourOf(stage, "b2"), "red");
    EXPECT_NE(pulse("b1"), nullptr);
    EXPECT_NE(pulse("b2"), nullptr);
    EXPECT_NE(pulse("r1"), before[0].get()) << "r1 joined b2's region";
    EXPECT_NE(pulse("r1"), nullptr);
    // Links are followed from the dyed block outwards, so r2 stays out of b1's region although
    // both are red now.
    EXPECT_EQ(pulse("r2"), before[1].get()) << "r2's link to b1 is not followed from b1";
    EXPECT_EQ(pulse("r3"), before[2].get());
}

// Marks spread block by block, as each dyed block's region stands when it is dyed: t1 is dyed
// first and its region (t1 and n) holds no mark; t2's region, once t2 is red, holds marked m
// but not t1, which t2 does not list.
TEST_F(MoveTest, MarksSpreadThroughEachDyedBlocksRegionInTurn)
{
    // t1 lists t2 but t2 does not list t1, and marked m can be reached through t2 alone. That
    // makes the outcome depend on the order of dyeing.
    writeStages({StageDef(5, 5, 1,
                          {BlockDef("a", "red", {}, 100, 300), BlockDef("t1", "white", {"t2", "n"}, 300, 300),
                           BlockDef("t2", "white", {"m"}, 340, 300), BlockDef("n", "red", {}, 300, 340),
                           BlockDef("m", "red", {}, 380, 300).marked()})});
    Stage1* stage = play(5);
    move(stage, "a", "t1");
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "t1"), "red");
    EXPECT_EQ(colourOf(stage, "t2"), "red");
    EXPECT_TRUE(stage->getBlockObj("t2")->getObj().IsExchg);
    EXPECT_NE(stage->getBlockObj("t2")->getObj().node->getActionByTag(BlockObj::EXCHG_ACTION_TAG), nullptr);
    // When t1 is dyed, t2 is still white, so t1's region ends at n and finds no mark. If both
    // blocks were recoloured before the marks spread, t1 would reach m through t2 and be marked as
    // well.
    EXPECT_FALSE(stage->getBlockObj("t1")->getObj().IsExchg);
    EXPECT_FALSE(stage->getBlockObj("n")->getObj().IsExchg);
    EXPECT_TRUE(stage->getBlockObj("m")->getObj().IsExchg);
}

TEST_F(MoveTest, RevealPanelCoversTheRegion)
{
    writeStages({StageDef(5, 5, 1,
                          {BlockDef("a", "red", {}, 100, 300), BlockDef("b", "white", {"c"}, 300, 300),
                           BlockDef("c", "white", {"b"}, 380, 360)})});
    Stage1* stage = play(5);
    std::vector<BlockObj*> region;
    stage->setObjSmameAdjasByColor(region, stage->getBlockObj("b"));
    // Returns the inner, rotated panel. The outer one, which clips and is placed on the region, is
    // its parent.
    engine::Node* inner = stage->createDyeClipPanel(region);
    engine::Node* outer = inner->getParent();
    // The midpoint of the block centres (300, 300) and (380, 360).
    EXPECT_EQ(outer->getPosition(), engine::Vec2(340, 330)) << "centred on the region";
    EXPECT_EQ(outer->getLocalZOrder(), 10000);
    EXPECT_EQ(inner->getRotation(), 45);
    // w = 80 + 40, h = 60 + 40.
    EXPECT_NEAR(inner->getContentSize().width, std::sqrt(120.0f * 120 + 100 * 100), 0.01);
    EXPECT_NE(dynamic_cast<engine::Layout*>(outer), nullptr);
    EXPECT_TRUE(static_cast<engine::Layout*>(outer)->isClippingEnabled());
}

TEST_F(MoveTest, ExchangeSwapsColoursAndMovesMarks)
{
    // x (marked) and y (marked) are yellow, p is red, q is a second red joined to nobody, m is
    // a marked blue that p's new colour would join.
    writeStages(
        {StageDef(5, 9, 1,
                  {BlockDef("p", "red", {"m"}, 100, 300), BlockDef("x", "yellow", {"y"}, 300, 300).marked(),
                   BlockDef("y", "yellow", {"x"}, 340, 300), BlockDef("m", "green", {"p"}, 100, 340).marked(),
                   BlockDef("u", "blue", {}, 500, 300).marked(), BlockDef("v", "red", {}, 500, 500).marked()})});
    Stage1* stage = play(5);
    // An unmarked region dropped on a marked one: the colours swap, unmixed.
    move(stage, "p", "x");
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "x"), "red");
    EXPECT_EQ(colourOf(stage, "y"), "red");
    EXPECT_EQ(colourOf(stage, "p"), "yellow");
    EXPECT_FALSE(stage->getBlockObj("x")->getObj().IsExchg) << "the tapped region loses its marks";
    // p is linked to marked m, but m is green and p is now yellow, so p does not join it and gains
    // no mark.
    EXPECT_FALSE(stage->getBlockObj("p")->getObj().IsExchg);
    EXPECT_EQ(stage->getSteps(), 8);

    // Two marked blocks: the tapped region keeps its marks, the lifted one loses them.
    move(stage, "u", "v");
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "u"), "red");
    EXPECT_EQ(colourOf(stage, "v"), "blue");
    EXPECT_TRUE(stage->getBlockObj("v")->getObj().IsExchg);
    EXPECT_FALSE(stage->getBlockObj("u")->getObj().IsExchg);

    // After the exchanges two primaries mix again.
    move(stage, "u", "p");
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "p"), "orange");
    // p's region grew into green m (marked) only if the colours match: orange does not.
    EXPECT_FALSE(stage->getBlockObj("p")->getObj().IsExchg);
}

TEST_F(MoveTest, ALiftedRegionRegainsMarksByJoiningAMarkedRegion)
{
    // p is linked to m but differs from it in colour until the swap with x turns p green.
    writeStages({StageDef(5, 9, 1,
                          {BlockDef("p", "red", {"m"}, 100, 300), BlockDef("x", "green", {}, 300, 300).marked(),
                           BlockDef("m", "green", {"p"}, 100, 340).marked()})});
    Stage1* stage = play(5);
    move(stage, "p", "x");
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "p"), "green");
    EXPECT_EQ(colourOf(stage, "x"), "red");
    // The swap itself takes marks away from the lifted side. This one comes from m, whose region p
    // joins with its new colour.
    EXPECT_TRUE(stage->getBlockObj("p")->getObj().IsExchg) << "p joined marked m in green";
    EXPECT_NE(stage->getBlockObj("p")->getObj().node->getActionByTag(BlockObj::EXCHG_ACTION_TAG), nullptr);
}

// The steps go from 4 to 7, past the stage's limit, and filling afterwards sets them back to 4, so
// a fill can also lower the count. The filled flag is false at 7 and true at 4.
TEST_F(MoveTest, FillPropAddsThreeStepsBeyondTheLimit)
{
    // The display's layout has to be written before play, since the checks below look up FillBT
    // and StepText in it.
    writeHud();
    writeStages({StageDef(5, 4, 1, {BlockDef("a", "red", {}, 100, 300)})});
    Stage1* stage = play(5);
    soundsPlayed();
    stage->doAddStepPorp();
    EXPECT_EQ(stage->getSteps(), 7);
    EXPECT_FALSE(stage->isFillSteps());
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_GAME_PROP"), 1);
    GameUI* hud = stage->getGameUI();
    engine::ParticleSystem* fillBurst = burstIn(hud, "vnk_fill1.plist");
    ASSERT_NE(fillBurst, nullptr) << "a burst on the display";
    engine::Node* fillButton = UIHelper::getChild(hud, "FillBT");
    // The button's position is in its parent's space and the burst's in the display's, so the
    // point goes through world space to be compared.
    const engine::Vec2 at =
        hud->convertToNodeSpace(fillButton->getParent()->convertToWorldSpace(fillButton->getPosition()));
    EXPECT_FLOAT_EQ(fillBurst->getPositionX(), at.x) << "at the fill button";
    EXPECT_FLOAT_EQ(fillBurst->getPositionY(), at.y);
    engine::Node* stepText = UIHelper::getChild(hud, "StepText");
    EXPECT_NE(burstIn(stepText, "vnk_fill2.plist"), nullptr) << "the steps shown with the fill burst";
    EXPECT_EQ(static_cast<engine::Text*>(stepText)->getString(), "7");
    stage->fillSteps();
    EXPECT_EQ(stage->getSteps(), 4);
    EXPECT_TRUE(stage->isFillSteps());
}

} // namespace
