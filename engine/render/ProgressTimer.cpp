/*
 * Shows part of a sprite by clipping: getShownRect turns percentage, midpoint and change rate into
 * a rectangle, and draw paints the sprite's whole picture inside it. The sprite is retained but
 * not added as a child, so this node copies its size and mixes in its colour and opacity itself.
 */
#include "engine/render/ProgressTimer.h"

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    if (!sprite) {
        return nullptr;
    }
    auto* timer = new ProgressTimer();
    if (!timer->init()) {
        delete timer;
        return nullptr;
    }
    timer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer()
{
    if (m_sprite) {
        m_sprite->release();
    }
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (sprite == m_sprite) {
        return;
    }
    if (sprite) {
        // Retained before the old sprite is released, in case the old one holds the last reference
        // to the new one.
        sprite->retain();
    }
    if (m_sprite) {
        m_sprite->release();
    }
    m_sprite = sprite;
    markDrawChanged();
    setContentSize(m_sprite ? m_sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage)
{
    const float clamped = std::clamp(percentage, 0.0f, 100.0f);
    if (clamped != m_percentage) {
        m_percentage = clamped;
        markDrawChanged();
    }
}

Rect ProgressTimer::getShownRect() const
{
    const float p = m_percentage / 100;
    auto span = [p](float midpoint, float rate, float& low, float& high) {
        // With p = 0.25, rate 1 and midpoint 0.5, f is 0.25 and the span runs from 0.375 to 0.625.
        // Rate 0 gives f = 1, the full axis at any percentage.
        const float f = 1 - rate + rate * p;
        low = midpoint * (1 - f);
        high = midpoint + (1 - midpoint) * f;
    };
    // Held to 0..1 so that the rectangle stays within the content size.
    const Vec2 mid(std::clamp(m_midpoint.x, 0.0f, 1.0f), std::clamp(m_midpoint.y, 0.0f, 1.0f));
    const Vec2 rate(std::clamp(m_barChangeRate.x, 0.0f, 1.0f), std::clamp(m_barChangeRate.y, 0.0f, 1.0f));
    float x0, x1, y0, y1;
    span(mid.x, rate.x, x0, x1);
    span(mid.y, rate.y, y0, y1);
    const Size& size = getContentSize();
    return Rect(x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height);
}

Rect ProgressTimer::getDrawnBounds(const AffineTransform& world) const
{
    return m_sprite ? worldBox(world, getShownRect()) : Rect();
}

uint64_t ProgressTimer::getDrawVersion() const
{
    // draw mixes in the sprite's colour and opacity, so a change to either has to show in this
    // node's version too.
    return m_sprite ? drawVersionWith(m_sprite->getDrawVersion(), m_sprite->getColor(), m_sprite->getOpacity())
                    : Node::getDrawVersion();
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world)
{
    if (!m_sprite) {
        return;
    }
    const Rect shown = getShownRect();
    if (shown.size.width <= 0 || shown.size.height <= 0) {
        return;
    }
    // Adding 127 rounds to the nearest value, and 255 times 255 stays 255.
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    const Color3B& own = getDisplayedColor();
    const Color3B& pic = m_sprite->getColor();
    // The cases with nothing to show return before this push, so it is always matched by the pop
    // below.
    renderer.pushClipRect(world, shown);
    m_sprite->drawPicture(renderer, world, Color3B(mul(own.r, pic.r), mul(own.g, pic.g), mul(own.b, pic.b)),
                          mul(getDisplayedOpacity(), m_sprite->getOpacity()));
    renderer.popClip();
}

} // namespace engine
