#include "engine/ui/Picture.h"

#include "engine/platform/Log.h"
#include "engine/render/FramePixels.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

SpriteFrame* loadPictureFrame(const std::string& name, TextureResType type)
{
    if (name.empty()) {
        return nullptr;
    }
    if (type == TextureResType::PLIST) {
        return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
    Texture* texture = TextureCache::getInstance().addImage(name);
    if (!texture) {
        ENGINE_LOG("ui", "picture %s not found", name.c_str());
        return nullptr;
    }
    return SpriteFrame::create(texture, Rect(0, 0, float(texture->getWidth()), float(texture->getHeight())));
}

namespace {

// One piece of the picture stretched over quad, from the cache when it has the piece under
// this transform.
void drawPiece(Renderer& renderer, TransformedCopy* cache, const SpriteFrame* frame, const PixelView& pixels,
               const AffineTransform& world, const Rect& quad, const Color3B& tint, uint8_t opacity)
{
    if (cache) {
        const AffineTransform t = renderer.pixelsToTarget(pixels.width, pixels.height, world, quad, false, false);
        if (!Painter::isWholePixelShift(t)) {
            // The frame is kept alive with the copy, so its address names the same pixels.
            auto* owner = const_cast<SpriteFrame*>(frame);
            if (const TransformedCopy::Placed* moved =
                    cache->get(pixels, reinterpret_cast<uintptr_t>(frame), t, owner)) {
                renderer.drawPixelsAt(moved->pixels, moved->x, moved->y, tint, opacity);
                return;
            }
        }
    }
    renderer.drawPixels(pixels, world, quad, tint, opacity);
}

PixelView subView(const PixelView& whole, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0) {
        return {};
    }
    return {whole.pixels + static_cast<std::ptrdiff_t>(y) * (whole.stride / 4) + x, w, h, whole.stride};
}

void drawStretched(Renderer& renderer, const AffineTransform& world, const SpriteFrame* frame, const PixelView& pixels,
                   const Rect& area, const Color3B& tint, uint8_t opacity, TransformedCopy* cache)
{
    const Size& original = frame->getOriginalSize();
    if (original.width <= 0 || original.height <= 0) {
        return;
    }
    const float sx = area.size.width / original.width, sy = area.size.height / original.height;
    const float w = float(pixels.width), h = float(pixels.height);
    const Vec2& offset = frame->getOffset();
    const Rect quad(area.getMinX() + ((original.width - w) / 2 + offset.x) * sx,
                    area.getMinY() + ((original.height - h) / 2 + offset.y) * sy, w * sx, h * sy);
    drawPiece(renderer, cache, frame, pixels, world, quad, tint, opacity);
}

// Splits `total` destination units into the three bands of a slice axis whose source caps
// are `low` and `high` pixels: the caps keep their size unless they do not fit together.
void bands(float total, int low, int high, float out[4])
{
    float lo = float(low), hi = float(high);
    if (lo + hi > total && lo + hi > 0) {
        const float k = total / (lo + hi);
        lo *= k;
        hi *= k;
    }
    out[0] = 0;
    out[1] = lo;
    out[2] = total - hi;
    out[3] = total;
}

} // namespace

void drawPicture(Renderer& renderer, const AffineTransform& world, const SpriteFrame* frame, const Rect& area,
                 bool scale9, const Rect& capInsets, const Color3B& tint, uint8_t opacity, PictureCache* cache)
{
    const PixelView pixels = framePixels(frame);
    if (pixels.empty() || opacity == 0 || area.size.width <= 0 || area.size.height <= 0) {
        return;
    }
    if (!scale9) {
        drawStretched(renderer, world, frame, pixels, area, tint, opacity, cache ? &cache->pieces[0] : nullptr);
        return;
    }
    const int w = pixels.width, h = pixels.height;
    int cx, cy, cw, ch;
    if (capInsets.size.width <= 0 || capInsets.size.height <= 0) {
        cx = w / 3;
        cy = h / 3;
        cw = w - 2 * cx;
        ch = h - 2 * cy;
    } else {
        cx = std::clamp(static_cast<int>(std::lround(capInsets.getMinX())), 0, w);
        cy = std::clamp(static_cast<int>(std::lround(capInsets.getMinY())), 0, h);
        cw = std::clamp(static_cast<int>(std::lround(capInsets.size.width)), 0, w - cx);
        ch = std::clamp(static_cast<int>(std::lround(capInsets.size.height)), 0, h - cy);
    }
    // Source columns left to right; source rows top to bottom.
    const int srcX[4] = {0, cx, cx + cw, w};
    const int srcY[4] = {0, cy, cy + ch, h};
    // Destination columns left to right; rows bottom to top (y up), so the bottom band
    // shows the last source rows.
    float dstX[4], dstY[4];
    bands(area.size.width, cx, w - cx - cw, dstX);
    bands(area.size.height, h - cy - ch, cy, dstY);
    for (int row = 0; row < 3; ++row) {
        const int srcRow = 2 - row;
        for (int col = 0; col < 3; ++col) {
            const int x0 = srcX[col], x1 = srcX[col + 1], y0 = srcY[srcRow], y1 = srcY[srcRow + 1];
            const Rect quad(area.getMinX() + dstX[col], area.getMinY() + dstY[row], dstX[col + 1] - dstX[col],
                            dstY[row + 1] - dstY[row]);
            if (x1 <= x0 || y1 <= y0 || quad.size.width <= 0 || quad.size.height <= 0) {
                continue;
            }
            // Filtering a stretched slice on its own would fade its borders into transparency
            // and show seams. So each slice reads one more pixel of its neighbours where the
            // picture has one, and is clipped to its own place.
            const int left = x0 > 0 ? 1 : 0, right = x1 < w ? 1 : 0;
            const int top = y0 > 0 ? 1 : 0, bottom = y1 < h ? 1 : 0;
            const float kx = quad.size.width / float(x1 - x0), ky = quad.size.height / float(y1 - y0);
            const PixelView piece =
                subView(pixels, x0 - left, y0 - top, x1 - x0 + left + right, y1 - y0 + top + bottom);
            const Rect grown(quad.getMinX() - left * kx, quad.getMinY() - bottom * ky,
                             quad.size.width + (left + right) * kx, quad.size.height + (top + bottom) * ky);
            renderer.pushClipRect(world, quad);
            drawPiece(renderer, cache ? &cache->pieces[row * 3 + col] : nullptr, frame, piece, world, grown, tint,
                      opacity);
            renderer.popClip();
        }
    }
}

} // namespace engine
