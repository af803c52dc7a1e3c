/*
 * Models a stage as blocks with colours and exchange marks, and searches for a winning line of
 * moves. A Picture turns its rows into index lists once; after that move() changes only colours
 * and marks, recolouring whole regions and spreading marks over what has joined. ColourRules
 * decides what an ordinary dyeing gives. canWinWithin() tries each move on a copy, drops lost
 * states and remembers positions already searched in vain.
 */
#include "tests/content/StageRules.h"

#include <algorithm>
#include <set>
#include <unordered_map>

bool ColourRules::isPrimary(const std::string& id) const
{
    for (const ColourRow& row : m_rows)
        if (row.id == id)
            return row.primary;
    return false;
}

std::string ColourRules::mix(const std::string& a, const std::string& b) const
{
    std::string found;
    for (const ColourRow& row : m_rows)
        if (!row.primary && ((row.member1 == a && row.member2 == b) || (row.member1 == b && row.member2 == a)))
            found = row.id;
    return found;
}

// Two primaries mix; in all other cases the dye replaces the block's colour. A primary pair
// without a table row gives an empty colour.
std::string ColourRules::dyeColour(const std::string& dye, const std::string& block) const
{
    if (isPrimary(dye) && isPrimary(block))
        return mix(dye, block);
    return dye;
}

// Only the address of rules is kept, so it must outlive this Picture and its copies.
Picture::Picture(std::vector<PieceRow> rows, int parts, const ColourRules& rules)
    : m_rows(std::move(rows)), m_parts(parts), m_rules(&rules)
{
    for (const PieceRow& row : m_rows) {
        std::vector<int> listed;
        // Listed ids that match no block are dropped. Links stay one-way: if A lists B but B does
        // not list A, B's own list does not lead back to A.
        for (const std::string& id : row.adjacents) {
            const int n = find(id);
            if (n >= 0)
                listed.push_back(n);
        }
        m_neighbours.push_back(std::move(listed));
        m_colours.push_back(row.colour);
        m_marks.push_back(row.exchange);
    }
}

int Picture::find(const std::string& id) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return static_cast<int>(i);
    return -1;
}

std::vector<int> Picture::region(int block) const
{
    std::vector<int> region;
    std::vector<bool> seen(m_rows.size(), false);
    // Depth first in list order, as the stage grows its regions.
    auto visit = [&](auto&& self, int b) -> void {
        seen[b] = true;
        region.push_back(b);
        for (int n : m_neighbours[b])
            if (!seen[n] && m_colours[n] == m_colours[b])
                self(self, n);
    };
    visit(visit, block);
    return region;
}

void Picture::spreadMarks(int block)
{
    const std::vector<int> r = region(block);
    if (std::any_of(r.begin(), r.end(), [&](int b) { return m_marks[b]; }))
        for (int b : r)
            m_marks[b] = true;
}

bool Picture::move(int lift, int tap, bool dyeProp)
{
    if (m_colours[lift] == m_colours[tap])
        return false;
    if (!dyeProp && part(lift) != part(tap))
        return false;
    // Colours and regions are taken before anything is recoloured; afterwards the two regions
    // could merge with each other or with their neighbours.
    const std::string lifted = m_colours[lift];
    const std::string tapped = m_colours[tap];
    const std::vector<int> a = region(lift);
    const std::vector<int> b = region(tap);
    if (dyeProp) {
        m_marks[lift] = m_marks[tap] = false;
        for (int x : b)
            m_colours[x] = lifted;
        for (int x : b)
            spreadMarks(x);
        return true;
    }
    if (m_marks[lift] || m_marks[tap]) {
        // The exchange: both regions swap colours, never mixing.
        const bool keepMarks = m_marks[lift] && m_marks[tap];
        for (int x : b) {
            m_colours[x] = lifted;
            if (!keepMarks)
                m_marks[x] = false;
        }
        for (int x : a) {
            m_colours[x] = tapped;
            m_marks[x] = false;
        }
        for (int x : b)
            spreadMarks(x);
        for (int x : a)
            spreadMarks(x);
        return true;
    }
    for (int x : b)
        m_colours[x] = m_rules->dyeColour(lifted, m_colours[x]);
    for (int x : b)
        spreadMarks(x);
    return true;
}

