/*
 * Checks single blocks on small stages: which pixel takes a touch, how sprite and shadow move
 * together, and when the idle animations start and stop. Each test writes its stage, plays it,
 * then taps or calls the block directly and advances time before reading positions, colours and
 * z-orders. The expected numbers follow from the 40-point pictures, the layout positions and the
 * colour table of the shared fixture. Where a test taps twice, it lets time pass in between so
 * that the lift can finish.
 */
#include "engine/platform/NotificationCenter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/data/GameConstants.h"
#include "game/guide/StageGuide.h"
#include "game/stage/GameColorMgr.h"
#include "tests/game/stage/StageWorld.h"

#include <cmath>

namespace {

using stagetest::BlockDef;
using stagetest::StageDef;

// Stage 1 as the map enters it: without its tutorial, which would hold the touches.
class BlockTest : public stagetest::StageWorld {
protected:
    void SetUp() override
    {
        // The resource files come first; the guide has to be off before play builds the stage.
        StageWorld::SetUp();
        StageGuide::setIsCanShowGuide(false);
    }
};

TEST_F(BlockTest, HitTestReadsThePictureAndPassesTransparentPixelsOn)
{
    // "over" is a triangle lying over the lower half of "under"'s square.
    writeStages({StageDef(
        1, 5, 1, {BlockDef("over", "red", {}, 200, 300).pic("tri.png"), BlockDef("under", "blue", {}, 200, 290)})});
    Stage1* stage = play(1);
    ASSERT_NE(stage, nullptr);
    // Upper-left of the triangle's box is transparent: the square below it takes the tap.
    tapBlock(stage, "over", engine::Vec2(-15, 5));
    // The tap lands at (185, 305). That is inside the square's box, 180 to 220 by 270 to 310, so
    // the touch has somewhere to go once the triangle lets it pass.
    EXPECT_EQ(stage->getSelectedObj(), stage->getBlockObj("under"));
    advance(0.4);
    tapBlock(stage, "under");
    advance(0.4);
    ASSERT_EQ(stage->getSelectedObj(), nullptr) << "the second tap put the square down";
    // Lower-right of the triangle is opaque.
    tapBlock(stage, "over", engine::Vec2(15, -15));
    // The point (215, 285) lies in both boxes, so this also shows that the upper block wins where
    // it is opaque.
    EXPECT_EQ(stage->getSelectedObj(), stage->getBlockObj("over"));
}

TEST_F(BlockTest, PointsOnTheBoxEdgeOrOutsideATurnedPictureMiss)
{
    writeStages({StageDef(1, 5, 1, {BlockDef("a", "red", {}, 200, 300), BlockDef("b", "blue", {}, 400, 300)})});
    Stage1* stage = play(1);
    BlockObj* a = stage->getBlockObj("a");
    struct Case {
        engine::Vec2 offset;
        const char* where;
    };
    // Offsets from the centre of the 40-point picture: the box test includes x = 40 and y = 40.
    const Case cases[] = {{engine::Vec2(20, 0), "right edge"},
                          {engine::Vec2(0, 20), "top edge"},
                          {engine::Vec2(20, 20), "top-right corner"}};
    // An offset of 20 is local coordinate 40, which the box still includes, but the pixels run
    // from 0 to 39. At 19.5 the coordinate is 39.5, which falls in pixel 39.
    for (const Case& c : cases) {
        tapBlock(stage, "a", c.offset);
        EXPECT_EQ(stage->getSelectedObj(), nullptr) << c.where;
    }
    tapBlock(stage, "a", engine::Vec2(19.5f, 19.5f));
    EXPECT_EQ(stage->getSelectedObj(), a) << "the last pixel inside still hits";
    advance(0.4);
    // Puts the block down again, so that it is turned at its home position and not while lifted.
    tapBlock(stage, "a");
    advance(0.4);

    // Turned by 45 degrees its box reaches past the picture's corners.
    a->getObj().node->setRotation(45);
    // The turned square reaches about 28.3 points from its centre, so its box starts near (171.7,
    // 271.7). The tap 2 points further in is inside the box but well outside the square's slanted
    // edges.
    const engine::Rect box = a->getObj().node->getBoundingBox();
    test::TouchDriver::tap(engine::Vec2(box.getMinX() + 2, box.getMinY() + 2));
    EXPECT_EQ(stage->getSelectedObj(), nullptr);
    test::TouchDriver::tap(engine::Vec2(200, 300));
    EXPECT_EQ(stage->getSelectedObj(), a);
}

TEST_F(BlockTest, PreparedBlockHasShadowTintAndHitTexture)
{
    // The slot name matches the marker below, and that is what moves the piece from (300, 300) to
    // (500, 100).
    StageDef def(1, 5, 1, {BlockDef("a", "red", {}, 200, 300), BlockDef("p", "blue", {}, 300, 300).slot("Slot")});
    def.puzzle = true;
    def.markers = {{"Slot", engine::Vec2(500, 100)}};
    writeStages({def});
    Stage1* stage = play(1);
    BlockObj* a = stage->getBlockObj("a");
    engine::Sprite* shadow = a->getShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), a->getObj().node->getParent());
    // The shadow rests 20 points right of and 20 below the block at (200, 300), invisible until
    // the block is lifted.
    EXPECT_EQ(shadow->getPosition(), engine::Vec2(220, 280));
    EXPECT_EQ(shadow->getOpacity(), 0);
    EXPECT_EQ(shadow->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(shadow->getLocalZOrder(), -1);
    ASSERT_NE(a->getRenderTex(), nullptr);
    EXPECT_EQ(a->getRenderTex()->getPixelWidth(), 40);
    EXPECT_EQ(a->getObj().pos, engine::Vec2(200, 300));

    BlockObj* piece = stage->getBlockObj("p");
    EXPECT_TRUE(piece->isPuzzle());
    EXPECT_EQ(piece->getObj().node->getColor(), engine::Color3B(255, 255, 248)) << "a piece starts almost white";
    EXPECT_EQ(piece->getObj().node->getPosition(), engine::Vec2(500, 100)) << "on its slot";
    EXPECT_EQ(piece->getObj().node->getActionByTag(BlockObj::PRIMARY_ACTION_TAG), nullptr)
        << "no idle animation until home, though blue is primary";
}

