/*
 * Drives hint mode from its move list up to the running stage. The first tests read hint files
 * through TipsMgr alone: flush points it at a stage, getTipsParts gives the current move and
 * addSteps goes on to the next. The others run a stage with setTipsState(true) and follow what the
 * player sees: a dark veil, the dyer region bobbing above it, the tap, the region to drop on, then
 * the next move. TipsMgr is a shared singleton, so the mode is switched on before the stage is
 * created and outlives that stage.
 */
#include "engine/scene/LayerColor.h"
#include "game/data/GameConstants.h"
#include "game/stage/TipsMgr.h"
#include "tests/game/stage/StageWorld.h"

namespace {

using stagetest::BlockDef;
using stagetest::StageDef;

class HintTest : public stagetest::StageWorld {
protected:
    // a (red) and a2 joined; b (blue); c (white). Solution: a onto b, then a onto c.
    static StageDef picture(int sid)
    {
        // The two red blocks name each other as neighbours, which makes them one region that bobs
        // and lifts together; b and c have no neighbour and stand alone. Red dropped on the yellow
        // b gives the orange checked after the first move.
        return StageDef(sid, 9, 1,
                        {BlockDef("a", "red", {"a2"}, 100, 300), BlockDef("a2", "red", {"a"}, 140, 300),
                         BlockDef("b", "yellow", {}, 300, 300), BlockDef("c", "white", {}, 500, 300)});
    }
    static const char* solution()
    {
        // Three moves in a ring: a onto b, b onto c, c onto a. The extra "note" member does not
        // stop the second entry from counting as a move.
        return R"([{"dyerID": "a", "dyedID": "b"}, {"dyerID": "b", "dyedID": "c", "note": 1}, {"dyerID": "c", "dyedID": "a"}])";
    }

