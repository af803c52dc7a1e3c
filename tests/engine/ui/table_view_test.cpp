#include "ui_fixture.h"

#include "engine/ui/TableView.h"

using namespace uitest;

namespace {

// A 200x300 table at (100, 200) whose rows are 100 high, with a log of what it reports.
class TableViewTest : public UiTest, public TableDataSource, public TableDelegate {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        table = TableView::create(this, Size(200, 300));
        table->setPosition(100, 200);
        table->setDelegate(this);
        scene->addChild(table);
    }

    int numberOfCells(TableView*) override { return rows; }
    Size cellSize(TableView*, int) override { return Size(200, 100); }
    TableCell* cellAtIndex(TableView*, int index) override
    {
        built.push_back(index);
        return index == emptyRow ? nullptr : TableCell::create();
    }
    void cellTouched(TableView* t, TableCell* cell) override
    {
        log.push_back("touched " + std::to_string(cell->getIndex()));
        if (reloadOnTouch)
            t->reloadData();
    }
    void cellHighlighted(TableView*, TableCell* cell) override
    {
        log.push_back("on " + std::to_string(cell->getIndex()));
    }
    void cellUnhighlighted(TableView*, TableCell* cell) override
    {
        log.push_back("off " + std::to_string(cell->getIndex()));
    }

    // The world point of the middle of a row, as the table stands now.
    Vec2 rowCentre(int index) const
    {
        return table->getInnerContainer()->convertToWorldSpace(Vec2(100, 100.0f * index + 50));
    }
    static void tap(const Vec2& p)
    {
        down(p);
        up(p);
    }

    TableView* table = nullptr;
    int rows = 5;
    int emptyRow = -1;
    bool reloadOnTouch = false;
    std::vector<int> built;
};

// Index 0 is the lowest row; a reload builds each row once and shows the top of the content.
TEST_F(TableViewTest, RowsStackFromTheBottomAndTheTopShowsFirst)
{
    table->reloadData();
    EXPECT_EQ(built, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(table->numberOfCells(), 5);
    EXPECT_EQ(table->getInnerContainerSize(), Size(200, 500));
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(table->cellAtIndex(i), nullptr);
        EXPECT_EQ(table->cellAtIndex(i)->getPosition(), Vec2(0, 100.0f * i));
        EXPECT_EQ(table->cellAtIndex(i)->getIndex(), i);
    }
    EXPECT_EQ(table->cellAtIndex(5), nullptr);
    EXPECT_EQ(table->getInnerContainerPosition(), Vec2(0, -200)) << "rows 2 to 4 in the window";

    rows = 2;
    built.clear();
    table->reloadData();
    EXPECT_EQ(built, (std::vector<int>{0, 1}));
    EXPECT_EQ(table->getInnerContainer()->getChildrenCount(), 2u) << "the old rows went";
    EXPECT_EQ(table->getInnerContainerSize(), Size(200, 300)) << "never smaller than the window";
}

// No rows at all, and a row its source leaves empty.
TEST_F(TableViewTest, EmptyTablesAndEmptyRows)
{
    rows = 0;
    table->reloadData();
    EXPECT_EQ(table->numberOfCells(), 0);
    tap(Vec2(200, 350));
    EXPECT_TRUE(log.empty());

    rows = 3;
    emptyRow = 1;
    table->reloadData();
    EXPECT_EQ(table->cellAtIndex(1), nullptr);
    tap(rowCentre(1));
    EXPECT_TRUE(log.empty()) << "nothing stands there";
    tap(rowCentre(2));
    EXPECT_EQ(log, (std::vector<std::string>{"on 2", "off 2", "touched 2"}));
}

// A tap reports its row; a drag scrolls instead and only ends the highlight; a tap whose
// delegate reloads the table survives the loss of its row.
TEST_F(TableViewTest, TapsTouchARowAndDragsDoNot)
{
    table->reloadData();
    tap(rowCentre(3));
    EXPECT_EQ(log, (std::vector<std::string>{"on 3", "off 3", "touched 3"}));

    log.clear();
    const Vec2 from = rowCentre(3);
    down(from);
    move(from + Vec2(0, -30));
    up(from + Vec2(0, -30));
    EXPECT_EQ(log, (std::vector<std::string>{"on 3", "off 3"}));

    log.clear();
    reloadOnTouch = true;
    tap(rowCentre(4));
    EXPECT_EQ(log, (std::vector<std::string>{"on 4", "off 4", "touched 4"}));
    EXPECT_EQ(table->numberOfCells(), 5);

    log.clear();
    table->setTouchEnabled(false);
    tap(rowCentre(4));
    EXPECT_TRUE(log.empty()) << "a table that takes no touches reports none";
}

} // namespace