TEST_F(BlockTest, LiftAndLowerMoveSpriteAndShadow)
{
    // Only a lists a neighbour, and that is enough for b to rise when a is tapped. The checks read
    // b, which was not touched itself.
    writeStages({StageDef(1, 5, 1, {BlockDef("a", "white", {"b"}, 200, 300), BlockDef("b", "white", {}, 240, 300)})});
    Stage1* stage = play(1);
    BlockObj* b = stage->getBlockObj("b");
    // Drops the sounds made while the stage started, so that only those of the tap are counted.
    soundsPlayed();
    tapBlock(stage, "a");
    EXPECT_EQ(count(soundsPlayed(), "SND_UP_WHITE"), 2) << "each lifted block plays its colour's lift sound";
    // The shadow stays one z-order below its sprite: 9 under 10 here, -1 under 0 at rest.
    EXPECT_EQ(b->getObj().node->getLocalZOrder(), 10);
    EXPECT_EQ(b->getShadow()->getLocalZOrder(), 9);
    advance(0.4);
    EXPECT_FLOAT_EQ(b->getObj().node->getPositionY(), 320) << "the sprite travels 20 points";
    EXPECT_FLOAT_EQ(b->getShadow()->getPositionY(), 290) << "its shadow 10";
    EXPECT_EQ(b->getShadow()->getOpacity(), 80);
    tapBlock(stage, "b");
    advance(0.4);
    EXPECT_FLOAT_EQ(b->getObj().node->getPositionY(), 300);
    EXPECT_FLOAT_EQ(b->getShadow()->getPositionY(), 280);
    EXPECT_EQ(b->getShadow()->getOpacity(), 0);
    EXPECT_EQ(b->getObj().node->getLocalZOrder(), 0);
    EXPECT_EQ(b->getShadow()->getLocalZOrder(), -1);
}

