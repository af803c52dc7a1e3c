/*
 * Tests the Painter directly on canvases of at most 40 x 40 pixels, with no scene or renderer. The
 * earlier tests compare chosen pixels with colours worked out by hand. The later ones draw one
 * picture by two routes, drawPixels with its list of runs and drawImage through pixman, and ask
 * for the same result. Clips and stencils change the painter's state and have to be closed again,
 * which the checks for a depth of 1 confirm. Random pixels come from fixed seeds, so a failure
 * repeats.
 */
#include "engine/render/Painter.h"
#include "engine/render/Canvas.h"
#include "engine/texture/AlphaRuns.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <random>
#include <vector>

using namespace engine;

namespace {

// A solid-colour source picture of w x h pixels.
struct Picture {
    Picture(int w, int h, const Color4B& color)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, premultiply(color))
    {
        // Pixman does not copy the pixels but points into the vector, which must keep its storage
        // as long as the image is used. The last argument is the row length in bytes.
        image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixels.data(), w * 4);
    }
    ~Picture() { pixman_image_unref(image); }
    int width, height;
    std::vector<uint32_t> pixels;
    pixman_image_t* image;
};

AffineTransform shift(float x, float y)
{
    return {1, 0, 0, 1, x, y};
}

AffineTransform rotationAbout(float degrees, const Vec2& centre)
{
    const float r = degrees * 3.14159265f / 180;
    const float c = std::cos(r), s = std::sin(r);
    // The last two values shift the result so that the centre maps to itself. For 90 degrees about
    // (20, 20) they are 40 and 0, and (30, 20) goes to (20, 30).
    return {c, s, -s, c, centre.x - c * centre.x + s * centre.y, centre.y - s * centre.x - c * centre.y};
}

// A w x h picture with its runs: an opaque block of many colours with soft edges inside a
// clear margin, and a few stray pixels, some of them colour under zero alpha (which still adds
// its colour).
struct RunsPicture {
    RunsPicture(int w, int h, bool strays) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0)
    {
        std::mt19937 random(7);
        constexpr int MARGIN = 5;
        for (int y = MARGIN; y < h - MARGIN; ++y) {
            for (int x = MARGIN; x < w - MARGIN; ++x) {
                const bool edge = y == MARGIN || y == h - 1 - MARGIN || x == MARGIN || x == w - 1 - MARGIN;
                // Edge pixels get an alpha from 40 to 239, so they are neither clear nor opaque
                // and have to be blended.
                const uint8_t a = edge ? static_cast<uint8_t>(40 + random() % 200) : 255;
                pixels[static_cast<std::size_t>(y) * w + x] =
                    premultiply({static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                 static_cast<uint8_t>(random()), a});
            }
        }
        for (int i = 0; strays && i < 6; ++i) {
            // Strays may land in the margin, where they make short runs of their own, or on the
            // block. Those with zero alpha still carry colour, so they cannot be skipped as empty.
            pixels[random() % pixels.size()] = i % 2 ? 0x00405060u : premultiply({200, 10, 90, 100});
        }
        // The runs describe the pixels as they are now, so they are built after the last stray is
        // written.
        runs = AlphaRuns(pixels.data(), w, h, w * 4);
        image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixels.data(), w * 4);
    }
    ~RunsPicture() { pixman_image_unref(image); }
    // The view lends out pointers to the pixels and the runs, so the picture must outlive it.
    PixelView view() const { return {pixels.data(), width, height, width * 4, false, &runs}; }

    int width, height;
    std::vector<uint32_t> pixels;
    AlphaRuns runs;
    pixman_image_t* image;
};

// Premultiplied pixels of any colour and alpha.
void fillAtRandom(Canvas& canvas, unsigned seed)
{
    // Two canvases filled from the same seed start out identical, so a later difference comes from
    // the drawing.
    std::mt19937 random(seed);
    uint32_t* pixels = canvas.getPixels();
    for (int i = 0; i < canvas.getWidth() * canvas.getHeight(); ++i) {
        pixels[i] = premultiply({static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                 static_cast<uint8_t>(random()), static_cast<uint8_t>(random())});
    }
}

