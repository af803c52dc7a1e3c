/*
 * Checks how pictures travel between PNG files, engine pixels and colours. Pixels are held as
 * 32-bit ARGB with the colour multiplied by alpha, top row first, while the colours given to
 * writePng and returned by getPixelAt are straight. The tests write files in the fixture's folder,
 * read them back through Image and compare exact values, including for input that must be refused.
 * The last test calls the codec directly and compares its two compression settings.
 */
#include "engine/texture/Image.h"
#include "engine/texture/PngCodec.h"
#include "tests/engine/texture/texture_fixture.h"

#include <filesystem>
#include <fstream>

using engine::Color4B;
using engine::Image;

namespace {

using ImageTest = TextureFixture;

// Straight colours in the order red, green, blue, alpha, not multiplied by alpha.
const Color4B RED{255, 0, 0, 255};
const Color4B HALF_GREEN{0, 255, 0, 128};
const Color4B CLEAR{0, 0, 0, 0};
const Color4B GREY_BLUE{30, 60, 200, 255};

} // namespace

TEST_F(ImageTest, DecodesToPremultipliedArgbWithTheTopRowFirst)
{
    writePng("pic.png", 2, 2, {RED, HALF_GREEN, CLEAR, GREY_BLUE});
    Image image;
    ASSERT_TRUE(image.initWithImageFile("pic.png"));
    ASSERT_EQ(image.getWidth(), 2);
    ASSERT_EQ(image.getHeight(), 2);
    const uint32_t* px = image.getPixels();
    EXPECT_EQ(px[0], 0xffff0000u);
    EXPECT_EQ(px[1], 0x80008000u); // green 255 at alpha 128 premultiplies to 128
    EXPECT_EQ(px[2], 0x00000000u);
    // An opaque pixel keeps its channels: 30, 60 and 200 are 1e, 3c and c8, below an alpha of ff.
    EXPECT_EQ(px[3], 0xff1e3cc8u);

    EXPECT_EQ(image.getPixelAt(0, 0), RED);
    // getPixelAt undoes the multiplication: 128 * 255 / 128 gives the original green of 255.
    EXPECT_EQ(image.getPixelAt(1, 0), HALF_GREEN);
    EXPECT_EQ(image.getPixelAt(1, 1), GREY_BLUE);
}

TEST_F(ImageTest, AlphaIsMeasuredFromTheTopRowAndIsZeroOutside)
{
    // Opaque top row over a transparent bottom row.
    writePng("rows.png", 3, 2, {RED, RED, RED, CLEAR, CLEAR, {9, 9, 9, 77}});
    Image image;
    ASSERT_TRUE(image.initWithImageFile("rows.png"));
    EXPECT_EQ(image.getAlphaAt(0, 0), 255);
    EXPECT_EQ(image.getAlphaAt(2, 0), 255);
    EXPECT_EQ(image.getAlphaAt(0, 1), 0);
    EXPECT_EQ(image.getAlphaAt(2, 1), 77);
    // One step beyond the left, right, top and bottom edges of the 3 by 2 picture.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        EXPECT_EQ(image.getAlphaAt(x, y), 0) << x << "," << y;
        EXPECT_EQ(image.getPixelAt(x, y), CLEAR) << x << "," << y;
    }
}

TEST_F(ImageTest, SavedPngReadsBackTheSamePixels)
{
    std::vector<uint32_t> pixels;
    for (uint32_t a : {0u, 1u, 64u, 128u, 200u, 255u}) {
        for (uint32_t c : {0u, 17u, 100u, 255u}) {
            // Multiplies by alpha with rounding: c 100 at a 128 gives (12800 + 127) / 255 = 50. v
            // never exceeds a, and v / 2 and v / 3 are smaller still, so the pixels are valid
            // premultiplied values. Six alphas times four colours fill the 4 by 6 picture below.
            const uint32_t v = (c * a + 127) / 255;
            pixels.push_back((a << 24) | (v << 16) | ((v / 2) << 8) | (v / 3));
        }
    }
    Image original;
    ASSERT_TRUE(original.initWithPixels(pixels, 4, 6));
    const std::string path = root() + "out.png";
    ASSERT_TRUE(original.saveToPNG(path, true));

    Image reread;
    ASSERT_TRUE(reread.initWithImageFile(path));
    ASSERT_EQ(reread.getWidth(), 4);
    ASSERT_EQ(reread.getHeight(), 6);
    // The match is exact even at alpha 1, so the way to straight colour in the file and back must
    // not lose anything for these pixels.
    EXPECT_EQ(std::vector<uint32_t>(reread.getPixels(), reread.getPixels() + pixels.size()), pixels);
}

TEST_F(ImageTest, SavedWithoutAlphaReadsBackOpaque)
{
    Image original;
    ASSERT_TRUE(original.initWithPixels({0xff102030u, 0x00000000u}, 2, 1));
    const std::string path = root() + "rgb.png";
    ASSERT_TRUE(original.saveToPNG(path, false));
    Image reread;
    ASSERT_TRUE(reread.initWithImageFile(path));
    EXPECT_EQ(reread.getPixels()[0], 0xff102030u);
    // Without an alpha channel in the file, a fully transparent pixel comes back as opaque black.
    EXPECT_EQ(reread.getPixels()[1], 0xff000000u);
}

