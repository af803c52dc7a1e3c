#include "engine/scene/LayerColor.h"
#include "engine/texture/TextureCache.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/map/LoadingUI.h"
#include "game/stage/GameColorMgr.h"
#include "game/stage/GameUI.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"
#include "tests/support/PackTest.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Plays the sample pack's stages from the loading screen on, tapping blocks where their own
// pixels are.
class MainRoadTest : public test::PackTest {
protected:
    static LoadingUI* loadingScreen() { return sceneChild<LoadingUI>(); }

    // Through the loading screen to the stage, touchable.
    Stage1* enter(int sid)
    {
        runScene(LoadingUI::createScene(3, sid, false));
        double waited = 0;
        while (!runningStage() && waited < 30) {
            // Pictures decode on worker threads: each frame finds the ones started before it done.
            engine::TextureCache::getInstance().waitUntilDecoded();
            tick();
            waited += TICK;
        }
        EXPECT_GE(waited, 2.5) << "never before 2.5 s on the loading screen";
        Stage1* stage = runningStage();
        for (int i = 0; stage && !stage->isCanTouch() && i < 300; ++i)
            tick();
        return stage;
    }

    // A world point that hits block and no block before it.
    static engine::Vec2 pointOn(Stage* stage, BlockObj* block)
    {
        return play::pointOn(stage, block).value_or(engine::Vec2::ZERO);
    }

    void move(Stage* stage, BlockObj* lift, BlockObj* drop)
    {
        test::TouchDriver::tap(pointOn(stage, lift));
        ASSERT_EQ(stage->getSelectedObj(), lift);
        advance(0.4);
        test::TouchDriver::tap(pointOn(stage, drop));
        advance(0.5);
    }

    static std::vector<BlockObj*> regionOf(Stage* stage, BlockObj* block)
    {
        std::vector<BlockObj*> region;
        stage->setObjSmameAdjasByColor(region, block);
        return region;
    }

    static bool adjacent(Stage* stage, BlockObj* a, BlockObj* b)
    {
        for (const auto& [x, y] : {std::pair(a, b), std::pair(b, a)}) {
            for (const std::string& id : x->getObj().adjacents) {
                if (stage->getBlockObj(id) == y)
                    return true;
            }
        }
        return false;
    }

    static bool partIsOneColour(Stage* stage, int part)
    {
        std::set<std::string> colours;
        for (BlockObj* block : stage->getObjs()) {
            if (block->getObj().InPart == part)
                colours.insert(block->getObj().ColorID);
        }
        return colours.size() <= 1;
    }

    // Floods root's region until its part is one colour: each move drops a neighbouring region
    // on it, the neighbour whose colour joins the most blocks, keeping clear of the colour avoid
    // while another choice exists.
    void flood(Stage* stage, BlockObj* root, const std::string& avoid = "")
    {
        const int part = root->getObj().InPart;
        for (int guard = 0; guard < 20 && !stage->isOver() && !partIsOneColour(stage, part); ++guard) {
            const std::vector<BlockObj*> region = regionOf(stage, root);
            std::set<BlockObj*> inRegion(region.begin(), region.end());
            BlockObj* best = nullptr;
            long bestScore = 0;
            for (BlockObj* block : stage->getObjs()) {
                if (inRegion.count(block) || block->getObj().InPart != part)
                    continue;
                bool touchesRegion = false;
                for (BlockObj* member : region)
                    touchesRegion = touchesRegion || adjacent(stage, member, block);
                if (!touchesRegion)
                    continue;
                // What the region turns into, and how many blocks of that colour then join it.
                const std::string colour = GameColorMgr::getInstance()->getDyeColor(block->getObj().ColorID, root);
                long score = colour == avoid ? -100 : 0;
                for (BlockObj* other : stage->getObjs()) {
                    if (inRegion.count(other) || other->getObj().ColorID != colour)
                        continue;
                    for (BlockObj* member : region)
                        if (adjacent(stage, member, other)) {
                            ++score;
                            break;
                        }
                }
                if (!best || score > bestScore) {
                    best = block;
                    bestScore = score;
                }
            }
            ASSERT_NE(best, nullptr);
            move(stage, best, root);
        }
    }
};

TEST_F(MainRoadTest, FromTheLoadingScreenThroughStageOneToItsWin)
{
    Stage1* stage = enter(1);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getCfg().Sid, 1);
    EXPECT_FALSE(stage->isAddGuide()) << "stage 1 from the loading screen starts without its tutorial";
    ASSERT_GT(stage->getObjs().size(), 1u);
    stage->retain();
    flood(stage, stage->getObjs().front());
    ASSERT_TRUE(stage->isWin());
    EXPECT_GE(stage->getSteps(), 0);
    EXPECT_TRUE(DynamicData::getInstance()->isStageComplete(1));
    EXPECT_TRUE(DynamicData::getInstance()->isStageUnlock(2));

    advance(1.0);
    engine::LayerColor* success = nullptr;
    for (engine::Node* child : stage->getChildren()) {
        if (child->getLocalZOrder() == 2)
            success = dynamic_cast<engine::LayerColor*>(child);
    }
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->getColor(), GameColorMgr::getInstance()->getRGB(stage->getObjs().front()->getObj().ColorID));
    advance(2.0 + 1.6);
    stage->release();
    LoadingUI* loading = loadingScreen();
    ASSERT_NE(loading, nullptr) << "the loading screen for the map";
    EXPECT_EQ(loading->getKind(), 2);
}

