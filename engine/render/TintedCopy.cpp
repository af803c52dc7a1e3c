#include "engine/render/TintedCopy.h"

#include <pixman.h>

namespace engine {

namespace {

uint64_t nextStamp()
{
    // Apart from the sources' stamps, which count up from the bottom.
    static uint64_t stamp = uint64_t(1) << 63;
    return ++stamp;
}

} // namespace

bool TintedCopy::holds(const PixelView& source, uint64_t sourceStamp, const Color3B& tint, uint8_t opacity) const
{
    return m_valid && m_stamp == sourceStamp && m_tint == tint && m_opacity == opacity &&
           m_source.pixels == source.pixels && m_source.width == source.width && m_source.height == source.height;
}

const PixelView& TintedCopy::get(const PixelView& source, uint64_t sourceStamp, const Color3B& tint, uint8_t opacity,
                                 uint64_t* stamp)
{
    if (tint == Color3B::WHITE && opacity == 255) {
        m_source = source;
        if (stamp) {
            *stamp = sourceStamp;
        }
        return m_source;
    }
    if (holds(source, sourceStamp, tint, opacity)) {
        if (stamp) {
            *stamp = m_viewStamp;
        }
        return m_view;
    }
    const int w = source.width, h = source.height;
    // Every pixel is written below: a pulse re-tints in place, with nothing cleared or allocated.
    m_pixels.resize(static_cast<std::size_t>(w) * h);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, const_cast<uint32_t*>(source.pixels), source.stride);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, m_pixels.data(), w * 4);
    // src IN (tint · o, o) per channel: the premultiplied tinted, faded colour.
    auto scaled = [opacity](uint8_t c) { return static_cast<uint16_t>((c * opacity + 127) / 255 * 257); };
    const pixman_color_t color{scaled(tint.r), scaled(tint.g), scaled(tint.b), static_cast<uint16_t>(opacity * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&color);
    pixman_image_set_component_alpha(mask, 1);
    pixman_image_composite32(PIXMAN_OP_SRC, src, mask, dst, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_unref(mask);
    pixman_image_unref(dst);
    pixman_image_unref(src);
    // At full opacity the tint keeps every pixel's alpha, and a clear pixel clear: the runs hold.
    m_view = {m_pixels.data(), w, h, w * 4, source.opaque && opacity == 255, opacity == 255 ? source.runs : nullptr};
    m_source = source;
    m_stamp = sourceStamp;
    m_tint = tint;
    m_opacity = opacity;
    m_valid = true;
    m_viewStamp = nextStamp();
    if (stamp) {
        *stamp = m_viewStamp;
    }
    return m_view;
}

} // namespace engine
