/*
 * Tests that redrawing only what changed gives the same picture as drawing everything. The fixture
 * runs a scene on the installed renderer, and each tick draws a frame. Marker pixels written
 * straight into the frame buffer show which areas were drawn again, while RedrawCheck compares
 * frames after a long list of changes to one scene. The last test bounds the memory held by
 * TransformedCopy over many turning sprites.
 */
#include "RenderFixtures.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TransformedCopy.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/texture/SpriteFrame.h"
#include "tests/support/AppHarness.h"
#include "tests/support/RedrawCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;
using namespace rendertest;

namespace {

const Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255};

class RedrawTest : public test::AppHarnessTest {
protected:
    RedrawTest()
    {
        Renderer::getInstance().install();
        scene = Scene::create();
        runScene(scene);
    }

    // A pixel of the frame buffer painted behind the renderer's back: it stays until the
    // renderer draws over it.
    void poke(int x, int y)
    {
        // Here y counts rows from the top of the buffer, unlike framePixel, whose y goes up from
        // the bottom.
        Renderer::getInstance().getFrameBuffer().getPixels()[y * Canvas::FRAME_WIDTH + x] = 0xff123456;
    }
    // True means the marker is still there, so nothing has drawn over that pixel since poke.
    bool poked(int x, int y) const
    {
        return Renderer::getInstance().getFrameBuffer().getPixels()[y * Canvas::FRAME_WIDTH + x] == 0xff123456;
    }

    Scene* scene = nullptr;
};

} // namespace

TEST_F(RedrawTest, AFrameThatChangesNothingDrawsNothingAndAChangeRedrawsOnlyTheTilesUnderIt)
{
    LayerColor* background = LayerColor::create(Color4B(40, 40, 40, 255));
    scene->addChild(background);
    LayerColor* square = LayerColor::create(RED, 20, 20);
    square->setPosition(100, 100);
    scene->addChild(square);
    tick();
    poke(600, 50);   // far from the square
    // Row 1030 is design y 1135 - 1030 = 105, inside the square's 100 to 120.
    poke(105, 1030); // inside the square's tile (top rows are y = 1135 - design y)
    tick();
    EXPECT_TRUE(poked(600, 50)) << "nothing changed: nothing drawn";
    EXPECT_TRUE(poked(105, 1030));
    // The square moves from x 100..120 to 104..124. The marker at x 105 lies under both, so
    // drawing the square anew must replace it.
    square->setPosition(104, 100);
    tick();
    EXPECT_TRUE(poked(600, 50)) << "outside the changed tiles";
    EXPECT_FALSE(poked(105, 1030)) << "under the square's old and new bounds";
    EXPECT_TRUE(near(framePixel(110, 110), RED));

    // The full redraw draws everything.
    poke(600, 50);
    // Called directly with no change pending, so the marker can only go if the whole scene is
    // drawn.
    Renderer::getInstance().drawScene(scene);
    EXPECT_FALSE(poked(600, 50));
}