TEST_F(BlockTest, PrimaryPulseAndExchangeWiggle)
{
    writeStages(
        {StageDef(1, 5, 1, {BlockDef("p", "red", {}, 200, 300), BlockDef("x", "white", {}, 300, 300).marked()})});
    Stage1* stage = play(1, 0);
    BlockObj* p = stage->getBlockObj("p");
    BlockObj* x = stage->getBlockObj("x");
    // Restart both at once for a known phase.
    p->doObjActions(false);
    x->doObjActions(false);
    tick();
    engine::Sprite* pulse = p->getObj().node;
    // One frame either way of the turning points.
    advance(1.0);
    // The red channel falls 130 levels in one second and climbs back in the next, so being a frame
    // early or late shifts the reading slightly. The tolerance covers that.
    EXPECT_NEAR(pulse->getColor().r, 120, 3) << "at 1 s the pulse colour";
    advance(1.0);
    EXPECT_NEAR(pulse->getColor().r, 250, 3) << "back to the display colour after 2 s";
    advance(1.0);
    EXPECT_NEAR(pulse->getColor().r, 120, 3) << "and again";
    EXPECT_NE(x->getObj().node->getActionByTag(BlockObj::EXCHG_ACTION_TAG), nullptr);
    EXPECT_EQ(x->getObj().node->getActionByTag(BlockObj::PRIMARY_ACTION_TAG), nullptr) << "white is no primary";

    // A dye into a plain colour ends the pulse when the actions restart.
    p->doDye("white", true);
    p->doObjActions(false);
    EXPECT_EQ(pulse->getActionByTag(BlockObj::PRIMARY_ACTION_TAG), nullptr);
    // The sprite shows the full colour of the white row, not a shade left over from the
    // interrupted pulse.
    EXPECT_EQ(pulse->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(BlockTest, ExchangeWiggleShape)
{
    writeStages({StageDef(1, 5, 1, {BlockDef("x", "white", {}, 300, 300).marked()})});
    // Past the random first start (below 3 s) of the stage's own wiggle.
    Stage1* stage = play(1, 3.1);
    BlockObj* x = stage->getBlockObj("x");
    engine::Sprite* sprite = x->getObj().node;
    x->doExchgAction();
    tick();
    EXPECT_EQ(sprite->getLocalZOrder(), 3) << "raised while it moves";
    EXPECT_EQ(x->getShadow()->getLocalZOrder(), 2);
    // The extremes are collected frame by frame, since the wiggle passes 295 and 305 and ends
    // where it began. The end position alone would not show that it moved.
    float low = 300;
    float high = 300;
    for (int i = 0; i < 27; ++i) {
        tick();
        low = std::min(low, sprite->getPositionX());
        high = std::max(high, sprite->getPositionX());
    }
    EXPECT_NEAR(low, 295, 0.05) << "5 left";
    EXPECT_NEAR(high, 305, 0.05) << "10 right";
    EXPECT_NEAR(sprite->getPositionX(), 300, 0.01) << "5 left again after 0.4 s";
    // The block does not go back to 0 after a wiggle: it rests at 2, with its shadow at 1.
    EXPECT_EQ(sprite->getLocalZOrder(), 2);
    EXPECT_EQ(x->getShadow()->getLocalZOrder(), 1);
    bool rested = true;
    for (int i = 0; i < 170; ++i) {
        tick();
        // One displaced frame is enough to keep this false for the rest of the loop.
        rested = rested && std::fabs(sprite->getPositionX() - 300) < 0.01f;
    }
    EXPECT_TRUE(rested) << "resting 3 s";
    advance(0.2);
    EXPECT_LT(sprite->getPositionX(), 300) << "the next wiggle began";

    // Called in the middle of a wiggle, so the return to x = 300 is the work of the stop and not
    // of a finished movement.
    x->stopActions(true);
    EXPECT_EQ(sprite->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 300) << "back on its home x";
}

TEST_F(BlockTest, TutorialBounceAndItsStop)
{
    writeStages({StageDef(1, 5, 1, {BlockDef("a", "white", {}, 200, 300)})});
    Stage1* stage = play(1, 3.1);
    BlockObj* a = stage->getBlockObj("a");
    engine::Sprite* sprite = a->getObj().node;
    a->doGuideAction();
    EXPECT_EQ(sprite->getLocalZOrder(), 10);
    EXPECT_EQ(a->getShadow()->getLocalZOrder(), 9);
    advance(0.3);
    EXPECT_NEAR(sprite->getPositionY(), 310, 0.5);
    EXPECT_NEAR(a->getShadow()->getPositionY(), 290, 0.5) << "the shadow bounces with it";
    advance(0.3);
    EXPECT_NEAR(sprite->getPositionY(), 300, 0.5);
    // A quarter of the 0.6 s bounce leaves the sprite on its way up, so the stop has a real
    // displacement to undo.
    advance(0.15);
    // Set by hand to the opacity of a lifted block's shadow, so that the next check proves the
    // stop clears it.
    a->getShadow()->setOpacity(80);
    a->stopGuideAction(false);
    EXPECT_EQ(a->getShadow()->getOpacity(), 0);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(200, 300));
    EXPECT_EQ(a->getShadow()->getPosition(), engine::Vec2(220, 280));
    // Positions return at once but the z-order waits: it is still 10 after 0.25 s and back to 0 by
    // 0.35 s.
    advance(0.25);
    EXPECT_EQ(sprite->getLocalZOrder(), 10);
    advance(0.1);
    EXPECT_EQ(sprite->getLocalZOrder(), 0) << "0.3 s after the stop";
    EXPECT_EQ(a->getShadow()->getLocalZOrder(), -1);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(200, 300)) << "the bounce is over";
}

TEST_F(BlockTest, HitTexturesAreRedrawnOnTheBackgroundNotification)
{
    writeStages({StageDef(1, 5, 1, {BlockDef("a", "red", {}, 200, 300)})});
    Stage1* stage = play(1);
    engine::RenderTexture* before = stage->getBlockObj("a")->getRenderTex();
    // Keeps the old texture alive during the comparison. If it were freed, the new one could be
    // given the same address and the pointers would look equal.
    before->retain();
    engine::NotificationCenter::getInstance().post(NOTIFICATION_DIDENTER_BACKGROUND);
    EXPECT_NE(stage->getBlockObj("a")->getRenderTex(), before);
    before->release();
    // A new texture that had not been drawn would be transparent and let the tap through, so this
    // proves its content too.
    tapBlock(stage, "a");
    EXPECT_EQ(stage->getSelectedObj(), stage->getBlockObj("a"));
}

} // namespace
