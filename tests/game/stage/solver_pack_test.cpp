#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/texture/SpriteFrameCache.h"
#include "game/data/StageMgr.h"
#include "game/stage/BlockObj.h"
#include "game/stage/Stage1.h"
#include "game/stage/TipsMgr.h"
#include "tests/support/PackTest.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Every pack stage played from its hint file.
class PackHintsTest : public test::PackTest {
protected:
    // A world point where the block's own picture is opaque.
    static std::optional<engine::Vec2> opaquePoint(BlockObj* block)
    {
        engine::Sprite* sprite = block->getObj().node;
        const engine::Size size = sprite->getContentSize();
        for (int step = 2; step <= 16; step *= 2) {
            for (int i = 1; i < step; ++i) {
                for (int j = 1; j < step; ++j) {
                    const engine::Vec2 world = sprite->convertToWorldSpace(
                        engine::Vec2(size.width * static_cast<float>(i) / static_cast<float>(step),
                                     size.height * static_cast<float>(j) / static_cast<float>(step)));
                    engine::Touch* touch = new engine::Touch(0, world);
                    const bool hit = block->containsTouch(touch);
                    touch->release();
                    if (hit)
                        return world;
                }
            }
        }
        return std::nullopt;
    }

    // Taps the block of the current hint: the region to lift, or the one to drop on.
    void tapHinted(Stage1* stage, bool lifted)
    {
        const DyeParts parts = TipsMgr::getInstance()->getTipsParts();
        BlockObj* block = stage->getBlockObj(lifted ? parts.dyedID : parts.dyerID);
        ASSERT_NE(block, nullptr) << (lifted ? parts.dyedID : parts.dyerID);
        const std::optional<engine::Vec2> at = opaquePoint(block);
        ASSERT_TRUE(at.has_value()) << block->getObj().ID;
        test::TouchDriver::tap(*at);
        tick();
    }
};

} // namespace

// Every stage of the pack has a hint file written by the solver; played in hint mode through
// the engine's input, it wins the stage within its steps.
TEST_F(PackHintsTest, EveryHintWinsItsStage)
{
    for (const StageCfg& cfg : StageMgr::getInstance()->getStages()) {
        SCOPED_TRACE("stage " + std::to_string(cfg.Sid));
        for (const std::string& list : {std::string("purchase.plist"), std::string("game.plist"),
                                        std::string("animation.plist"), cfg.ResGroup + ".plist"})
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(list);
        TipsMgr::getInstance()->setTipsState(true);
        engine::Scene* scene = StageMgr::createScene(cfg);
        ASSERT_NE(scene, nullptr);
        if (engine::Director::getInstance().getRunningScene())
            engine::Director::getInstance().replaceScene(scene);
        else
            engine::Director::getInstance().runWithScene(scene);
        // A jigsaw is completed 0.75 s after the entry and its pieces slide home over 0.5 s.
        advance(1.5);
        Stage1* stage = runningStage();
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->getCfg().Sid, cfg.Sid);
        const Json::Value& hint = TipsMgr::getInstance()->getTipsValue();
        ASSERT_TRUE(hint.isArray() && hint.size() > 0) << "no hint file";

        for (Json::ArrayIndex move = 0; move < hint.size() && !stage->isOver(); ++move) {
            ASSERT_EQ(TipsMgr::getInstance()->getCurSteps(), move);
            ASSERT_NO_FATAL_FAILURE(tapHinted(stage, false));
            advance(0.4);
            ASSERT_NE(stage->getSelectedObj(), nullptr) << "move " << move << " lifted nothing";
            ASSERT_NO_FATAL_FAILURE(tapHinted(stage, true));
            advance(0.9);
        }
        EXPECT_TRUE(stage->isWin());
        EXPECT_GE(stage->getSteps(), 0);
        EXPECT_LE(static_cast<int>(hint.size()), cfg.SpecifiedStep);
    }
}
