#include "engine/ui/ScrollBar.h"

#include "engine/render/Renderer.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace engine {

namespace {

constexpr Color4B BAR_COLOR{52, 65, 87, 150};
constexpr float MIN_LENGTH = 8;

// Start and length of a bar on an axis of `view` points over `inner` points, the container
// at `offset` (≤ 0 in range).
void barSpan(float view, float inner, float offset, float& start, float& length)
{
    length = std::max(MIN_LENGTH, view * view / inner);
    const float shown = std::clamp(-offset / (inner - view), 0.0f, 1.0f);
    start = shown * (view - length);
}

} // namespace

ScrollBar* ScrollBar::create(ScrollView* owner)
{
    auto* bar = new ScrollBar(owner);
    bar->init();
    bar->autorelease();
    return bar;
}

uint64_t ScrollBar::getDrawVersion() const
{
    return drawVersionWith(m_owner->getContentSize(), m_owner->getInnerContainerSize(),
                           m_owner->getInnerContainerPosition(), m_owner->getDirection());
}

void ScrollBar::draw(Renderer& renderer, const AffineTransform& world)
{
    const Size& view = m_owner->getContentSize();
    const Size& inner = m_owner->getInnerContainerSize();
    const Vec2& position = m_owner->getInnerContainerPosition();
    const ScrollView::Direction direction = m_owner->getDirection();
    const Color4B color(BAR_COLOR.r, BAR_COLOR.g, BAR_COLOR.b,
                        static_cast<uint8_t>(BAR_COLOR.a * getDisplayedOpacity() / 255));
    const bool vertical = direction == ScrollView::Direction::VERTICAL || direction == ScrollView::Direction::BOTH;
    const bool horizontal = direction == ScrollView::Direction::HORIZONTAL || direction == ScrollView::Direction::BOTH;
    if (vertical && inner.height > view.height) {
        float start, length;
        // Top of the container in view when its y is at the lowest: the bar at the top.
        barSpan(view.height, inner.height, view.height - inner.height - position.y, start, length);
        renderer.fillRect(world, Rect(view.width - WIDTH - MARGIN, view.height - start - length, WIDTH, length), color);
    }
    if (horizontal && inner.width > view.width) {
        float start, length;
        barSpan(view.width, inner.width, position.x, start, length);
        renderer.fillRect(world, Rect(start, MARGIN, length, WIDTH), color);
    }
}

} // namespace engine
