#pragma once

#include "engine/core/Math.h"
#include "engine/render/PixelView.h"

namespace engine {

class QuadCoverage;

// Lays pixels (with their runs), times tint, over a premultiplied a8r8g8b8 target (stride in
// bytes), their top-left corner on target pixel (x, y), inside box only, and, given a
// coverage, through it: clear runs are passed by, opaque ones copied and the rest blended,
// each pixel left as pixman leaves it laying the tinted pixels OVER (through the coverage as a
// mask).
void overByRuns(const PixelView& pixels, const Color3B& tint, int x, int y, uint32_t* target, int stride,
                const PixelBox& box, const QuadCoverage* coverage = nullptr);

} // namespace engine
