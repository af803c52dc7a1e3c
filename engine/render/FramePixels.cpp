/*
 * Turns a sprite frame's rect into a box of whole texture pixels, then gives either a view of
 * those pixels or their alpha runs. Both use the same box, so run columns and rows match those of
 * the view.
 */
#include "engine/render/FramePixels.h"

#include "engine/texture/SpriteFrame.h"
#include "engine/texture/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The frame's rect in whole texture pixels, clipped to the texture.
bool frameBox(const SpriteFrame* frame, int& x0, int& y0, int& x1, int& y1)
{
    const Texture* texture = frame ? frame->getTexture() : nullptr;
    if (!texture) {
        return false;
    }
    const Rect& rect = frame->getRect();
    x0 = std::clamp(static_cast<int>(std::lround(rect.getMinX())), 0, texture->getWidth());
    y0 = std::clamp(static_cast<int>(std::lround(rect.getMinY())), 0, texture->getHeight());
    // Using x0 as the lower bound keeps the width from going negative. In a texture 100 wide, a
    // rect from 90.4 to 120 gives 90 to 100, and one from 120 to 150 gives an empty 100 to 100.
    x1 = std::clamp(static_cast<int>(std::lround(rect.getMaxX())), x0, texture->getWidth());
    y1 = std::clamp(static_cast<int>(std::lround(rect.getMaxY())), y0, texture->getHeight());
    return true;
}

} // namespace

PixelView framePixels(const SpriteFrame* frame)
{
    int x0, y0, x1, y1;
    if (!frameBox(frame, x0, y0, x1, y1)) {
        return {};
    }
    const Texture* texture = frame->getTexture();
    // The view points into the texture and keeps its full row stride, so stepping down a row skips
    // the pixels beside the frame.
    return {texture->getPixels() + static_cast<std::ptrdiff_t>(y0) * texture->getWidth() + x0, x1 - x0, y1 - y0,
            texture->getWidth() * 4};
}

const AlphaRuns* frameRuns(const SpriteFrame* frame)
{
    int x0, y0, x1, y1;
    return frameBox(frame, x0, y0, x1, y1) ? &frame->getTexture()->alphaRuns(x0, y0, x1 - x0, y1 - y0) : nullptr;
}

} // namespace engine
