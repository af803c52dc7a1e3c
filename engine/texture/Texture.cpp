/*
 * Builds textures from images under the process-wide default format and works out alpha runs for
 * parts of them on demand. The format is applied once, at creation; afterwards the pixels stay
 * constant and only the store of runs grows.
 */
#include "engine/texture/Texture.h"

#include "engine/texture/Image.h"

#include <algorithm>

namespace engine {

namespace {
PixelFormat g_defaultFormat = PixelFormat::RGBA8888;
}

void Texture::setDefaultAlphaPixelFormat(PixelFormat format)
{
    g_defaultFormat = format;
}

PixelFormat Texture::getDefaultAlphaPixelFormat()
{
    return g_defaultFormat;
}

Texture* Texture::createWithImage(Image* image)
{
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        return nullptr;
    }
    auto* texture = new Texture(convertForFormat(image->getPixelBuffer(), g_defaultFormat), g_defaultFormat, "");
    texture->autorelease();
    return texture;
}

Texture::Texture(std::shared_ptr<const PixelBuffer> pixels, PixelFormat format, std::string path)
    : m_pixels(std::move(pixels)), m_format(format), m_path(std::move(path))
{
}

std::shared_ptr<const PixelBuffer> Texture::convertForFormat(std::shared_ptr<const PixelBuffer> pixels,
                                                             PixelFormat format)
{
    if (format == PixelFormat::RGBA8888) {
        return pixels;
    }
    // Works on a copy, because the source buffer is const and may have other holders.
    auto converted = std::make_shared<PixelBuffer>(*pixels);
    for (uint32_t& pixel : converted->pixels) {
        pixel = quantizedTo4444(pixel);
    }
    return converted;
}

const AlphaRuns& Texture::alphaRuns(int x, int y, int width, int height) const
{
    const int x0 = std::clamp(x, 0, getWidth()), y0 = std::clamp(y, 0, getHeight());
    // The lower bound x0 turns a negative width into an empty rectangle. With a texture 100 wide,
    // x = -10 and width 50 give columns 0 to 40; x = 90 gives 90 to 100.
    const int x1 = std::clamp(x + width, x0, getWidth()), y1 = std::clamp(y + height, y0, getHeight());
    const std::array<int, 4> key{x0, y0, x1, y1};
    if (const auto it = m_runs.find(key); it != m_runs.end()) {
        return it->second;
    }
    const uint32_t* corner = getPixels() + static_cast<std::ptrdiff_t>(y0) * getWidth() + x0;
    // A std::map does not move its elements, so references returned earlier stay valid as entries
    // are added.
    return m_runs.try_emplace(key, corner, x1 - x0, y1 - y0, getWidth() * 4).first->second;
}

} // namespace engine
