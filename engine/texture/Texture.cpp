#include "engine/texture/Texture.h"

#include "engine/texture/Image.h"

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
    auto* texture = new Texture(convertForFormat(image->getPixelBuffer(), g_defaultFormat),
                                g_defaultFormat, "");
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
    auto converted = std::make_shared<PixelBuffer>(*pixels);
    for (uint32_t& pixel : converted->pixels) {
        pixel = quantizedTo4444(pixel);
    }
    return converted;
}

} // namespace engine
