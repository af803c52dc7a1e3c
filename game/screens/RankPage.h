#pragma once

#include "engine/ui/TableView.h"
#include "game/services/LBMgr.h"
#include "game/ui/BaseLayer.h"

#include <optional>

namespace engine {
class Label;
}
class LBUI;

// The ranking page of the leaderboard panel: one leaderboard's name, the player's own best or
// a login button, and its players below a separator row with the player total.
class RankPage : public BaseLayer, public engine::TableDataSource, public engine::TableDelegate {
public:
    static constexpr float TABLE_HEIGHT = 0.82f;
    static constexpr float ROW_HEIGHT = 0.1f;
    static constexpr float SLIDE_SECONDS = 0.2f;
    static constexpr const char* NAME = "RankPage";

    static RankPage* create(LBUI* panel);
    ~RankPage() override;
    bool init(LBUI* panel);

    // Shows the leaderboard of list position (count - 1 - position); nothing with no
    // leaderboard there.
    void reload(long position);
    void back();
    void retrieveGlobalCallback(engine::Ref* object);

    int numberOfCells(engine::TableView* table) override;
    engine::Size cellSize(engine::TableView* table, int index) override;
    engine::TableCell* cellAtIndex(engine::TableView* table, int index) override;
    void cellTouched(engine::TableView*, engine::TableCell*) override {}
    void cellHighlighted(engine::TableView*, engine::TableCell*) override {}
    void cellUnhighlighted(engine::TableView*, engine::TableCell*) override {}

    long getShownPosition() const { return m_position; }
    engine::Label* getTitleLabel() const { return m_titleLabel; }
    engine::TableView* getTableView() const { return m_tableView; }

protected:
    RankPage() = default;

private:
    // The leaderboard shown, when the position names one.
    std::optional<LBMgr::Leaderboard> shown() const;
    void addOwnRank();
    engine::TableCell* playerCell(const LBMgr::Player& player) const;
    engine::TableCell* separatorCell(const LBMgr::Leaderboard& board) const;

    LBUI* m_lbui = nullptr;
    engine::Label* m_titleLabel = nullptr;
    long m_position = 0;
    engine::TableView* m_tableView = nullptr;
};
