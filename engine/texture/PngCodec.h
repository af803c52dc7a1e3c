#pragma once

#include "engine/texture/PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::pngcodec {

// Any PNG colour type and depth becomes premultiplied a8r8g8b8 (see PixelBuffer). False for
// bytes that are not a whole PNG, or for a picture above 2^26 pixels.
bool decode(const uint8_t* bytes, std::size_t size, PixelBuffer& out);

// How hard the encoder compresses: the pack's pictures take the default; a screenshot, taken
// while the game runs, is written fast (a larger file, several times quicker).
enum class Compression { Default, Fast };

// 8-bit straight-alpha PNG of the pixels, compressed in one pass: RGBA, or RGB when withAlpha is
// false (the colour channels as they are, alpha dropped). Empty on failure.
std::vector<uint8_t> encode(const PixelBuffer& pixels, bool withAlpha, Compression compression = Compression::Default);
// The same for width x height premultiplied pixels (rows top first, no padding) held elsewhere.
std::vector<uint8_t> encode(const uint32_t* pixels, int width, int height, bool withAlpha,
                            Compression compression = Compression::Default);

} // namespace engine::pngcodec