TEST_F(RedrawTest, EveryKindOfChangeGivesTheFullRedrawsPixels)
{
    Texture* sheet = makeTexture(8, 4, [](int x, int) { return x < 4 ? RED : BLUE; });
    // The sheet must outlive the ticks, because the "frame" change below cuts a new SpriteFrame
    // from it.
    RefGuard<Texture> keep(sheet);
    scene->addChild(LayerColor::create(Color4B(30, 60, 90, 255)));
    Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, Rect(0, 0, 4, 4)));
    sprite->setScale(10);
    sprite->setPosition(200, 300);
    scene->addChild(sprite, 1);
    LayerColor* square = LayerColor::create(GREEN, 60, 60);
    square->setPosition(220, 320);
    scene->addChild(square, 2);
    Label* label = Label::createWithTTF("Redraw", "missing.ttf", 30);
    label->setPosition(300, 700);
    scene->addChild(label, 3);
    ClipPanel* panel = ClipPanel::create();
    panel->setContentSize(Size(100, 100));
    panel->setPosition(400, 400);
    panel->setClippingEnabled(true);
    scene->addChild(panel, 4);
    LayerColor* clipped = LayerColor::create(RED, 200, 200);
    // The child covers -50 to 150 of a panel that spans 0 to 100, so it sticks out on every side
    // and the clip decides what shows.
    clipped->setPosition(-50, -50);
    panel->addChild(clipped);
    ClippingNode* stencilled = ClippingNode::create(LayerColor::create(Color4B::WHITE, 80, 80));
    stencilled->setPosition(100, 800);
    scene->addChild(stencilled, 5);
    stencilled->addChild(LayerColor::create(BLUE, 200, 200));
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(sheet));
    bar->setScale(20);
    bar->setPosition(500, 1000);
    bar->setPercentage(50);
    scene->addChild(bar, 6);
    // The starting scene is drawn before the check is installed, so the frames counted at the end
    // belong to the changes alone.
    tick();

    test::RedrawCheck check;
    check.install();
    // The changes build on one another, so their order matters. The square is hidden, shown, moved
    // under and resized before "go" removes it, and nothing after that may use its pointer, as no
    // guard holds it. Clipping is turned on again before "clip turn", so that the turned panel
    // really clips.
    const std::pair<std::string, std::function<void()>> changes[] = {
        {"move", [&] { sprite->setPosition(203.5f, 301.25f); }},
        {"scale", [&] { sprite->setScale(7.3f); }},
        {"turn", [&] { sprite->setRotation(33); }},
        {"tint",
         [&] {
             sprite->setColor({0, 255, 128});
         }},
        {"fade", [&] { sprite->setOpacity(100); }},
        {"frame", [&] { sprite->setSpriteFrame(SpriteFrame::create(sheet, Rect(4, 0, 4, 4))); }},
        {"flip", [&] { sprite->setFlippedX(true); }},
        {"hide", [&] { square->setVisible(false); }},
        {"show", [&] { square->setVisible(true); }},
        {"under", [&] { square->setLocalZOrder(0); }},
        {"resize", [&] { square->setContentSize(Size(90, 30)); }},
        {"go", [&] { square->removeFromParent(); }},
        {"appear", [&] { scene->addChild(LayerColor::create(RED, 30, 30), 9); }},
        {"text", [&] { label->setString("Changed"); }},
        {"text colour", [&] { label->setTextColor(Color4B(255, 200, 0, 255)); }},
        {"parent fade", [&] { scene->setOpacity(200); }},
        {"clip off", [&] { panel->setClippingEnabled(false); }},
        {"clip on", [&] { panel->setClippingEnabled(true); }},
        {"clip turn", [&] { panel->setRotation(20); }},
        {"stencil move", [&] { stencilled->getStencil()->setPosition(30, 10); }},
        {"stencil inverted", [&] { stencilled->setInverted(true); }},
        {"bar", [&] { bar->setPercentage(80); }},
        {"bar picture",
         [&] {
             bar->getSprite()->setColor({255, 255, 0});
         }},
    };
    for (const auto& [name, change] : changes) {
        change();
        tick();
        // The second tick draws a frame in which nothing new has changed, which must match the
        // full redraw too.
        tick();
        EXPECT_EQ(check.differingFrames(), 0) << "after " << name << ": " << check.firstDifference();
    }
    // Proves that the comparison ran on every tick: 23 changes with two ticks each make 46 frames.
    // Without this, a check that saw no frames would pass.
    EXPECT_EQ(check.frames(), 2 * static_cast<long>(std::size(changes)));
}

TEST_F(RedrawTest, KeptCopiesStayWithinTheirBudget)
{
    // Many pictures, each turned through poses that come round again: copies are kept while the
    // budget lasts and no further.
    Texture* picture = solidTexture(170, 170, GREEN);
    RefGuard<Texture> keep(picture);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 8; ++i) {
        Sprite* sprite = Sprite::createWithTexture(picture);
        // Two rows of four: x runs 100, 240, 380, 520, and y is 300 for the first row and 600 for
        // the second.
        sprite->setPosition(100.0f + float(i % 4) * 140, 300.0f + float(i / 4) * 300);
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    std::size_t most = 0;
    for (int frame = 0; frame < 600; ++frame) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            // 150 poses 2.4 degrees apart make a full turn, so 600 frames go round four times.
            // Each sprite is one pose ahead of the one before it. The box around a turned picture
            // averages about 1.64 * 170 * 170 pixels, so 150 such boxes at four bytes a pixel come
            // to some 28 million bytes, more than the limit below.
            sprites[i]->setRotation(float((frame + int(i)) % 150) * 2.4f);
        }
        tick();
        // The peak over all frames is kept, as a total read only at the end could hide an earlier
        // excess.
        most = std::max(most, TransformedCopy::keptBytes());
    }
    EXPECT_GT(most, 0u) << "poses that come again are kept";
    // 16 << 20 is 16,777,216 bytes.
    EXPECT_LE(most, std::size_t(16) << 20);
}
