/*
 * Creates a panel and paints its optional solid background, combining the panel's own colour and
 * opacity with the displayed ones.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"

namespace engine {

Layout* Layout::create()
{
    auto* layout = new Layout();
    layout->init();
    layout->autorelease();
    return layout;
}

bool Layout::init()
{
    if (!Widget::init()) {
        return false;
    }
    // Set after the base init, so this anchor stands whatever that init chose.
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void Layout::draw(Renderer& renderer, const AffineTransform& world)
{
    if (m_backGroundColorType != BackGroundColorType::SOLID) {
        return;
    }
    // Scales two 0..255 values and rounds down: 128 with 128 gives 16384 / 255 = 64. Small
    // products reach 0, and then nothing is drawn.
    const auto opacity = static_cast<uint8_t>(m_backGroundColorOpacity * getDisplayedOpacity() / 255);
    if (opacity == 0) {
        return;
    }
    const Color3B& tint = getDisplayedColor();
    // Each channel is tinted the same way: 200 under a tint of 128 becomes 100.
    const Color4B color(static_cast<uint8_t>(m_backGroundColor.r * tint.r / 255),
                        static_cast<uint8_t>(m_backGroundColor.g * tint.g / 255),
                        static_cast<uint8_t>(m_backGroundColor.b * tint.b / 255), opacity);
    renderer.fillRect(world, Rect(Vec2::ZERO, getContentSize()), color);
}

} // namespace engine
