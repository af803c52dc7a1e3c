// What the renderer keeps between frames (resampled copies of scaled and turned pictures, the
// clear left out under an opaque background) must never show: each frame is compared with the
// same picture drawn afresh.
#include "RenderFixtures.h"

#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace engine;
using namespace rendertest;

namespace {

struct Look {
    float scale;
    float rotation;
    Color3B tint;
    uint8_t opacity;
};

class KeptDrawingTest : public test::AppHarnessTest {
protected:
    KeptDrawingTest()
    {
        Renderer::getInstance().install();
        scene = Scene::create();
        runScene(scene);
        // Soft edges and a ramp of colour, so a resampling that went wrong shows.
        picture = makeTexture(40, 30, [](int x, int y) {
            const uint8_t a = static_cast<uint8_t>(std::min(255, 40 + x * 12));
            return Color4B(static_cast<uint8_t>(x * 6), static_cast<uint8_t>(200 - y * 5), 90, a);
        });
        picture->retain();
    }
    ~KeptDrawingTest() override { picture->release(); }

    Sprite* place(const Look& look, const Vec2& at)
    {
        Sprite* sprite = Sprite::createWithTexture(picture);
        sprite->setScale(look.scale);
        sprite->setRotation(look.rotation);
        sprite->setColor(look.tint);
        sprite->setOpacity(look.opacity);
        sprite->setPosition(at);
        scene->addChild(sprite);
        return sprite;
    }

    // The frame a sprite of this look draws on its first frame, when nothing is kept yet;
    // other is hidden meanwhile.
    std::vector<uint32_t> afresh(const Look& look, const Vec2& at, Node* other = nullptr)
    {
        if (other)
            other->setVisible(false);
        Sprite* sprite = place(look, at);
        tick();
        std::vector<uint32_t> pixels = frame();
        sprite->removeFromParent();
        if (other)
            other->setVisible(true);
        return pixels;
    }

    static std::vector<uint32_t> frame()
    {
        const Canvas& canvas = Renderer::getInstance().getFrameBuffer();
        return {canvas.getPixels(), canvas.getPixels() + canvas.getWidth() * canvas.getHeight()};
    }

    // Largest channel difference between a and b moved by (dx, dy) pixels.
    static int difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int dx = 0, int dy = 0)
    {
        const int w = Canvas::FRAME_WIDTH, h = Canvas::FRAME_HEIGHT;
        int worst = 0;
        for (int y = std::max(0, -dy); y < std::min(h, h - dy); ++y) {
            for (int x = std::max(0, -dx); x < std::min(w, w - dx); ++x) {
                const Color4B p = unpremultiply(a[static_cast<std::size_t>(y) * w + x]);
                const Color4B q = unpremultiply(b[static_cast<std::size_t>(y + dy) * w + x + dx]);
                worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        }
        return worst;
    }

    Scene* scene = nullptr;
    Texture* picture = nullptr;
};

} // namespace

TEST_F(KeptDrawingTest, ScaledAndTurnedSpritesLookAlikeFromTheirKeptCopies)
{
    const Look looks[] = {
        {0.96f, 0, Color3B::WHITE, 255}, // a wide picture's panel
        {1.7f, 0, {200, 120, 60}, 255},  // grown and tinted
        {1, 17, Color3B::WHITE, 180},    // turned and faded
        {0.8f, -6, {90, 200, 255}, 255},
    };
    const Vec2 at(203.4f, 517.7f);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.scale + look.rotation);
        const std::vector<uint32_t> reference = afresh(look, at);
        Sprite* sprite = place(look, at);
        // Drawn directly, then the copy is made, then the copy is drawn. The tint goes on after
        // the resampling there, which may round a level apart.
        for (int i = 0; i < 3; ++i) {
            tick();
            EXPECT_LE(difference(frame(), reference), 1) << "frame " << i;
        }

        // A whole-pixel move keeps the copy: the same picture, moved. (Drawn afresh there, the
        // fixed-point sampling may round an edge pixel 2 or 3 levels apart.)
        sprite->setPosition(at + Vec2(5, -3));
        tick();
        const std::vector<uint32_t> movedCopy = frame();
        EXPECT_LE(difference(reference, movedCopy, 5, 3), 1);
        EXPECT_LE(difference(movedCopy, afresh(look, at + Vec2(5, -3), sprite)), 3);

        // A new tint on the kept copy.
        Look tinted = look;
        tinted.tint = {255, 60, 160};
        sprite->setColor(tinted.tint);
        tick();
        const std::vector<uint32_t> retinted = frame();
        sprite->removeFromParent();
        EXPECT_LE(difference(retinted, afresh(tinted, at + Vec2(5, -3))), 3);

        // Half a pixel further is a new resampling, first direct and then kept.
        sprite = place(tinted, at + Vec2(5.5f, -3));
        tick();
        tick();
        const std::vector<uint32_t> moved = frame();
        sprite->removeFromParent();
        EXPECT_LE(difference(moved, afresh(tinted, at + Vec2(5.5f, -3))), 1);
    }
}

