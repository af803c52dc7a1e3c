/*
 * Draws small scenes and reads single pixels of the frame to check what the renderer puts where.
 * The tests cover drawing order, cascaded colour and opacity, flipped, trimmed and scaled sprites,
 * clipping by panel and by stencil, and the fade between scenes. Each builds its nodes under the
 * fixture's running scene, calls tick or advance to draw, and then probes points chosen to lie
 * just inside or outside an expected edge. Areas where nothing is drawn read as black.
 */
#include "RenderFixtures.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/texture/SpriteFrame.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace rendertest;

namespace {

class RendererTest : public test::AppHarnessTest {
protected:
    RendererTest()
    {
        Renderer::getInstance().install();
        scene = Scene::create();
        runScene(scene);
    }

    // Adds an autoreleased square whose lower left corner is at (x, y) in the parent's space. The
    // parent keeps it alive, so the returned pointer is only good while the square stays in the
    // tree.
    LayerColor* square(const Color4B& color, float x, float y, float side, Node* parent, int z = 0)
    {
        LayerColor* layer = LayerColor::create(color, side, side);
        layer->setPosition(x, y);
        parent->addChild(layer, z);
        return layer;
    }

    Scene* scene = nullptr;
};

const Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, BLACK{0, 0, 0, 255};

} // namespace

TEST_F(RendererTest, ChildrenBelowZeroDrawUnderTheirParentAndTheRestOver)
{
    // White: colour cascades, so the children keep their own.
    LayerColor* parent = square(Color4B::WHITE, 100, 100, 100, scene);
    // The new position is relative to the parent at (100, 100), so the child covers 150 to 250 of
    // the scene. It shares 150 to 200 with the parent, where (175, 175) is probed, and stands
    // alone at (225, 225).
    square(GREEN, 150, 150, 100, parent, -1)->setPosition(50, 50); // under the parent
    square(BLUE, 0, 0, 20, parent, 1);                             // over it
    LayerColor* hidden = square(BLUE, 0, 0, 100, scene, 5);
    hidden->setPosition(400, 400);
    hidden->setVisible(false);
    // This child would cover 400 to 410. If it were drawn, (405, 405) would be green, and if its
    // parent were drawn, (450, 450) would be blue.
    square(GREEN, 0, 0, 10, hidden); // skipped with its invisible parent
    tick();
    EXPECT_TRUE(near(framePixel(175, 175), Color4B::WHITE)); // parent over the z<0 child
    EXPECT_TRUE(near(framePixel(225, 225), GREEN));          // the child where the parent is not
    EXPECT_TRUE(near(framePixel(105, 105), BLUE));
    EXPECT_TRUE(near(framePixel(405, 405), BLACK));
    EXPECT_TRUE(near(framePixel(450, 450), BLACK));
}

TEST_F(RendererTest, OpacityAndColourCascadeAndTheOrbitSqueezesAboutTheAnchor)
{
    Node* group = Node::create();
    scene->addChild(group);
    group->setOpacity(128);
    group->setColor({255, 0, 0});
    Sprite* white = Sprite::createWithTexture(solidTexture(100, 100, Color4B::WHITE));
    white->setPosition(200, 200);
    group->addChild(white);
    Sprite* card = Sprite::createWithTexture(solidTexture(100, 100, GREEN));
    card->setPosition(450, 200);
    card->setOrbitAngles(60, 0); // cos 60 = 0.5: 50 wide about its centre
    scene->addChild(card);
    tick();
    // White times the group's red is pure red, and opacity 128 over black leaves 128 of it.
    EXPECT_TRUE(near(framePixel(200, 200), {128, 0, 0, 255}));
    // The squeezed card spans x 425 to 475. Unsqueezed it would span 400 to 500 and cover the two
    // probes at 420 and 480 as well.
    EXPECT_TRUE(near(framePixel(430, 200), GREEN));
    EXPECT_TRUE(near(framePixel(420, 200), BLACK));
    EXPECT_TRUE(near(framePixel(480, 200), BLACK));
}

TEST_F(RendererTest, SpriteFlipsAndPlacesATrimmedFrame)
{
    // Left half red, right half blue.
    Texture* texture = makeTexture(20, 10, [](int x, int) { return x < 10 ? RED : BLUE; });
    Sprite* plain = Sprite::createWithTexture(texture);
    plain->setPosition(100, 100);
    Sprite* flipped = Sprite::createWithTexture(texture);
    flipped->setPosition(200, 100);
    flipped->setFlippedX(true);
    scene->addChild(plain);
    scene->addChild(flipped);
    // The red half as a frame trimmed from a 40x40 picture, its centre 10 right of the middle.
    Sprite* trimmed =
        Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 10, 10), Vec2(10, 0), Size(40, 40)));
    trimmed->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    trimmed->setPosition(300, 300);
    scene->addChild(trimmed);
    tick();
    // Each 20 wide sprite is centred on its position, so probes 5 to either side of the centre
    // fall in different halves, and the flip swaps their colours.
    EXPECT_TRUE(near(framePixel(95, 100), RED));
    EXPECT_TRUE(near(framePixel(105, 100), BLUE));
    EXPECT_TRUE(near(framePixel(195, 100), BLUE));
    EXPECT_TRUE(near(framePixel(205, 100), RED));
    EXPECT_EQ(trimmed->getContentSize(), Size(40, 40));
    // The box is 40 wide with its middle at 20. The offset of 10 puts the piece's centre at 30,
    // and its width of 10 gives 25 to 35.
    EXPECT_TRUE(near(framePixel(300 + 27, 300 + 20), RED)); // piece spans x 25..35 of the box
    // The middle of the box lies 5 left of the piece, in the part that was trimmed away, so
    // nothing is drawn there.
    EXPECT_TRUE(near(framePixel(300 + 20, 300 + 20), BLACK));
}

