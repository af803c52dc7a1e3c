#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Layout;
}
class LeaderboardPage;
class RankPage;

// The leaderboard panel: a page listing the game's leaderboards and a page with one
// leaderboard's ranking, sliding over each other inside a clipped root. With exactly one
// leaderboard it opens on that ranking. Nothing in the game opens it.
class LBUI : public BaseLayer {
public:
    static constexpr float ROOT_WIDTH = 0.88f;
    static constexpr float ROOT_HEIGHT = 0.85f;
    // Of the root's height, each of the header and the band under it.
    static constexpr float BAND_HEIGHT = 0.09f;
    static constexpr float OPEN_SECONDS = 0.25f;
    static constexpr float CLOSE_SECONDS = 0.3f;
    static constexpr float PAGE_SLIDE_SECONDS = 0.2f;

    static LBUI* create();
    bool init() override;
    void initRoot();
    // The root grows from half its size.
    void showAction();
    // The ranking page slides in and shows the leaderboard of a list position.
    void show(int position);
    void back();

    engine::Layout* getRoot() const { return m_root; }
    LeaderboardPage* getLeaderboardPage() const { return m_leaderboardPage; }
    RankPage* getRankPage() const { return m_rankPage; }

protected:
    LBUI() = default;

private:
    engine::Layout* m_root = nullptr;
    LeaderboardPage* m_leaderboardPage = nullptr;
    RankPage* m_rankPage = nullptr;
};