TEST_F(KeptDrawingTest, ATurnThatComesBackIsDrawnAsBefore)
{
    const Look look{1, 0, Color3B::WHITE, 255};
    const Vec2 at(320, 600);
    Sprite* sprite = place(look, at);
    const float angles[] = {0, 3, 6, 3, 0, -3, -6, -3};
    std::vector<std::vector<uint32_t>> first;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < std::size(angles); ++i) {
            sprite->setRotation(angles[i]);
            tick();
            if (round == 0)
                first.push_back(frame());
            else
                EXPECT_LE(difference(frame(), first[i]), 1) << "round " << round << ", angle " << angles[i];
        }
    }
}

TEST_F(KeptDrawingTest, TheClearIsLeftOutOnlyUnderAnOpaquePictureOverTheWholeFrame)
{
    const Color4B sky{90, 160, 220, 255};
    Texture* backdrop = solidTexture(Canvas::FRAME_WIDTH, Canvas::FRAME_HEIGHT, sky);
    RefGuard<Texture> keep(backdrop);
    struct Case {
        const char* what;
        Vec2 shift;
        uint8_t opacity;
        Color4B bottomLeft, middle;
    };
    const Case cases[] = {
        {"covers all", {0, 0}, 255, sky, sky},
        {"a row short", {0, 1}, 255, Color4B(0, 0, 0, 255), sky},
        {"faded", {0, 0}, 128, {45, 80, 110, 255}, {45, 80, 110, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A red frame first, so that anything not cleared shows red.
        LayerColor* red = LayerColor::create({255, 0, 0, 255});
        scene->addChild(red);
        tick();
        red->removeFromParent();

        Sprite* back = Sprite::createWithTexture(backdrop);
        back->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        back->setPosition(c.shift);
        back->setOpacity(c.opacity);
        scene->addChild(back, -1);
        tick();
        EXPECT_TRUE(near(framePixel(0, 0), c.bottomLeft));
        EXPECT_TRUE(near(framePixel(320, 568), c.middle));
        EXPECT_TRUE(near(framePixel(639, 1135), c.middle));
        back->removeFromParent();
    }
}

TEST_F(KeptDrawingTest, ATintThatChangesAtEveryDrawingLaysThePixelsOfATintThatHolds)
{
    // A block in a clear margin, soft at its edge: laid over by its runs. A tint new at a
    // drawing goes on as the pixels are laid; one that holds comes from its tinted copy.
    Texture* block = makeTexture(40, 30, [](int x, int y) {
        if (x < 5 || x >= 35 || y < 5 || y >= 25)
            return Color4B(0, 0, 0, 0);
        const bool edge = x == 5 || x == 34 || y == 5 || y == 24;
        return Color4B(static_cast<uint8_t>(x * 6), static_cast<uint8_t>(200 - y * 5), 90, edge ? 120 : 255);
    });
    RefGuard<Texture> keep(block);
    Sprite* sprite = Sprite::createWithTexture(block);
    sprite->setPosition({200, 500});
    scene->addChild(sprite);
    Renderer& renderer = Renderer::getInstance();
    for (const Color3B& tint : {Color3B{200, 120, 60}, Color3B{90, 200, 255}, Color3B{255, 60, 160}}) {
        sprite->setColor(tint);
        renderer.drawScene(scene);
        const std::vector<uint32_t> laidTinted = frame();
        renderer.drawScene(scene);
        EXPECT_TRUE(frame() == laidTinted) << int(tint.r);
    }
}
