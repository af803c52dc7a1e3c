/*
 * Draws five small scenes through the engine's renderer and compares the finished frame of each
 * with a golden picture of a given name. The fixture's constructor installs the renderer and runs
 * a scene that holds just a dark background. A test adds its nodes to that scene, then calls
 * frameMatches, which runs one tick and passes on the frame buffer. Textures are computed pixel by
 * pixel, with edges, ramps and corner colours chosen so that a wrong turn, cut or fade changes the
 * frame.
 */
#include "RenderFixtures.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace rendertest;

namespace {

class GoldenTest : public test::AppHarnessTest {
protected:
    GoldenTest()
    {
        Renderer::getInstance().install();
        scene = Scene::create();
        // The order of -10 keeps this layer beneath nodes added at the default order. Being
        // opaque, it gives faded and soft-edged pixels a fixed colour to blend with.
        scene->addChild(LayerColor::create({40, 44, 52, 255}), -10);
        runScene(scene);
    }

    ::testing::AssertionResult frameMatches(const std::string& name)
    {
        // Nodes reach the frame buffer when a frame is drawn, so the tick must come before the
        // buffer is read, and the scene must be complete before this call.
        tick();
        return test::matchesGolden(Renderer::getInstance().getFrameBuffer(), name);
    }

    Scene* scene = nullptr;
};

// Corners in four colours, so turns and flips show.
Texture* cornersTexture(int side)
{
    return makeTexture(side, side, [side](int x, int y) {
        // For a side of 120 the quarters meet at 60: pixel (60, 59) is white and (59, 60) is blue.
        const bool right = x >= side / 2, top = y < side / 2;
        if (top) {
            return right ? Color4B{255, 255, 255, 255} : Color4B{255, 60, 60, 255};
        }
        return right ? Color4B{60, 200, 90, 255} : Color4B{70, 110, 255, 255};
    });
}

// A soft-edged white disc.
Texture* discTexture(int side)
{
    return makeTexture(side, side, [side](int x, int y) {
        const float r = side / 2.0f;
        const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
        // Alpha falls to zero over the last 8 pixels of the radius. With side 180 the radius is
        // 90, so a pixel 86 from the centre gets (90 - 86) / 8 = 0.5.
        const float a = std::clamp((r - d) / 8, 0.0f, 1.0f);
        return Color4B{255, 255, 255, static_cast<uint8_t>(a * 255)};
    });
}

} // namespace

TEST_F(GoldenTest, TintedAndRotatedSpritesUnderAFadedParent)
{
    Node* parent = Node::create();
    parent->setOpacity(170);
    scene->addChild(parent);
    Texture* texture = cornersTexture(120);
    struct Placed {
        Vec2 position;
        float rotation, scale;
        Color3B tint;
    };
    const Placed sprites[] = {
        {{160, 800}, 0, 1, Color3B::WHITE},
        {{440, 800}, 30, 1, {255, 160, 40}},
        {{160, 450}, -45, 1.5f, {120, 200, 255}},
        {{440, 450}, 90, 0.75f, Color3B::WHITE},
    };
    for (const Placed& p : sprites) {
        Sprite* shadow = Sprite::createWithTexture(texture);
        shadow->setColor(Color3B::BLACK);
        // The offset is added to the position and does not turn with the sprite, so the shadows
        // all fall to the same side.
        shadow->setPosition(p.position + Vec2(20, -20));
        shadow->setRotation(p.rotation);
        shadow->setScale(p.scale);
        shadow->setOpacity(120);
        // Order -1 puts the shadows under the whole set of sprites; at equal order a later shadow
        // could cover an earlier sprite.
        parent->addChild(shadow, -1);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(p.position);
        sprite->setRotation(p.rotation);
        sprite->setScale(p.scale);
        sprite->setColor(p.tint);
        parent->addChild(sprite);
    }
    EXPECT_TRUE(frameMatches("sprites_tinted_rotated_faded"));
}

TEST_F(GoldenTest, ClippingPanelTurnedByFortyFiveDegrees)
{
    ClipPanel* outer = ClipPanel::create(Size(400, 400));
    outer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    outer->setPosition(320, 568);
    outer->setClippingEnabled(true);
    scene->addChild(outer);
    outer->addChild(LayerColor::create({90, 90, 100, 255}, 400, 400));
    ClipPanel* inner = ClipPanel::create(Size(240, 240));
    inner->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    inner->setPosition(200, 200);
    inner->setRotation(45);
    inner->setClippingEnabled(true);
    outer->addChild(inner);
    // The turned panel reaches 120 x 1.414 = 170 from its centre and the upright picture 150, so
    // the outer panel's grey shows in the four tips.
    Sprite* picture = Sprite::createWithTexture(cornersTexture(300));
    picture->setPosition(120, 120);
    picture->setRotation(-45); // upright on screen, cut by the turned panel
    inner->addChild(picture);
    EXPECT_TRUE(frameMatches("clipping_panel_45"));
}

TEST_F(GoldenTest, InvertedStencilCutsAHoleInADarkLayer)
{
    Sprite* backdrop = Sprite::createWithTexture(cornersTexture(400));
    backdrop->setPosition(320, 568);
    scene->addChild(backdrop);
    Sprite* stencil = Sprite::createWithTexture(discTexture(180));
    stencil->setPosition(250, 640);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    // Disc pixels of alpha 0.1 and more count as the shape, so nearly the whole soft rim belongs
    // to the hole: its radius is about 89 of the disc's 90.
    clip->setAlphaThreshold(0.1f);
    clip->addChild(LayerColor::create({0, 0, 0, 180}));
    scene->addChild(clip);
    EXPECT_TRUE(frameMatches("stencil_inverted_hole"));
}

TEST_F(GoldenTest, WrappedLabel)
{
    Label* label = Label::createWithTTF("The quick brown fox jumps over the lazy dog, twice over.", "missing.ttf", 32,
                                        Size::ZERO, TextHAlignment::CENTER, TextVAlignment::TOP);
    label->setMaxLineWidth(300);
    label->setLineHeight(44);
    label->setTextColor({229, 229, 190, 255});
    label->setPosition(320, 568);
    scene->addChild(label);
    // The text has no line break of its own, so lines past the first come from the width limit of
    // 300.
    EXPECT_GE(label->getStringNumLines(), 3);
    EXPECT_TRUE(frameMatches("label_wrapped"));
}

TEST_F(GoldenTest, ProgressBarAtFortyPercent)
{
    Texture* bar = makeTexture(400, 40, [](int x, int) {
        // Red climbs from 80 to 254 along the bar. A bar cut at 40 percent ends near 149, while
        // one squeezed to that width would end at 254.
        return Color4B{static_cast<uint8_t>(80 + x * 175 / 400), 200, 90, 255};
    });
    Sprite* track = Sprite::createWithTexture(bar);
    track->setColor({70, 70, 70});
    track->setPosition(320, 568);
    scene->addChild(track);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(bar));
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(40);
    timer->setPosition(320, 568);
    scene->addChild(timer);
    EXPECT_TRUE(frameMatches("progress_bar_40"));
}
