/*
 * Draws each stage's layout through the engine, reads the frame buffer back and compares one pixel
 * of each block with the colour its table row names. The StageObj rows tie both halves together:
 * NameInCsb finds the sprite, and ColorID gives the tint set before drawing as well as the colour
 * expected after it. interiorPixel picks the sample point in frame pixels, and the test carries it
 * through world space to a buffer row and column.
 */
#include "tests/content/PackFixture.h"

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/Texture.h"
#include "game/stage/GameColorMgr.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A pixel deep inside the frame's shape: opaque, and white (the blocks are white pictures
// that the stage tints), with an opaque neighbourhood. In frame pixels, y down.
bool interiorPixel(const engine::SpriteFrame* frame, int& outX, int& outY)
{
    const engine::Rect& r = frame->getRect();
    const engine::Texture* t = frame->getTexture();
    const int w = int(r.size.width), h = int(r.size.height);
    // The scan stops 4 short of the far edges because the window below reaches 4 pixels each way.
    // A 30 by 30 frame is tried from 10 to 25, so the window reads 6 to 29 and stays off its
    // neighbours on the sheet.
    for (int y = h / 3; y < h - 4; ++y)
        for (int x = w / 3; x < w - 4; ++x) {
            bool solid = true;
            for (int dy = -4; dy <= 4 && solid; ++dy)
                for (int dx = -4; dx <= 4 && solid; ++dx)
                    solid = t->getPixelAt(int(r.origin.x) + x + dx, int(r.origin.y) + y + dy) == engine::Color4B::WHITE;
            if (solid) {
                outX = x;
                outY = y;
                return true;
            }
        }
    return false;
}

} // namespace

// Drawn by the engine and tinted as the stage tints its blocks, each stage's picture shows
// every block in its colour at its place.
TEST_F(PackTest, StagePicturesDrawInTheirColours)
{
    engine::Renderer& renderer = engine::Renderer::getInstance();
    for (const StageCfg& cfg : stages()) {
        const std::string key = stageKey(cfg);
        SCOPED_TRACE("stage " + key);
        engine::Scene* scene = engine::Scene::create();
        engine::Node* root = layout("stage_" + key + ".csb", {cfg.ResGroup + ".plist"});
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        const TableReader t = table("StageObj_" + key + ".csv");
        for (unsigned r = 1; r < t.size(); ++r)
            UIHelper::getChild(root, t.cell(r, "NameInCsb"))
                ->setColor(GameColorMgr::getInstance()->getRGB(t.cell(r, "ColorID")));
        renderer.drawScene(scene);
        const std::vector<uint8_t> frame = renderer.getFrameBuffer().readRGBA();
        const int width = renderer.getFrameBuffer().getWidth(), height = renderer.getFrameBuffer().getHeight();
        for (unsigned r = 1; r < t.size(); ++r) {
            auto* sprite = static_cast<engine::Sprite*>(UIHelper::getChild(root, t.cell(r, "NameInCsb")));
            int x = 0, y = 0;
            if (!interiorPixel(sprite->getSpriteFrame(), x, y)) {
                ADD_FAILURE() << t.cell(r, "ID") << " is too thin to tap";
                continue;
            }
            // Half a pixel aims at the pixel's centre, and y is flipped because node space runs
            // upwards: in a sprite 40 high, y 10 becomes 29.5.
            const engine::Vec2 at =
                sprite->convertToWorldSpace(engine::Vec2(x + 0.5f, sprite->getContentSize().height - y - 0.5f));
            const int px = int(at.x), py = height - 1 - int(at.y);
            // This must end the test, since the index below would otherwise leave the buffer.
            ASSERT_TRUE(px >= 0 && px < width && py >= 0 && py < height) << t.cell(r, "ID") << " is off the screen";
            const uint8_t* drawn = &frame[(std::size_t(py) * width + px) * 4];
            const engine::Color3B want = GameColorMgr::getInstance()->getRGB(t.cell(r, "ColorID"));
            // The three channel differences share one allowance: 2 off in each passes, 7 off in
            // one fails.
            EXPECT_LE(std::abs(drawn[0] - want.r) + std::abs(drawn[1] - want.g) + std::abs(drawn[2] - want.b), 6)
                << t.cell(r, "ID") << " drawn as " << int(drawn[0]) << "," << int(drawn[1]) << "," << int(drawn[2]);
        }
    }
}
