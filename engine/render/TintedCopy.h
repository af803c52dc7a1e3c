#pragma once

#include "engine/core/Math.h"
#include "engine/render/PixelView.h"

#include <cstdint>
#include <vector>

namespace engine {

// A picture's pixels already multiplied by a tint and faded by an opacity, kept between
// frames: a tinted or faded sprite then costs one plain blend per frame instead of two
// passes. Rebuilt only when the source (by its stamp), the tint or the opacity changes.
class TintedCopy {
public:
    // source itself for white at full opacity.
    const PixelView& get(const PixelView& source, uint64_t sourceStamp, const Color3B& tint, uint8_t opacity);

private:
    std::vector<uint32_t> m_pixels;
    PixelView m_view;
    PixelView m_source;
    uint64_t m_stamp = 0;
    Color3B m_tint;
    uint8_t m_opacity = 255;
    bool m_valid = false;
};

} // namespace engine
