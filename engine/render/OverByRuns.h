#pragma once

#include "engine/render/PixelView.h"

namespace engine {

class QuadCoverage;

// Lays pixels (with their runs) over a premultiplied a8r8g8b8 target (stride in bytes), their
// top-left corner on target pixel (x, y), inside box only, and, given a coverage, through it:
// clear runs are passed by, opaque ones copied and the rest blended, each pixel left as
// pixman's OVER (through the coverage as a mask) leaves it.
void overByRuns(const PixelView& pixels, int x, int y, uint32_t* target, int stride, const PixelBox& box,
                const QuadCoverage* coverage = nullptr);

} // namespace engine
