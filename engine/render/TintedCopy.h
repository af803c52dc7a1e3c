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
    // source itself for white at full opacity. stamp (when given) is set to tell the pixels
    // handed out apart from any others at their address: sourceStamp for the source itself.
    const PixelView& get(const PixelView& source, uint64_t sourceStamp, const Color3B& tint, uint8_t opacity,
                         uint64_t* stamp = nullptr);

    // Whether get would hand out the copy it keeps, making nothing.
    bool holds(const PixelView& source, uint64_t sourceStamp, const Color3B& tint, uint8_t opacity) const;

private:
    std::vector<uint32_t> m_pixels;
    PixelView m_view;
    PixelView m_source;
    uint64_t m_stamp = 0;
    uint64_t m_viewStamp = 0;
    Color3B m_tint;
    uint8_t m_opacity = 255;
    bool m_valid = false;
};

} // namespace engine
