/*
 * Keeps an ordered list of widgets beside the inner container that parents them, and derives every
 * position from that order. Each change to the items, margin, gravity, direction or size ends in
 * doLayout, which measures the items, sizes the container and then places them one after another.
 * The list and the container's children must change together.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine {

ListView* ListView::create()
{
    auto* view = new ListView();
    view->init();
    view->autorelease();
    return view;
}

void ListView::pushBackCustomItem(Widget* item)
{
    insertCustomItem(item, static_cast<int>(m_items.size()));
}

void ListView::insertCustomItem(Widget* item, int index)
{
    // Null is ignored, and so is a widget already listed, so an item has one place in the list.
    if (!item || getIndex(item) >= 0) {
        return;
    }
    // With three items, index 9 appends at 3 and index -2 inserts at 0.
    const int at = std::clamp(index, 0, static_cast<int>(m_items.size()));
    m_items.insert(m_items.begin() + at, item);
    getInnerContainer()->addChild(item);
    doLayout();
}

void ListView::removeItem(int index)
{
    Widget* item = getItem(index);
    if (!item) {
        return;
    }
    // The entry goes first, as removing the child may free the widget and leave a dangling pointer
    // here.
    m_items.erase(m_items.begin() + index);
    getInnerContainer()->removeChild(item, true);
    doLayout();
}

void ListView::removeLastItem()
{
    // On an empty list this passes -1, for which getItem gives null and nothing happens.
    removeItem(static_cast<int>(m_items.size()) - 1);
}

void ListView::removeAllItems()
{
    for (Widget* item : std::vector<Widget*>(m_items)) {
        getInnerContainer()->removeChild(item, true);
    }
    m_items.clear();
    doLayout();
}

Widget* ListView::getItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return nullptr;
    }
    return m_items[static_cast<std::size_t>(index)];
}

int ListView::getIndex(const Widget* item) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void ListView::setItemsMargin(float margin)
{
    m_margin = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity)
{
    m_gravity = gravity;
    doLayout();
}

void ListView::setDirection(Direction direction)
{
    // Stored before the layout, which reads it back; anything but HORIZONTAL is laid out as a
    // vertical list.
    ScrollView::setDirection(direction);
    doLayout();
}

void ListView::setContentSize(const Size& size)
{
    ScrollView::setContentSize(size);
    if (getInnerContainer()) {
        doLayout();
    }
}

void ListView::doLayout()
{
    const bool horizontal = getDirection() == Direction::HORIZONTAL;
    const Size& view = getContentSize();
    const auto boxOf = [](const Widget* item) {
        const Size& size = item->getContentSize();
        return Size(size.width * std::fabs(item->getScaleX()), size.height * std::fabs(item->getScaleY()));
    };
    float length = 0;
    // The margin counts between items only: three items 40 high with margin 10 give 140.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Size box = boxOf(m_items[i]);
        length += (horizontal ? box.width : box.height) + (i > 0 ? m_margin : 0);
    }
    setInnerContainerSize(horizontal ? Size(length, view.height) : Size(view.width, length));
    // Read back because the container never gets smaller than the view: one item 40 high in a view
    // of 100 starts from 100 and gets bottom 60, at the top.
    const Size& inner = getInnerContainerSize();
    // Cursor: the left edge of the next item (horizontal) or the top edge (vertical).
    float cursor = horizontal ? 0 : inner.height;
    for (Widget* item : m_items) {
        const Size box = boxOf(item);
        float left, bottom;
        if (horizontal) {
            left = cursor;
            cursor += box.width + m_margin;
            switch (m_gravity) {
            case Gravity::TOP:
                bottom = inner.height - box.height;
                break;
            case Gravity::BOTTOM:
                bottom = 0;
                break;
            default:
                bottom = (inner.height - box.height) / 2;
                break;
            }
        } else {
            bottom = cursor - box.height;
            cursor = bottom - m_margin;
            switch (m_gravity) {
            case Gravity::LEFT:
                left = 0;
                break;
            case Gravity::RIGHT:
                left = inner.width - box.width;
                break;
            // A gravity meant for the other direction also ends up here and centres the item.
            default:
                left = (inner.width - box.width) / 2;
                break;
            }
        }
        // setPosition places the anchor point, so its share of the scaled box is added to the
        // corner.
        const Vec2& anchor = item->getAnchorPoint();
        item->setPosition(left + anchor.x * box.width, bottom + anchor.y * box.height);
    }
}

} // namespace engine
