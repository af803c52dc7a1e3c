#include "engine/render/FramePixels.h"

#include "engine/texture/SpriteFrame.h"
#include "engine/texture/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelView framePixels(const SpriteFrame* frame)
{
    const Texture* texture = frame ? frame->getTexture() : nullptr;
    if (!texture) {
        return {};
    }
    const Rect& rect = frame->getRect();
    const int x0 = std::clamp(static_cast<int>(std::lround(rect.getMinX())), 0, texture->getWidth());
    const int y0 = std::clamp(static_cast<int>(std::lround(rect.getMinY())), 0, texture->getHeight());
    const int x1 = std::clamp(static_cast<int>(std::lround(rect.getMaxX())), x0, texture->getWidth());
    const int y1 = std::clamp(static_cast<int>(std::lround(rect.getMaxY())), y0, texture->getHeight());
    return {texture->getPixels() + static_cast<std::ptrdiff_t>(y0) * texture->getWidth() + x0, x1 - x0, y1 - y0,
            texture->getWidth() * 4};
}

} // namespace engine