bool Picture::isWon() const
{
    // A picture without blocks counts as won, since all_of is true for an empty range.
    return std::all_of(m_colours.begin(), m_colours.end(), [&](const std::string& c) { return c == m_colours[0]; });
}

bool Picture::isLostByParts() const
{
    if (m_parts < 1 || isWon())
        return false;
    // Parts count from 1, so slot 0 stays unused. A part with no blocks keeps its true flag and
    // does not prevent a loss.
    std::vector<std::string> colour(static_cast<std::size_t>(m_parts) + 1);
    std::vector<bool> seen(colour.size(), false), single(colour.size(), true);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int p = m_rows[i].part;
        if (p < 1 || p > m_parts)
            continue;
        if (!seen[p] || colour[p].empty()) {
            colour[p] = m_colours[i];
            seen[p] = true;
        } else if (m_colours[i] != colour[p]) {
            single[p] = false;
        }
    }
    return std::all_of(single.begin() + 1, single.end(), [](bool s) { return s; });
}

std::size_t Picture::colourCount() const
{
    return std::set<std::string>(m_colours.begin(), m_colours.end()).size();
}

std::string Picture::key() const
{
    std::string k;
    for (std::size_t i = 0; i < m_colours.size(); ++i)
        k += m_colours[i] + (m_marks[i] ? "*," : ",");
    return k;
}

namespace {

// The blocks to try as the lifted and the tapped block: one per region, a marked and an
// unmarked one apart, since only the two tapped blocks' marks decide an exchange.
std::vector<int> tapChoices(const Picture& p, std::size_t& regions)
{
    std::vector<int> taps;
    std::vector<bool> done(p.size(), false);
    regions = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (done[i])
            continue;
        ++regions;
        bool marked = false, plain = false;
        for (int b : p.region(static_cast<int>(i))) {
            done[b] = true;
            // A region of blocks 0, 1 and 2 with only 1 marked yields taps 0 and 1 and counts as
            // one region.
            bool& seen = p.exchange(b) ? marked : plain;
            if (!seen)
                taps.push_back(b);
            seen = true;
        }
    }
    return taps;
}

struct Search {
    // The most moves left with which a state was already searched in vain.
    std::unordered_map<std::string, int> failed;

    bool win(const Picture& p, int left)
    {
        // An empty picture ends here too, so the colour count below is at least 1 and its
        // subtraction cannot wrap. With 4 colours and 2 moves left, 3 > 2 ends the search.
        if (p.isWon())
            return true;
        // A move recolours one region, so it removes at most one colour.
        if (left <= 0 || p.colourCount() - 1 > static_cast<std::size_t>(left))
            return false;
        const std::string key = p.key();
        const auto found = failed.find(key);
        // A failure with more moves left covers one with fewer: a stored 5 rules out 3, but not 6.
        if (found != failed.end() && found->second >= left)
            return false;
        std::size_t regions = 0;
        const std::vector<int> taps = tapChoices(p, regions);
        std::vector<std::pair<std::size_t, Picture>> next;
        for (int lift : taps)
            for (int tap : taps) {
                Picture after = p;
                if (!after.move(lift, tap) || after.isLostByParts())
                    continue;
                std::size_t afterRegions = 0;
                tapChoices(after, afterRegions);
                // Colours outweigh regions as long as there are fewer than 1000 regions: 3 colours
                // and 12 regions score 3012, ahead of 4 colours and 5 regions at 4005.
                next.emplace_back(after.colourCount() * 1000 + afterRegions, std::move(after));
            }
        // The moves that leave the fewest colours and regions first.
        std::stable_sort(next.begin(), next.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [score, after] : next)
            if (win(after, left - 1))
                return true;
        failed[key] = left;
        return false;
    }
};

} // namespace

bool canWinWithin(const Picture& start, int maxMoves)
{
    // The table of failures starts empty for each call, since its keys hold only colours and
    // marks, not which picture they belong to.
    Search search;
    return search.win(start, maxMoves);
}
