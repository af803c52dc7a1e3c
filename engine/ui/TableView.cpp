/*
 * Builds a column of cells from a data source in one pass and turns touches into highlight,
 * unhighlight and tap reports to the delegate. reloadData fills two parallel vectors, the cells
 * and their bottom offsets, and the lookups read the cells from there; rows are not recycled while
 * scrolling. A press is one remembered cell pointer, set when a touch begins and cleared through
 * endPress by a drag, release, cancel or reload. create builds no rows itself, so the table stays
 * empty until reloadData is called.
 */
#include "engine/ui/TableView.h"

#include "engine/scene/Touch.h"

#include <algorithm>

namespace engine {

TableCell* TableCell::create()
{
    auto* cell = new TableCell();
    cell->init();
    cell->autorelease();
    return cell;
}

TableView* TableView::create(TableDataSource* source, const Size& viewSize)
{
    auto* view = new TableView();
    view->init();
    view->setDirection(Direction::VERTICAL);
    view->setContentSize(viewSize);
    view->setDataSource(source);
    view->autorelease();
    return view;
}

void TableView::reloadData()
{
    // The press ends while its cell still exists, so the delegate gets a live cell to unhighlight
    // and m_pressed cannot outlast the removal below.
    endPress();
    Layout* inner = getInnerContainer();
    for (TableCell* cell : m_cells) {
        if (cell)
            inner->removeChild(cell, true);
    }
    m_cells.clear();
    m_bottoms.clear();
    const int count = m_source ? std::max(0, m_source->numberOfCells(this)) : 0;
    std::vector<Size> sizes;
    float total = 0;
    // Heights are summed first because the container's height must be known before rows go in.
    // Heights 50, 30 and 20 give bottoms 0, 50 and 80 and a total of 100.
    for (int i = 0; i < count; ++i) {
        sizes.push_back(m_source->cellSize(this, i));
        m_bottoms.push_back(total);
        total += sizes.back().height;
    }
    setInnerContainerSize(Size(getContentSize().width, total));
    for (int i = 0; i < count; ++i) {
        TableCell* cell = m_source->cellAtIndex(this, i);
        if (cell) {
            cell->setIndex(i);
            cell->setContentSize(sizes[static_cast<std::size_t>(i)]);
            cell->setPosition(Vec2(0, m_bottoms[static_cast<std::size_t>(i)]));
            inner->addChild(cell);
        }
        // A null cell is stored too, which keeps a cell's position in the vector equal to its
        // index.
        m_cells.push_back(cell);
    }
    jumpToTop();
}

TableCell* TableView::cellAtIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_cells.size()))
        return nullptr;
    return m_cells[static_cast<std::size_t>(index)];
}

TableCell* TableView::cellAt(const Vec2& worldPoint) const
{
    // Cell boxes are in the inner container's space, so converting the point there accounts for
    // the scroll offset.
    const Vec2 local = getInnerContainer()->convertToNodeSpace(worldPoint);
    for (TableCell* cell : m_cells) {
        if (cell && cell->getBoundingBox().containsPoint(local))
            return cell;
    }
    return nullptr;
}

bool TableView::onTouchBegan(Touch* touch, Event* event)
{
    if (!ScrollView::onTouchBegan(touch, event))
        return false;
    endPress();
    m_pressLocation = touch->getLocation();
    m_pressed = cellAt(m_pressLocation);
    if (m_pressed && m_delegate)
        m_delegate->cellHighlighted(this, m_pressed);
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event)
{
    RefGuard<TableView> guard(this);
    ScrollView::onTouchMoved(touch, event);
    // The distance is measured from where the press began, not from the last move, so slow drags
    // add up. Moving back does not restore the press.
    if (m_pressed && touch->getLocation().distance(m_pressLocation) > CHILD_CANCEL_DISTANCE)
        endPress();
}

void TableView::onTouchEnded(Touch* touch, Event* event)
{
    RefGuard<TableView> guard(this);
    ScrollView::onTouchEnded(touch, event);
    // Read after the base handler: if a reload happened in there, this is null and no tap is
    // reported.
    TableCell* cell = m_pressed;
    if (!cell)
        return;
    // The delegate may reload the table, which frees the cell.
    RefGuard<TableCell> keep(cell);
    endPress();
    if (m_delegate)
        m_delegate->cellTouched(this, cell);
}

void TableView::onTouchCancelled(Touch* touch, Event* event)
{
    RefGuard<TableView> guard(this);
    ScrollView::onTouchCancelled(touch, event);
    endPress();
}

void TableView::endPress()
{
    TableCell* cell = m_pressed;
    m_pressed = nullptr;
    if (cell && m_delegate)
        m_delegate->cellUnhighlighted(this, cell);
}

} // namespace engine
