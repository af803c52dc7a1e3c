#include "engine/render/TransformedCopy.h"

#include "engine/render/Canvas.h"
#include "engine/render/Painter.h"

#include <pixman.h>

#include <cmath>

namespace engine {

namespace {

// Larger copies (a picture zoomed far past the screen) are drawn directly.
constexpr long MAX_PIXELS = static_cast<long>(Canvas::FRAME_WIDTH) * Canvas::FRAME_HEIGHT;

uint64_t nextStamp()
{
    static uint64_t stamp = 0;
    return ++stamp;
}

} // namespace

const TransformedCopy::Placed* TransformedCopy::get(const PixelView& source, uint64_t sourceStamp,
                                                    const AffineTransform& toTarget)
{
    if (source.empty()) {
        return nullptr;
    }
    const float wholeX = std::floor(toTarget.tx), wholeY = std::floor(toTarget.ty);
    const Key key{source.pixels, source.width, source.height,      source.stride,      source.opaque,
                  sourceStamp,   toTarget.a,   toTarget.b,         toTarget.c,         toTarget.d,
                  toTarget.tx - wholeX,        toTarget.ty - wholeY};
    if (!(m_valid && key == m_key)) {
        const bool steady = m_hasSeen && key == m_seen;
        m_seen = key;
        m_hasSeen = true;
        if (!steady || !build(source, key)) {
            return nullptr;
        }
    }
    m_placed.x = static_cast<int>(wholeX) + m_offsetX;
    m_placed.y = static_cast<int>(wholeY) + m_offsetY;
    return &m_placed;
}

bool TransformedCopy::build(const PixelView& source, const Key& key)
{
    m_valid = false;
    const AffineTransform moved{key.a, key.b, key.c, key.d, key.fx, key.fy};
    const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
    const Vec2 corners[4] = {moved.apply({0, 0}), moved.apply({w, 0}), moved.apply({w, h}), moved.apply({0, h})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
    const int width = static_cast<int>(std::ceil(maxX)) - x0, height = static_cast<int>(std::ceil(maxY)) - y0;
    if (width <= 0 || height <= 0 || static_cast<long>(width) * height > MAX_PIXELS) {
        return false;
    }
    m_pixels.assign(static_cast<std::size_t>(width) * height, 0);
    pixman_image_t* src = pixman_image_create_bits(source.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, source.width,
                                                   source.height, const_cast<uint32_t*>(source.pixels), source.stride);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_pixels.data(), width * 4);
    AffineTransform toCopy = moved;
    toCopy.tx -= static_cast<float>(x0);
    toCopy.ty -= static_cast<float>(y0);
    const bool ok = Painter::resample(src, toCopy, dst, width, height);
    pixman_image_unref(dst);
    pixman_image_unref(src);
    if (!ok) {
        return false;
    }
    m_key = key;
    m_valid = true;
    m_offsetX = x0;
    m_offsetY = y0;
    m_placed.pixels = {m_pixels.data(), width, height, width * 4, false};
    m_placed.stamp = nextStamp();
    return true;
}

} // namespace engine
