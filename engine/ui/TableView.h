#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine {

class TableView;

// One row of a table view, made by its data source; it knows the index it stands for.
class TableCell : public Node {
public:
    static TableCell* create();
    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }

protected:
    TableCell() = default;

private:
    int m_index = -1;
};

// What a table view shows: how many cells, how tall each is, and the cell of an index.
class TableDataSource {
public:
    virtual ~TableDataSource() = default;
    virtual int numberOfCells(TableView* table) = 0;
    virtual Size cellSize(TableView* table, int index) = 0;
    // A new cell (autoreleased) for index; null leaves that row empty.
    virtual TableCell* cellAtIndex(TableView* table, int index) = 0;
};

// What a table view reports of the player's taps on its cells.
class TableDelegate {
public:
    virtual ~TableDelegate() = default;
    // A tap (pressed and released on the cell without scrolling).
    virtual void cellTouched(TableView* table, TableCell* cell) = 0;
    // A press landed on the cell; a release, a drag or a cancel ends it.
    virtual void cellHighlighted(TableView* table, TableCell* cell) = 0;
    virtual void cellUnhighlighted(TableView* table, TableCell* cell) = 0;
};

// A vertical scroll view of rows built by a data source. Rows are stacked from the bottom of
// the content up: index 0 is the lowest. reloadData builds every row afresh and shows the top
// of the content. Neither the data source nor the delegate is owned: both must outlive the
// view, or be taken away from it first.
class TableView : public ScrollView {
public:
    static TableView* create(TableDataSource* source, const Size& viewSize);

    void setDataSource(TableDataSource* source) { m_source = source; }
    void setDelegate(TableDelegate* delegate) { m_delegate = delegate; }
    void reloadData();
    // The cell shown for index; null when there is none.
    TableCell* cellAtIndex(int index) const;
    int numberOfCells() const { return static_cast<int>(m_cells.size()); }

protected:
    TableView() = default;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    TableCell* cellAt(const Vec2& worldPoint) const;
    void endPress();

    TableDataSource* m_source = nullptr;
    TableDelegate* m_delegate = nullptr;
    // One slot per index; a null slot is a row its data source left empty.
    std::vector<TableCell*> m_cells;
    std::vector<float> m_bottoms;
    TableCell* m_pressed = nullptr;
    Vec2 m_pressLocation;
};

} // namespace engine
