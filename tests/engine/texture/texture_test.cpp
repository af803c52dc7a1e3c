/*
 * Checks how the default alpha format decides what a new texture stores, first from an image in
 * memory and then from PNG files loaded through the cache. The default is static state shared by
 * all tests, so each test that changes it puts RGBA8888 back. A last test asks a texture which
 * rectangles are opaque, and asks twice to see that the answers are kept.
 */
#include "engine/core/AutoreleasePool.h"
#include "engine/texture/Image.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine/texture/texture_fixture.h"

using engine::Color4B;
using engine::Image;
using engine::PixelFormat;
using engine::Texture;
using engine::TextureCache;

namespace {

using TextureFormatTest = TextureFixture;

// Each channel keeps its top 4 bits, widened back. Colours are checked on opaque pixels, where
// premultiplication is exact.
const Color4B ODD{0x37, 0x9a, 0xf1, 0xff};
// The top digit is repeated: 0x37 keeps 3 and becomes 0x33, 0x9a becomes 0x99 and 0xf1 becomes
// 0xff.
const Color4B ODD_4444{0x33, 0x99, 0xff, 0xff};
// Alpha 0x8c keeps 8 and widens to 0x88. Just the alpha of this pixel is compared.
const Color4B TRANSLUCENT{0xff, 0xff, 0xff, 0x8c};

} // namespace

TEST_F(TextureFormatTest, DefaultFormatIsReadWhenATextureIsMade)
{
    EXPECT_EQ(Texture::getDefaultAlphaPixelFormat(), PixelFormat::RGBA8888);
    Image image;
    ASSERT_TRUE(image.initWithPixels({engine::premultipliedPixel({0x37, 0x9a, 0xf1, 0xff})}, 1, 1));

    Texture* full = Texture::createWithImage(&image);
    Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    Texture* reduced = Texture::createWithImage(&image);
    // Put back before the first ASSERT, which would leave the test early and let the reduced
    // format reach later tests.
    Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);

    ASSERT_NE(full, nullptr);
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(full->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(reduced->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(full->getPixelAt(0, 0), Color4B(0x37, 0x9a, 0xf1, 0xff));
    EXPECT_EQ(reduced->getPixelAt(0, 0), Color4B(0x33, 0x99, 0xff, 0xff));
    // The image itself is untouched, and an unchanged texture shares its pixels.
    EXPECT_EQ(image.getPixelAt(0, 0), Color4B(0x37, 0x9a, 0xf1, 0xff));
    EXPECT_EQ(full->getPixelBuffer(), image.getPixelBuffer());
    // No image, and an image without pixels, both give a null texture.
    EXPECT_EQ(Texture::createWithImage(nullptr), nullptr);
    Image empty;
    EXPECT_EQ(Texture::createWithImage(&empty), nullptr);
    engine::AutoreleasePool::getInstance().drain();
}

TEST_F(TextureFormatTest, CachedFilesQuantiseUnderRgba4444)
{
    // The same pixels under two names, so that each format is tried on a file of its own.
    writePng("a.png", 2, 1, {ODD, TRANSLUCENT});
    writePng("b.png", 2, 1, {ODD, TRANSLUCENT});
    Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    Texture* reduced = TextureCache::getInstance().addImage("a.png");
    Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    Texture* full = TextureCache::getInstance().addImage("b.png");

    ASSERT_NE(reduced, nullptr);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(reduced->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(reduced->getPixelAt(0, 0), ODD_4444);
    EXPECT_EQ(reduced->getAlphaAt(1, 0), 0x88);
    EXPECT_EQ(full->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(full->getPixelAt(0, 0), ODD);
    EXPECT_EQ(full->getAlphaAt(1, 0), 0x8c);
    EXPECT_EQ(full->getContentSize(), engine::Size(2, 1));
}

TEST(TextureOpacityTest, ARectangleIsOpaqueWhenEveryPixelInsideTheTextureIs)
{
    // 8 x 6, opaque but for one see-through pixel at (5, 2).
    std::vector<uint32_t> pixels(8 * 6, 0xff204060u);
    // Rows of 8, so (5, 2) is index 2 * 8 + 5 = 21. Alpha is the top byte: 0x80 here, 0xff
    // elsewhere.
    pixels[2 * 8 + 5] = 0x80102030u;
    auto* image = new Image();
    ASSERT_TRUE(image->initWithPixels(std::move(pixels), 8, 6));
    Texture* texture = Texture::createWithImage(image);
    // The test drops its own reference here, and the texture has to answer without it.
    image->release();
    // {0, 0, 5, 6} covers columns 0 to 4 and stops just short of the see-through pixel. {-3, -3,
    // 8, 5} is cut to columns 0 to 4 and rows 0 to 1. An area with nothing left counts as not
    // opaque.
    const struct {
        int x, y, w, h;
        bool opaque;
    } cases[] = {
        {0, 0, 8, 6, false},  {0, 0, 5, 6, true},  {6, 0, 2, 6, true},  {0, 3, 8, 3, true},
        {5, 2, 1, 1, false},  {4, 1, 3, 3, false}, {6, 0, 9, 9, true},  // clipped to the texture
        {-3, -3, 8, 5, true}, {0, 0, 0, 4, false}, {9, 0, 4, 4, false}, // empty after clipping
    };
    // Addresses by case index. The second pass expects the same objects, so a result has to stay
    // in place while later rectangles are worked out.
    std::vector<const engine::AlphaRuns*> first;
    for (int pass = 0; pass < 2; ++pass) { // the second answers from what the first worked out
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            const engine::AlphaRuns& runs = texture->alphaRuns(c.x, c.y, c.w, c.h);
            EXPECT_EQ(runs.isOpaque(), c.opaque) << c.x << "," << c.y << " " << c.w << "x" << c.h;
            if (pass == 0)
                first.push_back(&runs);
            else
                EXPECT_EQ(&runs, first[i]);
        }
    }
    engine::AutoreleasePool::getInstance().drain();
}
