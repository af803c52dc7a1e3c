/*
 * Reads pixels back from drawn frames to check how the guide overlay looks: the dimming, the shape
 * and place of its hole, and that a closing touch clears it all. The fixture's white backdrop is
 * the reference, so a clear point reads 255 and a dimmed one 75. Pixel checks go through looks(),
 * which samples the last frame drawn, so a tick or a tap has to come between a change and its
 * check.
 */
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "tests/game/guide/guide_ui_fixture.h"

#include <cstdlib>
#include <sstream>

namespace {

using namespace guidetest;

// White under black at 180 of 255.
constexpr int DIMMED = 75;

class GuideUIFrameTest : public GuideUITest {
protected:
    GuideUIFrameTest() { engine::Renderer::getInstance().install(); }

    // The grey level drawn at a design point (y up) in the last frame.
    static int greyAt(const engine::Vec2& at)
    {
        // Frame buffer rows count from the top, so y is flipped: y = 0 reads row FRAME_HEIGHT - 1.
        const engine::Color4B pixel = engine::Renderer::getInstance().getFrameBuffer().getPixel(
            static_cast<int>(at.x), engine::Canvas::FRAME_HEIGHT - 1 - static_cast<int>(at.y));
        return (pixel.r + pixel.g + pixel.b) / 3;
    }

    static ::testing::AssertionResult looks(const engine::Vec2& at, int grey)
    {
        const int seen = greyAt(at);
        // The margin lets 72 to 78 pass as DIMMED and 252 to 255 as clear.
        if (std::abs(seen - grey) <= 3)
            return ::testing::AssertionSuccess();
        std::ostringstream where;
        where << "(" << at.x << ", " << at.y << ")";
        return ::testing::AssertionFailure() << where.str() << " is " << seen << ", not " << grey;
    }
};

TEST_F(GuideUIFrameTest, DimsEverythingButAHoleShapedLikeTheMask)
{
    show("Tap the glowing block", true, true);
    m_app.tick();
    for (const engine::Vec2 at : {engine::Vec2(5, 5), engine::Vec2(634, 1130), engine::Vec2(320, 600)})
        EXPECT_TRUE(looks(at, DIMMED));
    // Clear inside the disc, away from the light drawn on it.
    for (const engine::Vec2 offset : {engine::Vec2(30, 0), engine::Vec2(-30, 10), engine::Vec2(0, -35)})
        EXPECT_TRUE(looks(HOLE + offset, 255));
    // The hole follows the picture's alpha, not its box.
    EXPECT_TRUE(looks(HOLE + engine::Vec2(-46, 46), DIMMED));
    // 44 each way is inside the picture's box (half side 50) but about 62 from the centre, beyond
    // the disc's radius of 46.
    EXPECT_TRUE(looks(HOLE + engine::Vec2(44, -44), DIMMED));
}

TEST_F(GuideUIFrameTest, TheDrawnHoleMovesWithTheMaskPost)
{
    engine::Button* target = engine::Button::create();
    target->setPosition(engine::Vec2(160, 400));
    m_scene->addChild(target);
    GuideUI* guide = show("Tap here", true, true);
    guide->setMaskPost(target);
    m_app.tick();
    EXPECT_TRUE(looks(HOLE + engine::Vec2(30, 0), DIMMED));
    EXPECT_TRUE(looks(engine::Vec2(190, 400), 255));
    EXPECT_TRUE(looks(engine::Vec2(160, 370), 255));
}

TEST_F(GuideUIFrameTest, AClosingTouchTakesTheDimmingAway)
{
    show("Tap the hole", true, true);
    waitReady();
    EXPECT_TRUE(looks(engine::Vec2(100, 100), DIMMED));
    tap(HOLE);
    // No tick follows the tap here, so these read the frame the tap itself left drawn.
    EXPECT_TRUE(looks(engine::Vec2(100, 100), 255));
    EXPECT_TRUE(looks(engine::Vec2(320, 300), 255));
}

// GUIDE_OVERLAY_PNG=<file> writes the overlay over a few coloured blocks, to look at.
TEST_F(GuideUIFrameTest, Screenshot)
{
    const char* file = std::getenv("GUIDE_OVERLAY_PNG");
    if (!file)
        GTEST_SKIP() << "set GUIDE_OVERLAY_PNG to write the picture";
    const engine::Color4B colours[] = {
        {230, 90, 80, 255}, {80, 170, 230, 255}, {250, 200, 70, 255}, {120, 200, 110, 255}};
    for (int i = 0; i < 12; ++i) {
        engine::LayerColor* block = engine::LayerColor::create(colours[(i * 7 + i / 3) % 4], 150, 150);
        block->setPosition(static_cast<float>(20 + (i % 4) * 152), static_cast<float>(500 + (i / 4) * 152));
        m_scene->addChild(block, -5);
    }
    GuideUI* guide = show("Tap the red block to lift it, then tap a dark one to paint it.", true, true);
    // Block 6 starts at (324, 652) and is 150 wide, so its centre is (399, 727); its colour index,
    // (6 * 7 + 6 / 3) % 4 = 0, picks the red the text speaks of.
    guide->setStencilPostion(engine::Vec2(400, 727));
    guide->setTextPostY(380);
    m_app.advance(1);
    ASSERT_TRUE(engine::Renderer::getInstance().getFrameBuffer().saveToPNG(file, false));
}

} // namespace
