/*
 * Draws image views, buttons and loading bars into the frame buffer and compares single pixels
 * with the colours expected there. Pictures are generated into the writable path, loaded by the
 * widget under test and drawn by a tick, after which framePixel reads the result. Flat colours
 * make it plain which slice, button state or part of a bar reached a point. The last test compares
 * whole frames instead, to see that turning a button back and forth leaves no lasting change.
 */
#include "ui_fixture.h"

#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

#include <cmath>
#include <fstream>
#include <limits>

using namespace uitest;

namespace {

const Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, BLACK{0, 0, 0, 255};

// Allows 2 levels a channel for rounding in blending and sampling. Alpha is not compared.
bool same(const Color4B& a, const Color4B& b)
{
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

std::string text(const Color4B& c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class PictureTest : public UiTest {
protected:
    std::string solid(const std::string& file, const Color4B& color, int w = 20, int h = 20)
    {
        return writePicture(writablePath(), file, w, h, [color](int, int) { return color; });
    }
    // 30x30: red 10x10 corners, green edges, blue middle.
    std::string slices()
    {
        return writePicture(writablePath(), "slices.png", 30, 30, [](int x, int y) {
            // Both ranges are half-open, 10 to 19, so each slice is exactly 10 pixels wide and
            // high. Inside both is the middle, inside one is an edge, inside neither is a corner.
            const bool midX = x >= 10 && x < 20, midY = y >= 10 && y < 20;
            if (midX && midY) {
                return BLUE;
            }
            return midX || midY ? GREEN : RED;
        });
    }
};

TEST_F(PictureTest, NineSliceKeepsCornersAndStretchesTheRest)
{
    // Over a 200x100 area at (100, 100).
    struct Sample {
        Vec2 at;
        Color4B nineSlice;
        Color4B stretched;
    };
    // Plain stretching makes a 10-pixel corner 200 / 3 = 66.7 points wide and 100 / 3 = 33.3 high,
    // while nine-slice keeps it at 10. So (130, 105), 30 points in, is already edge in one mode
    // and still corner in the other. Likewise (150, 150) is 50 points in: the middle with
    // nine-slice, but the left edge when stretched.
    const Sample samples[] = {
        {{105, 105}, RED, RED},                                                       // bottom-left corner
        {{130, 105}, GREEN, RED},                                                     // past the corner's 10 points
        {{200, 105}, GREEN, GREEN},                                                   // bottom edge
        {{105, 150}, GREEN, GREEN},                                                   // left edge
        {{150, 150}, BLUE, GREEN},  {{200, 150}, BLUE, BLUE}, {{295, 195}, RED, RED}, // top-right corner
        {{270, 195}, GREEN, RED},
    };
    const std::string file = slices();
    for (bool scale9 : {true, false}) {
        ImageView* image = ImageView::create(file);
        ASSERT_EQ(image->getContentSize(), Size(30, 30));
        image->setScale9Enabled(scale9);
        image->setCapInsets(Rect(10, 10, 10, 10));
        image->setContentSize(Size(200, 100));
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(100, 100);
        scene->addChild(image);
        // The new picture reaches the frame buffer when a frame is drawn, so the pixels are read
        // after this.
        tick();
        EXPECT_EQ(image->getContentSize(), Size(200, 100));
        for (const Sample& s : samples) {
            const Color4B want = scale9 ? s.nineSlice : s.stretched;
            const Color4B got = framePixel(s.at);
            EXPECT_TRUE(same(got, want)) << (scale9 ? "nine-slice" : "stretched") << " at " << s.at.x << "," << s.at.y
                                         << ": " << text(got) << " want " << text(want);
        }
        if (scale9) {
            // Where slices meet the picture stays opaque: no background shows through.
            for (const Vec2 join : {Vec2(110, 105), Vec2(112, 105), Vec2(105, 111), Vec2(290, 150)}) {
                // Pure red, green or blue sums to 255, and so does a blend of two of them. Black
                // background showing through a seam would pull the sum down.
                const Color4B got = framePixel(join);
                EXPECT_NEAR(got.r + got.g + got.b, 255, 4) << join.x << "," << join.y << ": " << text(got);
            }
        }
        // Taken off before the next mode, or both pictures would lie on top of each other.
        image->removeFromParent();
    }
}

TEST_F(PictureTest, NineSliceCornersShrinkInAnAreaSmallerThanThem)
{
    ImageView* image = ImageView::create(slices());
    image->setScale9Enabled(true);
    image->setCapInsets(Rect(10, 10, 10, 10));
    // Two 10-point corners can't fit side by side in 10 points, so each has to shrink to half.
    image->setContentSize(Size(10, 10));
    image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    image->setPosition(100, 100);
    scene->addChild(image);
    tick();
    // Four 5x5 corners fill it: red all over, nothing drawn beside it.
    for (const Vec2 p : {Vec2(101, 101), Vec2(108, 101), Vec2(101, 108), Vec2(108, 108)}) {
        EXPECT_TRUE(same(framePixel(p), RED)) << p.x << "," << p.y;
    }
    // The area ends at x = 110, so 2 points further on there is just background.
    EXPECT_TRUE(same(framePixel(Vec2(112, 105)), BLACK));
}

TEST_F(PictureTest, ANineSliceImageKeepsItsSizeWhenItsPictureChanges)
{
    ImageView* image = ImageView::create();
    image->setScale9Enabled(true);
    image->loadTexture(slices()); // no size yet: takes the picture's
    EXPECT_EQ(image->getContentSize(), Size(30, 30));
    image->setContentSize(Size(120, 40));
    image->loadTexture(solid("red.png", RED));
    EXPECT_EQ(image->getContentSize(), Size(120, 40));
    image->setScale9Enabled(false);
    // With nine-slice off, a new picture sets the size again, replacing 120x40.
    image->loadTexture(solid("blue.png", BLUE, 16, 8));
    EXPECT_EQ(image->getContentSize(), Size(16, 8));
}

TEST_F(PictureTest, ButtonShowsThePictureOfItsState)
{
    // The pictures are for the normal, pressed and disabled states, in that order.
    Button* button = Button::create(solid("n.png", RED), solid("p.png", BLUE), solid("d.png", GREEN));
    button->setScale9Enabled(true);
    button->setContentSize(Size(100, 60));
    button->setPosition(320, 568);
    scene->addChild(button);
    const Vec2 on(320, 568);
    tick();
    EXPECT_TRUE(same(framePixel(on), RED));
    down(on);
    EXPECT_TRUE(same(framePixel(on), BLUE));
    // The button spans 270 to 370 across, so 500 is well outside. The finger is still down, but
    // the normal picture comes back.
    move(Vec2(500, 568)); // off the button: not pressed any more
    EXPECT_TRUE(same(framePixel(on), RED));
    up(Vec2(500, 568));
    button->setEnabled(false);
    tick();
    EXPECT_TRUE(same(framePixel(on), GREEN));
    // A state without its own picture shows the normal one.
    button->loadTextureDisabled("");
    tick();
    EXPECT_TRUE(same(framePixel(on), RED));
    // The pictures are 20x20, yet the nine-slice button keeps the size it was given through every
    // change of state.
    EXPECT_EQ(button->getContentSize(), Size(100, 60));
}

TEST_F(PictureTest, ButtonPicturesFromSpriteFrames)
{
    solid("sheet.png", BLUE, 40, 20);
    const std::string list = writablePath() + "/sheet.plist";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // cache reads it.
    std::ofstream(list) << R"({"texture": "sheet.png", "frames": {"bt.png": {"x": 0, "y": 0, "w": 24, "h": 12}}})";
    // Has to come before the button is made, since the button finds its frames by name.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(list);
    Button* button = Button::create("bt.png", "bt.png", "bt.png", TextureResType::PLIST);
    ASSERT_NE(button->getNormalFrame(), nullptr);
    // The size is that of the frame, 24x12, and not of the 40x20 sheet it is cut from.
    EXPECT_EQ(button->getContentSize(), Size(24, 12));
    button->setPosition(320, 568);
    scene->addChild(button);
    tick();
    EXPECT_TRUE(same(framePixel(Vec2(320, 568)), BLUE));
    // An unknown frame leaves the state without a picture.
    button->loadTextureNormal("missing.png", TextureResType::PLIST);
    EXPECT_EQ(button->getNormalFrame(), nullptr);
}

TEST_F(PictureTest, ButtonWithoutPicturesTakesItsTitlesSize)
{
    Button* button = Button::create();
    button->setTitleFontSize(40);
    button->setTitleText("Hi");
    const Size small = button->getContentSize();
    EXPECT_GT(small.width, 0);
    EXPECT_GT(small.height, 0);
    button->setTitleText("Hello there");
    // Exact sizes depend on the font, so the test asks only that a longer title makes a wider
    // button.
    EXPECT_GT(button->getContentSize().width, small.width);
    EXPECT_EQ(button->getTitleText(), "Hello there");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 40);
}

TEST_F(PictureTest, LoadingBarPercentIsClamped)
{
    LoadingBar* bar = LoadingBar::create();
    // NaN is a case of its own: it compares false with everything, so a clamp made of plain
    // comparisons could let it through. It has to end as 0.
    const std::pair<float, float> cases[] = {
        {-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {150, 100}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [given, kept] : cases) {
        bar->setPercent(given);
        EXPECT_FLOAT_EQ(bar->getPercent(), kept) << given;
    }
    // A percent given at creation is limited too: 250 becomes 100.
    EXPECT_FLOAT_EQ(LoadingBar::create("", TextureResType::LOCAL, 250)->getPercent(), 100);
}

TEST_F(PictureTest, LoadingBarShowsThePartThePercentCovers)
{
    LoadingBar* bar = LoadingBar::create(solid("bar.png", RED, 100, 20), TextureResType::LOCAL, 30);
    EXPECT_EQ(bar->getContentSize(), Size(100, 20));
    bar->setPosition(100, 100); // spans 50..150
    scene->addChild(bar);
    struct Case {
        LoadingBar::Direction direction;
        float filled;
        float empty;
    };
    // 30 percent of 100 points is 30. LEFT fills 50 to 80, so 75 is red and 85 is not. RIGHT fills
    // 120 to 150, so 125 is red and 115 is not.
    for (const Case& c : {Case{LoadingBar::Direction::LEFT, 75, 85}, Case{LoadingBar::Direction::RIGHT, 125, 115}}) {
        bar->setDirection(c.direction);
        tick();
        EXPECT_TRUE(same(framePixel(Vec2(c.filled, 100)), RED)) << int(c.direction);
        EXPECT_TRUE(same(framePixel(Vec2(c.empty, 100)), BLACK)) << int(c.direction);
    }
    bar->setPercent(0);
    tick();
    // The bar still has the RIGHT direction from the loop, and this point was red there.
    EXPECT_TRUE(same(framePixel(Vec2(125, 100)), BLACK));
}

} // namespace

namespace {

TEST_F(PictureTest, PressedZoomGrowsThePictureWhilePressed)
{
    Button* button = Button::create(solid("z.png", RED, 100, 50));
    button->setPosition(320, 568); // spans 270..370
    scene->addChild(button);
    // 3 points past the edge at 370. The picture reaches it once its half-width grows from 50 to
    // 53, a zoom of 1.06.
    const Vec2 justOutside(373, 568);
    for (bool zoom : {false, true}) {
        button->setPressedActionEnabled(zoom);
        down(Vec2(320, 568));
        EXPECT_TRUE(same(framePixel(justOutside), zoom ? RED : BLACK)) << zoom;
        up(Vec2(320, 568));
        // Letting go has to bring the picture back to its own size, or the next press would start
        // from a larger one.
        EXPECT_TRUE(same(framePixel(justOutside), BLACK)) << zoom;
    }
}

} // namespace

TEST_F(PictureTest, ATurnedButtonDrawsAsBeforeWhenItsAngleComesBack)
{
    // Soft, coloured, so a wrong resampling would show.
    const std::string file = writePicture(writablePath(), "wobble.png", 48, 40, [](int x, int y) {
        // The factors keep each channel in a byte over 48x40: red ends at 47 * 5 = 235 and green
        // at 255 - 39 * 6 = 21. Alpha would reach 404, hence the min.
        return Color4B(static_cast<uint8_t>(x * 5), static_cast<uint8_t>(255 - y * 6), 120,
                       static_cast<uint8_t>(std::min(255, 60 + (x + y) * 4)));
    });
    Button* button = Button::create(file);
    ASSERT_NE(button, nullptr);
    // A fractional position puts the picture between screen pixels, so even angle 0 depends on how
    // it is sampled.
    button->setPosition(Vec2(300.3f, 500.6f));
    button->setColor({255, 200, 160});
    scene->addChild(button);
    const Canvas& canvas = Renderer::getInstance().getFrameBuffer();
    // Copies the pixels, since the next frame is drawn into the same buffer.
    const auto shot = [&] {
        return std::vector<uint32_t>(canvas.getPixels(), canvas.getPixels() + canvas.getWidth() * canvas.getHeight());
    };
    // 2.5 is reached once from 0 and once from 6, and zero from both sides, so a result that
    // depends on the angle before it can show up.
    const float angles[] = {0, 2.5f, 6, 2.5f, 0, -2.5f, -6, -2.5f};
    std::vector<std::vector<uint32_t>> first;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < std::size(angles); ++i) {
            button->setRotation(angles[i]);
            TouchDriver::tick();
            const std::vector<uint32_t> now = shot();
            // Round 0 records one frame per step. Later rounds compare each step with the same
            // step of that round.
            if (round == 0) {
                first.push_back(now);
                continue;
            }
            int worst = 0;
            for (std::size_t p = 0; p < now.size(); ++p) {
                // Colours are compared with alpha divided out, and alpha itself is left aside. The
                // largest difference in the frame is kept, giving one check a frame rather than
                // one a pixel.
                const Color4B a = unpremultiply(now[p]), b = unpremultiply(first[i][p]);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
            EXPECT_LE(worst, 2) << "round " << round << ", angle " << angles[i];
        }
    }
}