TEST_F(ImageTest, OpaqueRgbFileDecodesWithFullAlpha)
{
    // The colour's alpha of 0 does not reach the file, which is written without an alpha channel,
    // so the decoder has to supply ff.
    writePng("rgb.png", 1, 1, {{1, 2, 3, 0}}, false);
    Image image;
    ASSERT_TRUE(image.initWithImageFile("rgb.png"));
    EXPECT_EQ(image.getPixels()[0], 0xff010203u);
}

TEST_F(ImageTest, UnreadableInputIsRefusedAndLeavesTheImageEmpty)
{
    std::vector<Color4B> noise;
    for (int i = 0; i < 32 * 32; ++i) {
        // The casts wrap at 256, so i = 40 gives a red of 280 - 256 = 24. The varied content gives
        // the file a good amount of pixel data, part of which is lost when it is cut in half
        // below.
        noise.push_back({uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29), uint8_t(i)});
    }
    const std::string good = writePng("good.png", 32, 32, noise);
    const engine::Data bytes = engine::FileSystem::getInstance().getDataFromFile(good);
    writeText("text.png", "not a picture");
    {
        std::ofstream half(root() + "half.png", std::ios::binary);
        half.write(reinterpret_cast<const char*>(bytes.getBytes()), std::streamsize(bytes.getSize() / 2));
    }
    for (const char* name : {"missing.png", "text.png", "half.png"}) {
        Image image;
        EXPECT_FALSE(image.initWithImageFile(name)) << name;
        EXPECT_EQ(image.getWidth(), 0) << name;
        EXPECT_EQ(image.getAlphaAt(0, 0), 0) << name;
    }
    Image image;
    EXPECT_FALSE(image.initWithImageData(nullptr, 0));
    // A 2 by 2 picture needs four pixels and gets three. The next line is refused for its zero
    // size, although its pixel count matches.
    EXPECT_FALSE(image.initWithPixels({1, 2, 3}, 2, 2));
    EXPECT_FALSE(image.initWithPixels({}, 0, 0));
}

TEST_F(ImageTest, SaveIntoAnUnwritableFolderFailsAndLeavesNothing)
{
    Image image;
    ASSERT_TRUE(image.initWithPixels({0xffffffffu}, 1, 1));
    // The folders do not exist, and saving does not create them.
    const std::string path = root() + "no/such/folder/out.png";
    EXPECT_FALSE(image.saveToPNG(path, true));
    EXPECT_FALSE(std::filesystem::exists(path));
    // An image that was never filled has nothing to save, and no file may be left behind, even
    // though this folder can be written to.
    Image empty;
    EXPECT_FALSE(empty.saveToPNG(root() + "empty.png", true));
    EXPECT_FALSE(std::filesystem::exists(root() + "empty.png"));
}

TEST(PngEncodeTest, FastAndDefaultCompressionGiveTheSamePicture)
{
    // Opaque, see-through and half-covered pixels, in a pattern that compresses unevenly.
    engine::PixelBuffer pixels;
    pixels.width = 37;
    pixels.height = 23;
    for (int i = 0; i < pixels.width * pixels.height; ++i) {
        // Every fifth pixel is transparent, the other multiples of three take i % 251 as alpha,
        // and the rest are opaque: i = 1 gives 255, i = 3 gives 3, and i = 15 gives 0 because the
        // first test wins.
        const uint8_t a = i % 5 == 0 ? 0 : i % 3 == 0 ? static_cast<uint8_t>(i % 251) : 255;
        pixels.pixels.push_back(engine::premultipliedPixel({uint8_t(i * 7), uint8_t(i * 13), uint8_t(i / 3), a}));
    }
    for (bool alpha : {true, false}) {
        const std::vector<uint8_t> fast = engine::pngcodec::encode(pixels, alpha, engine::pngcodec::Compression::Fast);
        // Leaves out the compression argument to get the default setting.
        const std::vector<uint8_t> usual = engine::pngcodec::encode(pixels, alpha);
        engine::PixelBuffer a, b;
        ASSERT_TRUE(engine::pngcodec::decode(fast.data(), fast.size(), a)) << alpha;
        ASSERT_TRUE(engine::pngcodec::decode(usual.data(), usual.size(), b)) << alpha;
        // Once the two results are known to be equal, the loop below needs to look only at the
        // fast one.
        EXPECT_EQ(a.pixels, b.pixels) << alpha;
        // Opaque pixels come back exactly; without alpha, every pixel is its straight colour.
        for (std::size_t i = 0; i < pixels.pixels.size(); ++i) {
            const uint32_t original = pixels.pixels[i];
            // The shift binds tighter than the comparison, so this tests whether the top byte,
            // alpha, is ff.
            if (original >> 24 == 0xff) {
                ASSERT_EQ(a.pixels[i], original) << i;
            }
            // Taken from the premultiplied pixel and not from the colour it was built from,
            // because rounding at low alpha has already changed that colour.
            const engine::Color4B straight = engine::straightPixel(original);
            if (!alpha) {
                ASSERT_EQ(a.pixels[i], engine::premultipliedPixel({straight.r, straight.g, straight.b, 255})) << i;
            }
        }
    }
    // A null pixel pointer yields an empty result, even with a valid size.
    EXPECT_TRUE(engine::pngcodec::encode(nullptr, 4, 4, true).empty());
}