    static bool bobbing(Stage* stage, const std::string& id)
    {
        // The bob is an action running under a fixed tag, so asking for the tag works at whatever
        // height the block happens to be.
        return stage->getBlockObj(id)->getObj().node->getActionByTag(BlockObj::TIPS_ACTION_TAG) != nullptr;
    }
    static engine::LayerColor* veil(Stage* stage)
    {
        // Null means that no veil has been made yet. A veil that has faded out is still found
        // here, with opacity 0, so tests must tell the two states apart.
        return dynamic_cast<engine::LayerColor*>(UIHelper::getChild(stage, TIPS_LAYER_COLOR_NAME));
    }
};

TEST_F(HintTest, HintListIsReadOncePerStage)
{
    // The two lists start with different dyers, a for stage 5 and c for stage 6, so the first move
    // alone tells which list is loaded.
    writeStages({picture(5), picture(6)});
    plain("tips_01_01_05", solution());
    plain("tips_01_01_06", R"([{"dyerID": "c", "dyedID": "b"}])");
    TipsMgr* tips = TipsMgr::getInstance();
    tips->flush(StageMgr::getInstance()->getCFG(5));
    EXPECT_EQ(tips->getTipsParts().dyerID, "a");
    EXPECT_EQ(tips->getTipsParts().dyedID, "b");
    tips->addSteps();
    tips->addSteps();
    // Two steps from 0 reach index 2, the last of three moves. The third step makes the count 3,
    // equal to the length of the list, and that is where the end begins.
    EXPECT_EQ(tips->getTipsParts().dyerID, "c");
    EXPECT_FALSE(tips->isTipsEnd());
    tips->addSteps();
    EXPECT_TRUE(tips->isTipsEnd());
    EXPECT_EQ(tips->getTipsParts().dyerID, "") << "past the end";

    // With the file now an empty list, a second read would give an empty dyer. Getting "a" again
    // shows that flush on the same stage rewinds the step count to 0 and leaves the list alone.
    plain("tips_01_01_05", "[]");
    tips->flush(StageMgr::getInstance()->getCFG(5));
    EXPECT_EQ(tips->getCurSteps(), 0u);
    EXPECT_EQ(tips->getTipsParts().dyerID, "a") << "the same stage keeps its loaded list";
    tips->flush(StageMgr::getInstance()->getCFG(6));
    EXPECT_EQ(tips->getTipsParts().dyerID, "c") << "another stage reads its own file";
}

TEST_F(HintTest, BrokenHintFilesGiveNoMoves)
{
    std::vector<StageDef> stages;
    // Entry i belongs to stage 10 + i, and a null entry writes no file at all. Ids from 10 up
    // already have the two digits the file name uses, so to_string needs no padding here.
    const char* const files[] = {nullptr,   "", "{\"dyerID\": \"a\"}", "[1, \"x\", null]", "[{\"dyerID\": 3}]",
                                 "not json"};
    for (int i = 0; i < 6; ++i) {
        stages.push_back(picture(10 + i));
        if (files[i])
            plain("tips_01_01_" + std::to_string(10 + i), files[i]);
    }
    writeStages(stages);
    TipsMgr* tips = TipsMgr::getInstance();
    for (int i = 0; i < 6; ++i) {
        tips->flush(StageMgr::getInstance()->getCFG(10 + i));
        const DyeParts parts = tips->getTipsParts();
        // Entry 4 is the one list holding an object, so it gives half a move. Entry 3 is a list
        // too, but none of its elements is an object.
        if (i == 4) {
            EXPECT_EQ(parts.dyerID, "3") << "a number reads as its text";
            EXPECT_EQ(parts.dyedID, "") << "a missing member reads as empty";
        } else {
            EXPECT_EQ(parts.dyerID, "") << "file " << i;
            EXPECT_EQ(parts.dyedID, "") << "file " << i;
        }
    }
}

TEST_F(HintTest, HintModeVeilsThePictureAndLeadsMoveByMove)
{
    writeStages({picture(5)});
    plain("tips_01_01_05", solution());
    TipsMgr::getInstance()->setTipsState(true);
    runScene(StageMgr::createScene(StageMgr::getInstance()->getCFG(5)));
    Stage1* stage = runningStage();
    tick();
    engine::LayerColor* layer = veil(stage);
    ASSERT_NE(layer, nullptr) << "the first hint is shown on entering";
    engine::Node* panel = stage->getBlockObj("a")->getObj().node->getParent();
    // Veil and blocks share one parent, so their z orders decide what is covered: at 10 the veil
    // lies over blocks at 0 and under the hinted region at 12.
    EXPECT_EQ(layer->getParent(), panel);
    EXPECT_EQ(layer->getLocalZOrder(), 10);
    EXPECT_EQ(layer->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_TRUE(stage->isCanTouch());
    EXPECT_FALSE(stage->isAddGuide());
    advance(0.3);
    EXPECT_EQ(layer->getOpacity(), 150);
    EXPECT_TRUE(bobbing(stage, "a"));
    EXPECT_TRUE(bobbing(stage, "a2")) << "the whole region bobs";
    EXPECT_EQ(stage->getBlockObj("a2")->getObj().node->getLocalZOrder(), 12);
    EXPECT_FALSE(bobbing(stage, "b"));
    // 0.3 + 0.2 s make up the 0.5 s rise, from the block's home at 300 to 315.
    advance(0.2);
    EXPECT_NEAR(stage->getBlockObj("a")->getObj().node->getPositionY(), 315, 1) << "up 15 in 0.5 s";

    // Outside the hinted region a tap does nothing.
    tapBlock(stage, "c");
    EXPECT_EQ(stage->getSelectedObj(), nullptr);
    // Any block of the hinted region counts.
    tapBlock(stage, "a2");
    // The move names "a", yet the block that was tapped becomes the selected one.
    EXPECT_EQ(stage->getSelectedObj(), stage->getBlockObj("a2"));
    EXPECT_FALSE(bobbing(stage, "a"));
    // The bob had carried a to about 315. Being under 303 so soon means it was set back to 300
    // before the lift started, so the lift does not begin from a height left by the bob.
    EXPECT_LT(stage->getBlockObj("a")->getObj().node->getPositionY(), 303) << "back home from the bob, then lifting";
    EXPECT_EQ(stage->getBlockObj("a")->getObj().node->getLocalZOrder(), 10) << "11, then raised by the lift";
    advance(0.3);
    EXPECT_FALSE(bobbing(stage, "b"));
    advance(0.05);
    EXPECT_TRUE(bobbing(stage, "b")) << "the region to drop on bobs 0.35 s after the lift";
    EXPECT_EQ(stage->getBlockObj("b")->getObj().node->getLocalZOrder(), 12);

    tapBlock(stage, "b");
    EXPECT_EQ(layer->getOpacity(), 0) << "the dye reveals through a clear veil";
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "b"), "orange");
    EXPECT_EQ(stage->getBlockObj("a")->getObj().node->getLocalZOrder(), 10) << "a put-down keeps the raised order";
    EXPECT_FALSE(bobbing(stage, "b"));
    // The next move 0.85 s after the put-down.
    advance(0.3);
    // 0.5 + 0.3 = 0.8 s falls short of the 0.85 s wait, and the next 0.1 s passes it.
    EXPECT_EQ(TipsMgr::getInstance()->getCurSteps(), 0u);
    advance(0.1);
    EXPECT_EQ(TipsMgr::getInstance()->getCurSteps(), 1u);
    EXPECT_EQ(stage->getBlockObj("a")->getObj().node->getLocalZOrder(), 0) << "the played regions go back to 0";
    // b was the target of the first move and is the dyer of the second, so it bobs again once the
    // step count has gone up.
    EXPECT_TRUE(bobbing(stage, "b")) << "the next dyer";
    EXPECT_TRUE(stage->isCanTouch());
}

