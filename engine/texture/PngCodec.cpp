#include "engine/texture/PngCodec.h"

#include <png.h>

#include <cstring>

namespace engine::pngcodec {

namespace {

constexpr uint64_t MAX_PIXELS = uint64_t(1) << 26;

} // namespace

bool decode(const uint8_t* bytes, std::size_t size, PixelBuffer& out)
{
    if (!bytes || size == 0) {
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        return false;
    }
    if (image.width == 0 || image.height == 0 ||
        uint64_t(image.width) * image.height > MAX_PIXELS) {
        png_image_free(&image);
        return false;
    }
    // 8-bit sRGB output of the simplified API is straight alpha.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    const uint8_t* p = rgba.data();
    for (uint32_t& pixel : out.pixels) {
        pixel = premultipliedPixel({p[0], p[1], p[2], p[3]});
        p += 4;
    }
    return true;
}

std::vector<uint8_t> encode(const PixelBuffer& pixels, bool withAlpha)
{
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.pixels.size() != static_cast<std::size_t>(pixels.width) * pixels.height) {
        return {};
    }
    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> raw(pixels.pixels.size() * channels);
    uint8_t* dst = raw.data();
    for (uint32_t pixel : pixels.pixels) {
        const Color4B c = straightPixel(pixel);
        *dst++ = c.r;
        *dst++ = c.g;
        *dst++ = c.b;
        if (withAlpha) {
            *dst++ = c.a;
        }
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), 0, nullptr)) {
        return {};
    }
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, raw.data(), 0, nullptr)) {
        return {};
    }
    png.resize(size);
    return png;
}

} // namespace engine::pngcodec
