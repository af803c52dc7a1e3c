/*
 * Holds a 32-bit premultiplied ARGB pixel buffer that pixman draws into through an image sharing
 * the same memory. Colours are premultiplied on the way in and converted back to straight alpha
 * when read.
 */
#include "engine/render/Canvas.h"

#include "engine/platform/FileSystem.h"
#include "engine/texture/PngCodec.h"

#include <pixman.h>

#include <algorithm>

namespace engine {

uint32_t premultiply(const Color4B& color)
{
    const uint32_t a = color.a;
    // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(color.r) << 16) | (mul(color.g) << 8) | mul(color.b);
}

Color4B unpremultiply(uint32_t pixel)
{
    const uint32_t a = pixel >> 24;
    if (a == 0) {
        return {0, 0, 0, 0};
    }
    // Precision lost to premultiplying stays lost: 100 at alpha 128 comes back as 199, not 200.
    // The cap covers a channel larger than its alpha.
    auto div = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {div((pixel >> 16) & 0xff), div((pixel >> 8) & 0xff), div(pixel & 0xff), static_cast<uint8_t>(a)};
}

// Sizes below 1 become 1. The image points into m_pixels, so that vector must never be resized.
Canvas::Canvas(int width, int height)
    : m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_pixels(static_cast<std::size_t>(m_width) * m_height, 0u),
      m_image(pixman_image_create_bits(PIXMAN_a8r8g8b8, m_width, m_height, m_pixels.data(), getStride()))
{
}

Canvas::~Canvas()
{
    // Releases only the image; the vector owns the pixels.
    pixman_image_unref(m_image);
}

void Canvas::clear(const Color4B& color)
{
    // pixman_fill counts its stride in 32-bit words, hence the width and not getStride().
    pixman_fill(m_pixels.data(), m_width, 32, 0, 0, m_width, m_height, premultiply(color));
}

void Canvas::fill(int x, int y, int width, int height, const Color4B& color)
{
    // Replaces the pixels without blending, so a transparent colour erases.
    pixman_fill(m_pixels.data(), m_width, 32, x, y, width, height, premultiply(color));
}

Color4B Canvas::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {0, 0, 0, 0};
    }
    return unpremultiply(m_pixels[static_cast<std::size_t>(y) * m_width + x]);
}

std::vector<uint8_t> Canvas::readRGBA(bool bottomRowFirst) const
{
    std::vector<uint8_t> out(static_cast<std::size_t>(m_width) * m_height * 4);
    uint8_t* dst = out.data();
    for (int row = 0; row < m_height; ++row) {
        // With three rows and the bottom first, row 0 reads y = 2.
        const int y = bottomRowFirst ? m_height - 1 - row : row;
        const uint32_t* src = m_pixels.data() + static_cast<std::size_t>(y) * m_width;
        for (int x = 0; x < m_width; ++x) {
            const Color4B c = unpremultiply(src[x]);
            *dst++ = c.r;
            *dst++ = c.g;
            *dst++ = c.b;
            *dst++ = c.a;
        }
    }
    return out;
}

bool Canvas::saveToPNG(const std::string& fullPath, bool withAlpha) const
{
    // A screenshot of the running game: written fast.
    const std::vector<uint8_t> png =
        pngcodec::encode(m_pixels.data(), m_width, m_height, withAlpha, pngcodec::Compression::Fast);
    // An empty result from the encoder counts as failure, and no file is written.
    return !png.empty() && FileSystem::getInstance().writeFileAtomically(fullPath, png.data(), png.size());
}

} // namespace engine
