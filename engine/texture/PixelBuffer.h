#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// How a texture keeps its colours. RGBA4444 keeps 4 bits per channel: its pixels are
// quantised when the texture is made, so the loss shows in what is drawn.
enum class PixelFormat { RGBA8888, RGBA4444 };

// Decoded pixels as the renderer composes them: premultiplied a8r8g8b8 in native byte order
// (pixman's PIXMAN_a8r8g8b8), rows top first, no padding between rows.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // Straight-alpha colour at (x, y), y counted from the top row; transparent black outside.
    Color4B colorAt(int x, int y) const;
    uint8_t alphaAt(int x, int y) const;
};

uint32_t premultipliedPixel(const Color4B& straight);
Color4B straightPixel(uint32_t premultiplied);
// The pixel as RGBA4444 keeps it: each straight channel rounded down to 4 bits and widened
// back (0xN -> 0xNN).
uint32_t quantizedTo4444(uint32_t premultiplied);

} // namespace engine
