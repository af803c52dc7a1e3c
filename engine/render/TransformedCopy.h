#pragma once

#include "engine/core/Math.h"
#include "engine/render/PixelView.h"

#include <cstdint>
#include <vector>

namespace engine {

// A picture already resampled under a transform that does not land on whole pixels (a
// scaled panel, a wide picture), kept between frames: while the transform stays, up to a
// whole-pixel move, the picture costs one plain copy per frame instead of a resampling. A
// transform seen for the first time is left to the caller to draw directly, so a picture that
// moves or turns every frame costs nothing extra.
class TransformedCopy {
public:
    struct Placed {
        PixelView pixels;
        // Target pixel of its top-left corner.
        int x = 0;
        int y = 0;
        // Changes whenever the copy is made again.
        uint64_t stamp = 0;
    };

    // source under toTarget (its pixel space to the target's pixels), or null when it is to be
    // drawn directly: a transform not seen on the previous call, or a copy too large to keep.
    const Placed* get(const PixelView& source, uint64_t sourceStamp, const AffineTransform& toTarget);

private:
    struct Key {
        const uint32_t* pixels = nullptr;
        int width = 0, height = 0, stride = 0;
        bool opaque = false;
        uint64_t stamp = 0;
        // The linear part and the fraction of a pixel of the move.
        float a = 0, b = 0, c = 0, d = 0, fx = 0, fy = 0;
        bool operator==(const Key&) const = default;
    };

    bool build(const PixelView& source, const Key& key);

    Key m_seen;
    bool m_hasSeen = false;
    Key m_key;
    bool m_valid = false;
    std::vector<uint32_t> m_pixels;
    // The copy's corner from the whole-pixel part of the move.
    int m_offsetX = 0;
    int m_offsetY = 0;
    Placed m_placed;
};

} // namespace engine