::testing::AssertionResult samePixels(const Canvas& a, const Canvas& b)
{
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            // Raw premultiplied values are compared, so a difference of one level in one channel
            // fails. The loops take their size from a, and b must have the same.
            const uint32_t p = a.getPixels()[y * a.getWidth() + x], q = b.getPixels()[y * b.getWidth() + x];
            if (p != q) {
                return ::testing::AssertionFailure()
                       << std::hex << p << " and " << q << " at " << std::dec << x << "," << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A square of side 20 about (20, 20), turned 45 degrees: a diamond reaching x 5.9..34.1.
void diamondClip(Vec2 (&diamond)[4])
{
    const Vec2 square[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    for (int i = 0; i < 4; ++i) {
        // The corner (10, 10) lies 14.1 from the centre and turns to (20, 5.9), the diamond's tip
        // in the lowest rows.
        diamond[i] = rotationAbout(45, {20, 20}).apply(square[i]);
    }
}

void expectColor(const Canvas& canvas, int x, int y, const Color4B& want, int tolerance = 1)
{
    // Wanted colours are not premultiplied: green at half coverage is {0, 255, 0, 128}, not {0,
    // 128, 0, 128}.
    const Color4B got = canvas.getPixel(x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.a, want.a, tolerance) << "at " << x << "," << y;
}

} // namespace

TEST(Painter, ImageIsTintedAndFadedOverTheBackground)
{
    struct Case {
        Color4B source;
        Color3B tint;
        uint8_t opacity;
        Color4B want; // over opaque white
    };
    // The tint multiplies channel by channel: 200 x 128 / 255 is 100, and 50 x 0 is 0. The opacity
    // then weighs the result against the white: black at 128 leaves 255 - 128 = 127.
    const Case cases[] = {
        {{200, 100, 50, 255}, Color3B::WHITE, 255, {200, 100, 50, 255}},
        {{255, 255, 255, 255}, {255, 0, 0}, 255, {255, 0, 0, 255}},
        {{255, 255, 255, 255}, Color3B::BLACK, 255, {0, 0, 0, 255}}, // a black shadow stays black
        {{255, 255, 255, 255}, Color3B::BLACK, 128, {127, 127, 127, 255}},
        {{200, 100, 50, 255}, {128, 255, 0}, 255, {100, 100, 0, 255}},
        {{0, 0, 255, 128}, Color3B::WHITE, 255, {127, 127, 255, 255}}, // half-transparent source
        {{0, 0, 0, 255}, Color3B::WHITE, 0, {255, 255, 255, 255}},     // fully faded draws nothing
    };
    for (const Case& c : cases) {
        Canvas canvas(8, 8);
        canvas.clear(Color4B::WHITE);
        Picture picture(4, 4, c.source);
        Painter painter(canvas);
        painter.drawImage(picture.image, 4, 4, shift(2, 2), c.tint, c.opacity);
        expectColor(canvas, 3, 3, c.want);
        expectColor(canvas, 0, 0, Color4B::WHITE, 0);
        // The picture covers pixels 2 to 5 both ways, so (6, 6) is the first one past its corner
        // and must stay exactly white.
        expectColor(canvas, 6, 6, Color4B::WHITE, 0);
    }
}

TEST(Painter, ScaledAndRotatedImageCoversItsMappedArea)
{
    Canvas canvas(40, 40);
    Picture picture(10, 10, {0, 255, 0, 255});
    Painter painter(canvas);
    // 10x10 scaled by 2 at (10, 10), then turned 45 degrees about the canvas centre.
    const AffineTransform scaled{2, 0, 0, 2, 10, 10};
    // The right-hand transform applies first: the picture grows to the square from 10 to 30, and
    // that square is then turned.
    painter.drawImage(picture.image, 10, 10, rotationAbout(45, {20, 20}) * scaled, Color3B::WHITE, 255);
    expectColor(canvas, 20, 20, {0, 255, 0, 255});
    // A pixel is inside when its distances from the centre in x and y add up to less than 14.1.
    // Here they are 0.5 + 11.5 = 12; for (11, 11) they are 8.5 + 8.5 = 17.
    expectColor(canvas, 20, 8, {0, 255, 0, 255}); // near the top corner of the diamond
    expectColor(canvas, 11, 11, {0, 0, 0, 0});    // the unrotated square's corner is now empty
}

TEST(Painter, AxisAlignedAndRotatedClipsNest)
{
    Canvas canvas(40, 40);
    Painter painter(canvas);
    const Vec2 wholeCanvas[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const Vec2 rightHalf[4] = {{20, 0}, {40, 0}, {40, 40}, {20, 40}};
    // A square of side 20 about the centre, turned 45 degrees: a diamond reaching x 5.9..34.1.
    Vec2 diamond[4];
    diamondClip(diamond);
    painter.pushClip(rightHalf);
    painter.pushClip(diamond);
    // The polygon covers the whole canvas, so the limits of the red area come from the clips
    // alone.
    painter.fillPolygon(wholeCanvas, 4, {255, 0, 0, 255});
    painter.popClip();
    painter.popClip();
    // A depth above 1 would mean that a layer opened for the turned clip was never composed back.
    EXPECT_EQ(painter.getDepth(), 1u);
    painter.fillPolygon(rightHalf, 4, {0, 0, 255, 64}); // after the pops, nothing clips

    // Blue at alpha 64 leaves 255 - 64 = 191 of the red beneath it.
    expectColor(canvas, 30, 20, {191, 0, 63, 255}, 2); // inside both, then the blue wash
    expectColor(canvas, 10, 20, {0, 0, 0, 0});         // inside the diamond, left of the half
    expectColor(canvas, 32, 10, {0, 0, 255, 64});      // right half, outside the diamond
}

TEST(Painter, StencilShowsContentInsideOrOutsideTheShape)
{
    struct Case {
        bool inverted;
        float threshold;
        Color4B inHole, outside, faint;
    };
    const Color4B red{255, 0, 0, 255}, none{0, 0, 0, 0};
    const Case cases[] = {
        {false, 1.0f, red, none, red},  // no alpha test: the faint rim counts
        {false, 0.5f, red, none, none}, // the faint rim is below the threshold
        {true, 0.5f, none, red, red},
    };
    for (const Case& c : cases) {
        Canvas canvas(20, 20);
        Painter painter(canvas);
        Picture hole(6, 6, {255, 255, 255, 255});
        // An alpha of 40 is 0.16 of full: enough to count as part of the shape without an alpha
        // test, but not at a threshold of 0.5.
        Picture faint(2, 2, {255, 255, 255, 40});
        // Drawing from here to beginStencilContent shapes the mask and does not show on the
        // canvas; drawing from there to endStencil is the content that the mask lets through.
        painter.beginStencil();
        painter.drawImage(hole.image, 6, 6, shift(7, 7), Color3B::WHITE, 255);
        painter.drawImage(faint.image, 2, 2, shift(0, 0), Color3B::WHITE, 255);
        painter.beginStencilContent(c.threshold, c.inverted);
        const Vec2 all[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
        painter.fillPolygon(all, 4, red);
        painter.endStencil();
        EXPECT_EQ(painter.getDepth(), 1u);
        expectColor(canvas, 10, 10, c.inHole, 0);
        expectColor(canvas, 17, 3, c.outside, 0);
        // Where the faint rim counts, the content is expected at full strength, not at the rim's
        // alpha: the stencil decides yes or no and does not fade.
        expectColor(canvas, 1, 1, c.faint, 0);
    }
}

TEST(Painter, CoverageLaysTheColourWhereItCovers)
{
    Canvas canvas(4, 1);
    // Pixman wants rows aligned to 4 bytes, so the four coverage bytes sit in one 32-bit word and
    // are set through a byte pointer, leftmost pixel first.
    std::vector<uint32_t> bits(1, 0);
    reinterpret_cast<uint8_t*>(bits.data())[0] = 255;
    reinterpret_cast<uint8_t*>(bits.data())[1] = 128;
    pixman_image_t* coverage = pixman_image_create_bits(PIXMAN_a8, 4, 1, bits.data(), 4);
    Painter painter(canvas);
    painter.drawCoverage(coverage, 4, 1, shift(0, 0), {0, 255, 0, 255});
    pixman_image_unref(coverage);
    expectColor(canvas, 0, 0, {0, 255, 0, 255}, 0);
    expectColor(canvas, 1, 0, {0, 255, 0, 128}, 1);
    expectColor(canvas, 2, 0, {0, 0, 0, 0}, 0);
}

TEST(Painter, APictureLaidOverByItsRunsGetsPixmansPixels)
{
    const RunsPicture picture(32, 28, true);
    // The comparison means something if the picture is one that drawing by runs is worthwhile for,
    // so this is required first.
    ASSERT_TRUE(picture.runs.pays());
    const std::vector<PixelBox> limits[] = {{}, {{0, 0, 40, 12}, {20, 12, 33, 40}}};
    // The first offset keeps the picture within the canvas, the second cuts it at the left and
    // top, and the third at the right and bottom, since 21 + 32 and 25 + 28 both pass 40.
    const Vec2 offsets[] = {{4, 5}, {-9, -7}, {21, 25}};
    for (const Color3B& tint : {Color3B::WHITE, Color3B{200, 90, 30}}) {
        for (const std::vector<PixelBox>& limit : limits) {
            for (const Vec2& at : offsets) {
                Canvas byRuns(40, 40), byPixman(40, 40);
                fillAtRandom(byRuns, 3);
                fillAtRandom(byPixman, 3);
                Painter runs(byRuns), pixman(byPixman);
                if (!limit.empty()) {
                    // Both painters get the same limit, so pixels outside it must keep the random
                    // background in both canvases.
                    runs.limitTo(limit);
                    pixman.limitTo(limit);
                }
                runs.drawPixels(picture.view(), shift(at.x, at.y), tint, 255);
                pixman.drawImage(picture.image, picture.width, picture.height, shift(at.x, at.y), tint, 255);
                EXPECT_TRUE(samePixels(byRuns, byPixman))
                    << "at " << at.x << "," << at.y << ", limited " << !limit.empty() << ", tint " << int(tint.g);
            }
        }
    }
}

TEST(Painter, APictureInATurnedClipGetsThePixelsOfTheClipsLayer)
{
    // Laid straight into the target through the clip's coverage, or drawn into a layer composed
    // back through the same coverage: one picture comes out the same either way.
    const RunsPicture picture(32, 28, true);
    Vec2 diamond[4];
    diamondClip(diamond);
    for (const Color3B& tint : {Color3B::WHITE, Color3B{200, 90, 30}}) {
        for (bool limited : {false, true}) {
            Canvas direct(40, 40), layered(40, 40);
            fillAtRandom(direct, 5);
            fillAtRandom(layered, 5);
            Painter straight(direct), throughLayer(layered);
            if (limited) {
                // The limit ends at row 21, about the middle of the diamond, so the clip's
                // coverage is itself cut.
                straight.limitTo({{0, 0, 40, 21}});
                throughLayer.limitTo({{0, 0, 40, 21}});
            }
            straight.pushClip(diamond);
            straight.drawPixels(picture.view(), shift(5, 6), tint, 255);
            straight.popClip();
            throughLayer.pushClip(diamond);
            throughLayer.drawImage(picture.image, picture.width, picture.height, shift(5, 6), tint, 255);
            // A depth of 2 proves that drawImage went through a layer; without it the test could
            // compare one route with itself.
            EXPECT_EQ(throughLayer.getDepth(), 2u);
            // Closing the clip lays the layer back onto the canvas, so the pixels are compared
            // after this.
            throughLayer.popClip();
            EXPECT_EQ(throughLayer.getDepth(), 1u);
            EXPECT_TRUE(samePixels(direct, layered)) << "limited " << limited << ", tint " << int(tint.g);
        }
    }
}

TEST(Painter, DrawingInATurnedClipAfterPicturesKeepsTheClipsInsideIt)
{
    // A picture goes straight through the clip; the fill after it needs a layer, which must keep
    // the turned clip and the clip pushed inside it.
    const RunsPicture picture(40, 40, false);
    const Vec2 rightHalf[4] = {{20, 0}, {40, 0}, {40, 40}, {20, 40}};
    const Vec2 topHalf[4] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
    const Vec2 wholeCanvas[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const Color4B blue{0, 0, 255, 128}, greenWash{0, 255, 0, 64};
    Vec2 diamond[4];
    diamondClip(diamond);
    Canvas canvas(40, 40);
    Painter painter(canvas);
    // A straight clip, a turned one and another straight one inside it: what remains is the upper
    // right quarter of the diamond.
    painter.pushClip(rightHalf);
    painter.pushClip(diamond);
    painter.pushClip(topHalf);
    painter.drawPixels(picture.view(), shift(0, 0), Color3B::WHITE, 255);
    painter.fillPolygon(wholeCanvas, 4, blue);
    painter.popClip();
    painter.popClip();
    painter.popClip();
    EXPECT_EQ(painter.getDepth(), 1u);
    painter.fillPolygon(wholeCanvas, 4, greenWash); // after the pops, nothing clips
    // The same without clips.
    Canvas unclipped(40, 40);
    Painter plain(unclipped);
    // Drawn through pixman and with no clips, these pixels are what the clipped canvas must show
    // wherever all three clips let everything through.
    plain.drawImage(picture.image, picture.width, picture.height, shift(0, 0), Color3B::WHITE, 255);
    plain.fillPolygon(wholeCanvas, 4, blue);
    plain.fillPolygon(wholeCanvas, 4, greenWash);

    // These points lie inside the diamond by more than a pixel, clear of its soft edge, so they
    // must match exactly. The closest, (21, 9), has distances of 1.5 + 10.5 = 12 against the limit
    // of 14.1.
    for (const Vec2& inside : {Vec2{24, 15}, Vec2{27, 17}, Vec2{21, 9}}) {
        const int x = static_cast<int>(inside.x), y = static_cast<int>(inside.y);
        expectColor(canvas, x, y, unclipped.getPixel(x, y), 0);
    }
    // Outside a clip neither the picture nor the blue may show, which leaves the last wash alone
    // on a clear canvas.
    expectColor(canvas, 24, 25, greenWash); // below the inner clip
    expectColor(canvas, 37, 3, greenWash);  // outside the diamond
    expectColor(canvas, 10, 15, greenWash); // left of the outer clip
}
