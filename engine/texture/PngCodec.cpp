/*
 * Converts between PNG bytes and premultiplied pixels through libpng's simplified API. That API
 * works in straight alpha here, so decode() premultiplies after reading and encode() divides the
 * alpha out before writing. Both refuse pictures above the same pixel limit before allocating
 * their pixel arrays.
 */
#include "engine/texture/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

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
    // libpng expects the structure zeroed apart from the version, which it checks before reading.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        return false;
    }
    // The 64-bit product cannot wrap; 8192 x 8192 is exactly 2^26 and still passes.
    if (image.width == 0 || image.height == 0 || uint64_t(image.width) * image.height > MAX_PIXELS) {
        // A successful begin leaves read state inside image, which has to be freed when the read
        // is abandoned.
        png_image_free(&image);
        return false;
    }
    // 8-bit sRGB output of the simplified API is straight alpha.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // Row stride 0 means tightly packed rows, as the loop below expects. No background is needed
    // because the output keeps its alpha.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The output is touched only now, so a picture that fails to decode leaves it as it was.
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

std::vector<uint8_t> encode(const PixelBuffer& pixels, bool withAlpha, Compression compression)
{
    // Clamping keeps a negative side from becoming a huge size_t; an empty buffer of such a size
    // passes here and is refused by the pointer overload.
    if (pixels.pixels.size() != static_cast<std::size_t>(std::max(pixels.width, 0)) * std::max(pixels.height, 0)) {
        return {};
    }
    return encode(pixels.pixels.data(), pixels.width, pixels.height, withAlpha, compression);
}

std::vector<uint8_t> encode(const uint32_t* pixels, int width, int height, bool withAlpha, Compression compression)
{
    if (!pixels || width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > MAX_PIXELS) {
        return {};
    }
    const int channels = withAlpha ? 4 : 3;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<uint8_t> raw(count * channels);
    uint8_t* dst = raw.data();
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t pixel = pixels[i];
        const uint32_t a = pixel >> 24;
        // An opaque pixel is its own straight colour: no division (nearly every pixel of a frame).
        const Color4B c = a == 0xff ? Color4B(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                                              static_cast<uint8_t>(pixel), 0xff)
                                    : straightPixel(pixel);
        *dst++ = c.r;
        *dst++ = c.g;
        *dst++ = c.b;
        // Without alpha, the straight colour of a translucent pixel is stored at full strength,
        // not darkened by its alpha.
        if (withAlpha) {
            *dst++ = c.a;
        }
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (compression == Compression::Fast) {
        image.flags |= PNG_IMAGE_FLAG_FAST;
    }
    // Written once into room for the largest result, rather than once to learn the size.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    // A failed allocation gives null and so an empty result instead of an exception; the bytes are
    // left uninitialised, sparing a clear of the whole block.
    std::unique_ptr<uint8_t[]> room(new (std::nothrow) uint8_t[size]);
    // On entry size is the room available, on success the bytes written, so only the used part is
    // copied out.
    if (!room || !png_image_write_to_memory(&image, room.get(), &size, 0, raw.data(), 0, nullptr)) {
        return {};
    }
    return std::vector<uint8_t>(room.get(), room.get() + size);
}

} // namespace engine::pngcodec
