/*
 * Reads single pixels and converts colours between premultiplied and straight alpha, rounding to
 * nearest.
 */
#include "engine/texture/PixelBuffer.h"

#include <algorithm>

namespace engine {

Color4B PixelBuffer::colorAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    return straightPixel(pixels[static_cast<std::size_t>(y) * width + x]);
}

uint8_t PixelBuffer::alphaAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    return static_cast<uint8_t>(pixels[static_cast<std::size_t>(y) * width + x] >> 24);
}

uint32_t premultipliedPixel(const Color4B& straight)
{
    const uint32_t a = straight.a;
    // Adding 127 rounds the division: 200 at alpha 128 gives 25727 / 255 = 100.
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(straight.r) << 16) | (mul(straight.g) << 8) | mul(straight.b);
}

Color4B straightPixel(uint32_t premultiplied)
{
    const uint32_t a = premultiplied >> 24;
    if (a == 0) {
        return {0, 0, 0, 0};
    }
    // The way back is not exact: 100 at alpha 128 gives 25564 / 128 = 199. The clamp catches
    // channels larger than their alpha.
    auto div = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {div((premultiplied >> 16) & 0xff), div((premultiplied >> 8) & 0xff), div(premultiplied & 0xff),
            static_cast<uint8_t>(a)};
}

uint32_t quantizedTo4444(uint32_t premultiplied)
{
    const Color4B c = straightPixel(premultiplied);
    // Multiplying by 17 repeats the 4 bits: 0x9C becomes 9 * 17 = 0x99. Alpha below 16 becomes 0,
    // which clears the whole pixel.
    auto q = [](uint8_t v) { return static_cast<uint8_t>((v >> 4) * 17); };
    return premultipliedPixel({q(c.r), q(c.g), q(c.b), q(c.a)});
}

} // namespace engine
