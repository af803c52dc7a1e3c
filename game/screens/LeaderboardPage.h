#pragma once

#include "engine/ui/TableView.h"
#include "game/ui/BaseNode.h"

class LBUI;

// The list page of the leaderboard panel: the game's name, a link to rate it, the number of
// leaderboards and one row per leaderboard with the player's own rank; a row opens its
// ranking.
class LeaderboardPage : public BaseNode, public engine::TableDataSource, public engine::TableDelegate {
public:
    static constexpr float ROW_HEIGHT = 100;
    static constexpr float SLIDE_SECONDS = 0.2f;
    static constexpr const char* NAME = "LeaderboardPage";

    static LeaderboardPage* create(LBUI* panel);
    ~LeaderboardPage() override;
    bool init(LBUI* panel);

    void ktLeaderboardCallback(engine::Ref* object);
    // Whether the rows take taps.
    void setEnable(bool on);

    int numberOfCells(engine::TableView* table) override;
    engine::Size cellSize(engine::TableView* table, int index) override;
    engine::TableCell* cellAtIndex(engine::TableView* table, int index) override;
    void cellTouched(engine::TableView* table, engine::TableCell* cell) override;
    void cellHighlighted(engine::TableView*, engine::TableCell*) override {}
    void cellUnhighlighted(engine::TableView*, engine::TableCell*) override {}

    engine::TableView* getTableView() const { return m_tableView; }

protected:
    LeaderboardPage() = default;

private:
    LBUI* m_lbui = nullptr;
    engine::TableView* m_tableView = nullptr;
};