TEST_F(MainRoadTest, ATwoPartPackStageIsLostOnceItsPartsDiffer)
{
    Stage1* stage = enter(25);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->getCfg().Parts, 2);
    BlockObj* first = nullptr;
    for (BlockObj* block : stage->getObjs()) {
        if (!first && block->getObj().InPart == 1)
            first = block;
    }
    ASSERT_NE(first, nullptr);
    // Three more steps, so that the parts rule, not the step count, ends the stage.
    stage->doAddStepPorp();
    flood(stage, first);
    ASSERT_FALSE(stage->isOver());
    // Flooding dyes the root's region, so a root of the first part's colour is the one that
    // is sure to leave it.
    BlockObj* second = nullptr;
    for (BlockObj* block : stage->getObjs()) {
        if (block->getObj().InPart == 2 && (!second || block->getObj().ColorID == first->getObj().ColorID))
            second = block;
    }
    ASSERT_NE(second, nullptr);
    flood(stage, second, first->getObj().ColorID);
    ASSERT_TRUE(stage->isOver());
    EXPECT_FALSE(stage->isWin());
    EXPECT_NE(first->getObj().ColorID, second->getObj().ColorID);
    EXPECT_GT(stage->getSteps(), 0) << "lost before the steps ran out";
    advance(1.1);
    EXPECT_NE(stage->getChildByName("FailUI"), nullptr);
}

TEST_F(MainRoadTest, RunningOutOfStepsOnAPackStage)
{
    Stage1* stage = enter(5);
    ASSERT_NE(stage, nullptr);
    // x and z, of two plain colours, are dropped on y by turns; no neighbour of y has either
    // colour, so y never joins them, x and z keep their colours, and the picture never becomes
    // one colour.
    const std::vector<BlockObj*> blocks = stage->getObjs();
    GameColorMgr* colors = GameColorMgr::getInstance();
    const auto isolatedFrom = [&](BlockObj* y, const std::string& a, const std::string& b) {
        for (BlockObj* n : blocks) {
            if (n != y && adjacent(stage, n, y) && (n->getObj().ColorID == a || n->getObj().ColorID == b))
                return false;
        }
        return true;
    };
    BlockObj* x = nullptr;
    BlockObj* y = nullptr;
    BlockObj* z = nullptr;
    for (BlockObj* a : blocks) {
        for (BlockObj* c : blocks) {
            for (BlockObj* b : blocks) {
                const std::string& ca = a->getObj().ColorID;
                const std::string& cc = c->getObj().ColorID;
                if (x || ca == cc || colors->isPrimary(ca) || colors->isPrimary(cc) || b == a || b == c ||
                    b->getObj().ColorID == ca || a->getObj().IsExchg || b->getObj().IsExchg || c->getObj().IsExchg ||
                    a->getObj().InPart != b->getObj().InPart || c->getObj().InPart != b->getObj().InPart ||
                    !isolatedFrom(b, ca, cc))
                    continue;
                x = a;
                y = b;
                z = c;
            }
        }
    }
    ASSERT_NE(x, nullptr) << "stage 5 has a block apart from two plain colours";
    const int steps = stage->getSteps();
    for (int i = 0; i < steps; ++i) {
        ASSERT_FALSE(stage->isOver()) << "move " << i;
        move(stage, i % 2 == 0 ? x : z, y);
    }
    EXPECT_EQ(stage->getSteps(), 0);
    EXPECT_TRUE(stage->isOver());
    EXPECT_FALSE(stage->isWin());
    advance(1.1);
    EXPECT_NE(stage->getChildByName("FailUI"), nullptr) << "the fail screen 1 s after the loss";
}

// The hints button over a pack stage, whose picture panel sits off the screen's origin: the
// veil of hint mode covers the whole screen.
TEST_F(MainRoadTest, TheHintVeilCoversTheScreenOverAPackStage)
{
    DynamicData::getInstance()->setStageUnlock(3);
    Stage1* stage = enter(5);
    ASSERT_NE(stage, nullptr);
    advance(1.6);
    test::TouchDriver::tapNode(UIHelper::getChild(stage->getGameUI(), "HintsBT"));
    advance(1.1);
    Stage1* hinted = runningStage();
    ASSERT_NE(hinted, nullptr);
    ASSERT_NE(hinted, stage) << "built again in hint mode";
    advance(0.5);
    auto* veil = dynamic_cast<engine::LayerColor*>(UIHelper::getChild(hinted, TIPS_LAYER_COLOR_NAME));
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->getOpacity(), 150);
    const engine::Size size = veil->getContentSize();
    const engine::Vec2 low = veil->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 high = veil->convertToWorldSpace(engine::Vec2(size.width, size.height));
    EXPECT_LE(low.x, 0.5f);
    EXPECT_LE(low.y, 0.5f);
    EXPECT_GE(high.x, 639.5f);
    EXPECT_GE(high.y, 1135.5f);
}

} // namespace