TEST_F(RendererTest, MissingPicturesGiveNullSprites)
{
    EXPECT_EQ(Sprite::create("no-such-picture.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
    Sprite* sprite = Sprite::createWithTexture(solidTexture(4, 4, RED));
    sprite->setSpriteFrame("no-such-frame.png");
    // An unknown frame name leaves the sprite with the picture and size it had.
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
}

TEST_F(RendererTest, PanelClipsItsSubtreeToItsTurnedContentRect)
{
    ClipPanel* panel = ClipPanel::create();
    panel->setContentSize(Size(100, 100));
    // With the anchor in the middle the panel turns about its own centre, which stays at (320,
    // 568).
    panel->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    panel->setPosition(320, 568);
    panel->setRotation(45);
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    // In the panel's space the square spans -200 to 300, well past the 0 to 100 box, so the edges
    // that show are the clip's and not the square's.
    square(RED, -200, -200, 500, panel);
    tick();
    EXPECT_TRUE(near(framePixel(320, 568), RED));
    // 65 up is beyond the 50 that an unturned panel would reach, so this point shows red only if
    // the clip turns with the panel.
    EXPECT_TRUE(near(framePixel(320, 568 + 65), RED));        // the diamond reaches 70.7 up
    // The turned box holds points whose distances across and up add up to at most 70.7. Here they
    // add up to 90, though an unturned box reaching 50 each way would hold the point.
    EXPECT_TRUE(near(framePixel(320 + 45, 568 + 45), BLACK)); // the unturned corner is cut
    panel->setClippingEnabled(false);
    tick();
    // Without the clip the red square, turned with its panel, still reaches this point, so it was
    // the clip that cut it.
    EXPECT_TRUE(near(framePixel(320 + 45, 568 + 45), RED));
}

TEST_F(RendererTest, ClippingNodeShowsContentThroughItsStencil)
{
    for (bool inverted : {false, true}) {
        ClippingNode* clip = ClippingNode::create(LayerColor::create(Color4B::WHITE, 50, 50));
        // The stencil covers 100 to 150 both ways and the content 0 to 300. So (125, 125) is
        // inside the stencil and (200, 200) is outside it but still on the content, and inverting
        // swaps the two results.
        clip->getStencil()->setPosition(100, 100);
        clip->setInverted(inverted);
        clip->setAlphaThreshold(0.1f);
        // Takes away the first round's node, whose red would otherwise stay on screen under the
        // second's.
        scene->removeAllChildren();
        scene->addChild(clip);
        square(RED, 0, 0, 300, clip);
        tick();
        EXPECT_TRUE(near(framePixel(125, 125), inverted ? BLACK : RED));
        EXPECT_TRUE(near(framePixel(200, 200), inverted ? RED : BLACK));
    }
}

TEST_F(RendererTest, FadeDrawsTheShownSceneUnderItsColour)
{
    square(RED, 0, 0, 640, scene);
    Scene* next = Scene::create();
    LayerColor* blue = LayerColor::create(BLUE);
    next->addChild(blue);
    // The fade lasts one second: the first half covers the old scene with white, and the second
    // uncovers the new one.
    Director::getInstance().replaceScene(TransitionFade::create(1.0f, next, Color3B::WHITE));
    advance(0.25); // a quarter in: half white over the old scene
    // The cover's opacity crosses 255 steps in half a second, so a tolerance of 12 allows the
    // clock to be off by about 0.024 seconds.
    EXPECT_TRUE(near(framePixel(10, 10), {255, 127, 127, 255}, 12));
    advance(0.5); // three quarters: half white over the new scene
    EXPECT_TRUE(near(framePixel(10, 10), {127, 127, 255, 255}, 12));
    // 1.25 seconds have passed in all, which is beyond the fade's end, so the new scene stands
    // alone with no white left.
    advance(0.5);
    EXPECT_TRUE(near(framePixel(10, 10), BLUE));
}

TEST_F(RendererTest, TintOpacityAndFrameChangesShowOnTheNextFrame)
{
    Texture* white = solidTexture(10, 10, Color4B::WHITE);
    Texture* blue = solidTexture(10, 10, BLUE);
    RefGuard<Texture> keepWhite(white), keepBlue(blue); // across the frames' pool drains
    Sprite* sprite = Sprite::createWithTexture(white);
    sprite->setPosition(100, 100);
    sprite->setColor({255, 0, 0});
    scene->addChild(sprite);
    tick();
    EXPECT_TRUE(near(framePixel(100, 100), RED));
    sprite->setColor({0, 255, 0});
    tick();
    EXPECT_TRUE(near(framePixel(100, 100), GREEN));
    sprite->setOpacity(128);
    tick();
    EXPECT_TRUE(near(framePixel(100, 100), {0, 128, 0, 255}));
    // Tint and opacity go back to neutral first, so the blue read below comes from the new texture
    // alone.
    sprite->setColor(Color3B::WHITE);
    sprite->setOpacity(255);
    sprite->setTexture(blue);
    tick();
    EXPECT_TRUE(near(framePixel(100, 100), BLUE));
    sprite->setColor({0, 0, 128}); // a new frame under the same tint as before is tinted anew
    tick();
    sprite->setTexture(white);
    tick();
    EXPECT_TRUE(near(framePixel(100, 100), {0, 0, 128, 255}));
}

TEST_F(RendererTest, ScaledPicturesKeepTheirEdgeColourAndSheetFramesTheirOwn)
{
    // A gentle gradient scaled up to cover the screen, as the loading and notice pictures are:
    // by 2, and by a scale that does not divide the frame.
    Texture* picture = makeTexture(300, 520, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(120 + x / 4), static_cast<uint8_t>(200 - y / 4), 150, 255);
    });
    RefGuard<Texture> keep(picture);
    const Canvas& frame = Renderer::getInstance().getFrameBuffer();
    const int w = frame.getWidth(), h = frame.getHeight();
    // The first scale makes the picture exactly 640 by 1136, so its edges land on the frame's. The
    // second makes it 675 by 1170, which overhangs the frame by 17.5 at each side and 17 at top
    // and bottom.
    for (const Size scale : {Size(640.0f / 300, 1136.0f / 520), Size(2.25f, 2.25f)}) {
        Sprite* cover = Sprite::createWithTexture(picture);
        cover->setScale(scale.width, scale.height);
        cover->setPosition(320, 568);
        scene->addChild(cover);
        tick();
        for (int y = 0; y < h; y += 37) {
            // The gradient moves one level every four texels, or about eight frame pixels, so
            // neighbours are nearly equal. An outermost pixel blended with something beyond the
            // picture would stand out by more than the tolerance.
            EXPECT_TRUE(near(frame.getPixel(0, y), frame.getPixel(1, y))) << "left, row " << y;
            EXPECT_TRUE(near(frame.getPixel(w - 1, y), frame.getPixel(w - 2, y))) << "right, row " << y;
        }
        for (int x = 0; x < w; x += 37) {
            EXPECT_TRUE(near(frame.getPixel(x, 0), frame.getPixel(x, 1))) << "top, column " << x;
            EXPECT_TRUE(near(frame.getPixel(x, h - 1), frame.getPixel(x, h - 2))) << "bottom, column " << x;
        }
        // Each cover fills the frame, so it must go before the next scale, or the red frames
        // further down, are drawn.
        cover->removeFromParent();
    }

    // A sheet of a red frame between two green ones: the red frame, drawn scaled, shows no green.
    Texture* sheet = makeTexture(12, 4, [](int x, int) { return x >= 4 && x < 8 ? RED : GREEN; });
    RefGuard<Texture> keepSheet(sheet);
    struct Case {
        Size scale;
        float rotation;
        Vec2 at;
    };
    // Fractional scales and positions make the frame's edges cut through pixels: 4 texels at scale
    // 10 centred on x 100.3 span 80.3 to 120.3. A negative width mirrors the picture, and the last
    // case turns it. All of these could pull in a neighbouring texel.
    const Case cases[] = {{{10, 10}, 0, {100.3f, 100.6f}},
                          {{7.5f, 3.25f}, 0, {300.5f, 400.25f}},
                          {{-6, 6}, 0, {200, 700}},
                          {{9, 9}, 30, {420.4f, 800.7f}}};
    for (const Case& c : cases) {
        Sprite* red = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, Rect(4, 0, 4, 4)));
        red->setScale(c.scale.width, c.scale.height);
        red->setRotation(c.rotation);
        red->setPosition(c.at);
        scene->addChild(red);
        tick();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Neither red nor the black behind it has any green, so even a faint blend with a
                // neighbouring frame shows. ASSERT ends the test at the first such pixel and does
                // not report thousands of them.
                ASSERT_EQ(frame.getPixel(x, y).g, 0)
                    << "green at " << x << "," << y << " (rotation " << c.rotation << ")";
            }
        }
        // A sprite that was not drawn at all would also show no green, so its centre has to be
        // red.
        EXPECT_TRUE(near(framePixel(c.at.x, c.at.y), RED));
        red->removeFromParent();
    }
}