TEST_F(HintTest, ARestartKeepsHintModeFromTheFirstMove)
{
    writeStages({picture(5)});
    plain("tips_01_01_05", solution());
    TipsMgr::getInstance()->setTipsState(true);
    Stage1* stage = play(5);
    move(stage, "a", "b");
    advance(1.0);
    ASSERT_EQ(TipsMgr::getInstance()->getCurSteps(), 1u);
    // The restart comes one move in, with b already dyed and the count at 1, so the 0 and the
    // yellow below show a real reset.
    stage->restart();
    advance(1.1);
    Stage1* again = runningStage();
    ASSERT_NE(again, stage);
    EXPECT_TRUE(TipsMgr::getInstance()->isTiping());
    EXPECT_EQ(TipsMgr::getInstance()->getCurSteps(), 0u);
    EXPECT_EQ(colourOf(again, "b"), "yellow");
    EXPECT_TRUE(bobbing(again, "a")) << "the first move again";
}

TEST_F(HintTest, WithNoHintLeftTapsPlayAsUsual)
{
    writeStages({picture(5), picture(6)});
    plain("tips_01_01_05", R"([{"dyerID": "a", "dyedID": "b"}])");
    TipsMgr::getInstance()->setTipsState(true);
    Stage1* stage = play(5);
    move(stage, "a", "b");
    advance(1.0);
    ASSERT_EQ(TipsMgr::getInstance()->getCurSteps(), 1u);
    ASSERT_TRUE(TipsMgr::getInstance()->isTiping());
    EXPECT_EQ(veil(stage)->getOpacity(), 0) << "nothing veiled without a move to show";
    // Using up the list does not end hint mode, but with no move to show, taps are no longer held
    // to a hinted region, and c may go onto a.
    move(stage, "c", "a");
    advance(0.5);
    EXPECT_EQ(colourOf(stage, "a"), "white") << "an ordinary move";

    // No hint file at all.
    Stage1* other = play(6);
    move(other, "c", "b");
    advance(0.5);
    EXPECT_EQ(colourOf(other, "b"), "white");
}

TEST_F(HintTest, AnOpenJigsawCompletesItselfBeforeTheFirstHint)
{
    StageDef jigsaw = picture(5);
    jigsaw.puzzle = true;
    // Index 2 is b in the order picture() lists its blocks. It starts in the slot at y 700, with
    // its home at 300.
    jigsaw.blocks[2].slot("SlotB");
    jigsaw.markers = {{"SlotB", engine::Vec2(300, 700)}};
    writeStages({jigsaw});
    plain("tips_01_01_05", solution());
    TipsMgr::getInstance()->setTipsState(true);
    runScene(StageMgr::createScene(StageMgr::getInstance()->getCFG(5)));
    Stage1* stage = runningStage();
    BlockObj* piece = stage->getBlockObj("b");
    EXPECT_EQ(piece->getObj().node->getPosition(), engine::Vec2(300, 700));
    // Drops the sounds heard so far, so that the count below covers the jigsaw completing and
    // nothing earlier.
    soundsPlayed();
    advance(0.7);
    EXPECT_FALSE(stage->isPuzzleComplete());
    EXPECT_EQ(veil(stage), nullptr);
    advance(0.1);
    // Completion falls between 0.7 and 0.8 s, and the veil waits for it. The flag turns true while
    // the piece is still on its way, so it does not mean that the piece has reached its home.
    EXPECT_TRUE(stage->isPuzzleComplete());
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_GAME_PROP"), 1);
    EXPECT_NE(veil(stage), nullptr) << "then the first hint";
    EXPECT_GT(piece->getObj().node->getPositionY(), 400) << "still sliding home";
    advance(0.5);
    EXPECT_NEAR(piece->getObj().node->getPositionY(), 300, 0.01);
    EXPECT_TRUE(stage->isCanTouch());
}

} // namespace
