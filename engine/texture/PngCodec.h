#pragma once

#include "engine/texture/PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::pngcodec {

// Any PNG colour type and depth becomes premultiplied a8r8g8b8 (see PixelBuffer). False for
// bytes that are not a whole PNG, or for a picture above 2^26 pixels.
bool decode(const uint8_t* bytes, std::size_t size, PixelBuffer& out);

// 8-bit straight-alpha PNG of the pixels: RGBA, or RGB when withAlpha is false (the colour
// channels as they are, alpha dropped). Empty on failure.
std::vector<uint8_t> encode(const PixelBuffer& pixels, bool withAlpha);

} // namespace engine::pngcodec
