/*
 * Turns RGBA pixels into a complete 8-bit PNG in memory with libpng, which pushes its output
 * through appendBytes into the vector that encodePNG returns.
 */
#include "engine/render/PngEncoder.h"

#include <png.h>

namespace engine {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Without a flush function libpng falls back to its own, which treats the io pointer as a FILE;
// here it is a vector.
void noFlush(png_structp) {}

} // namespace

std::vector<uint8_t> encodePNG(const uint8_t* rgba, int width, int height, bool withAlpha)
{
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0) {
        return out;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return out;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> row(static_cast<std::size_t>(width) * channels);
    // libpng reports a failure in the calls below by jumping back here. row is built above this
    // point, so the jump doesn't skip its construction or destruction, and the bytes gathered so
    // far are dropped.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, width, height, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                row[static_cast<std::size_t>(x) * channels + c] = src[x * 4 + c];
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace engine
