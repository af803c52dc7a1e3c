/*
 * Draws a run of whole pixel columns from one end of its picture, as many as the percent covers.
 * setPercent and loadTexture change the state and ask for a redraw; draw then narrows a view of
 * the frame's pixels without copying them.
 */
#include "engine/ui/LoadingBar.h"

#include "engine/render/FramePixels.h"
#include "engine/render/Renderer.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/ui/Picture.h"

#include <algorithm>
#include <cmath>

namespace engine {

LoadingBar* LoadingBar::create()
{
    auto* bar = new LoadingBar();
    bar->init();
    bar->autorelease();
    return bar;
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent)
{
    LoadingBar* bar = create();
    bar->loadTexture(name, type);
    bar->setPercent(percent);
    return bar;
}

LoadingBar::~LoadingBar()
{
    if (m_frame) {
        m_frame->release();
    }
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type)
{
    SpriteFrame* frame = loadPictureFrame(name, type);
    if (frame) {
        // Taken before the old frame is let go, in case both are the same.
        frame->retain();
        setContentSize(frame->getOriginalSize());
    }
    if (m_frame) {
        m_frame->release();
    }
    m_frame = frame;
    markDrawChanged();
}

void LoadingBar::setPercent(float percent)
{
    // NaN counts as empty.
    const float clamped = percent > 0 ? std::min(percent, 100.0f) : 0;
    if (clamped != m_percent) {
        m_percent = clamped;
        markDrawChanged();
    }
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& world)
{
    const PixelView pixels = framePixels(m_frame);
    if (pixels.empty() || m_percent <= 0) {
        return;
    }
    const float fraction = m_percent / 100;
    // Rounded to whole columns: 25 percent of 200 pixels is 50, while 0.1 percent rounds to none
    // and draws nothing.
    const int columns = std::clamp(static_cast<int>(std::lround(pixels.width * fraction)), 0, pixels.width);
    if (columns == 0) {
        return;
    }
    const Size& size = getContentSize();
    // Computed from the columns, not the percent, so pixels keep their scale: 50 of 200 columns on
    // a bar 100 wide take 25.
    const float shownWidth = size.width * static_cast<float>(columns) / static_cast<float>(pixels.width);
    PixelView part = pixels;
    part.width = columns;
    Rect quad(0, 0, shownWidth, size.height);
    if (m_direction == Direction::RIGHT) {
        // Starts each row at its last columns; the unchanged stride still leads from row to row.
        part.pixels += pixels.width - columns;
        quad.origin.x = size.width - shownWidth;
    }
    renderer.drawPixels(part, world, quad, getDisplayedColor(), getDisplayedOpacity());
}

} // namespace engine
