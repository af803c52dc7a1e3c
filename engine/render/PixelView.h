#pragma once

#include <cstdint>

namespace engine {

class AlphaRuns;

// A rectangle of premultiplied a8r8g8b8 pixels (native order) inside a larger picture; rows
// top first, stride in bytes. It does not own the pixels.
struct PixelView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    // Every pixel has alpha 255 (lets pixman copy instead of blend).
    bool opaque = false;
    // The runs of exactly these pixels, when known (lets them be laid over by runs).
    const AlphaRuns* runs = nullptr;

    bool empty() const { return !pixels || width <= 0 || height <= 0; }
};

// A box of pixels, x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
    int x0, y0, x1, y1;
};

// A rectangle of 8-bit coverage (a8), rows top first, stride a multiple of 4.
struct CoverageView {
    const uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    bool empty() const { return !bits || width <= 0 || height <= 0; }
};

} // namespace engine
