/*
 * Finds the tiles of the target that need redrawing by comparing what each node drew in this pass
 * with the pass before. A pass runs begin, then note for each drawn node, then end; only after
 * that are the marks complete for touchesMarked, meetsMarked and markedBoxes. Each node carries
 * the pass and index of its latest note, which finds its earlier entry without a search.
 */
#include "engine/render/RedrawTracker.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

bool sameTransform(const AffineTransform& p, const AffineTransform& q)
{
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

} // namespace

// Rounded up, so a remainder at the right or bottom edge still gets a tile.
RedrawTracker::RedrawTracker(int width, int height)
    : m_width(width), m_height(height), m_columns((width + TILE - 1) / TILE), m_rows((height + TILE - 1) / TILE),
      m_marked(static_cast<std::size_t>(m_columns) * m_rows, 0)
{
}

void RedrawTracker::begin(bool all)
{
    // The previous pass's notes become the ones to compare with, and the older list is cleared for
    // reuse.
    m_last.swap(m_current);
    m_current.clear();
    ++m_pass;
    std::fill(m_marked.begin(), m_marked.end(), all ? 1 : 0);
    m_markedCount = all ? m_columns * m_rows : 0;
}

bool RedrawTracker::note(Node& node, const AffineTransform& placement, const Box& box)
{
    Note now{&node, node.getDrawVersion(), placement, box, false};
    Node::DrawnMark& drawn = node.drawnMark();
    bool changed = true;
    // The mark counts only if it dates from the pass just before and its entry still names this
    // node. A node that is new, skipped a pass or was already noted in this one is treated as
    // changed.
    if (drawn.pass + 1 == m_pass && drawn.index < m_last.size() && m_last[drawn.index].node == &node &&
        !m_last[drawn.index].seen) {
        Note& before = m_last[drawn.index];
        before.seen = true;
        changed = before.version != now.version || !sameTransform(before.placement, now.placement) ||
                  !(before.box == now.box);
        if (changed) {
            // The old place needs redrawing too, or a moved node would leave its former picture
            // behind.
            mark(before.box);
        }
    }
    if (changed) {
        mark(box);
    }
    drawn.pass = m_pass;
    drawn.index = static_cast<uint32_t>(m_current.size());
    m_current.push_back(now);
    return changed;
}

// Clips the box to the target; one lying wholly outside marks nothing.
void RedrawTracker::mark(const Box& box)
{
    const int x0 = std::max(0, box.x0), y0 = std::max(0, box.y0);
    const int x1 = std::min(m_width, box.x1), y1 = std::min(m_height, box.y1);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    for (int row = y0 / TILE; row <= (y1 - 1) / TILE; ++row) {
        uint8_t* tiles = m_marked.data() + static_cast<std::ptrdiff_t>(row) * m_columns;
        for (int column = x0 / TILE; column <= (x1 - 1) / TILE; ++column) {
            // Counts a tile only when it is first marked, so overlapping boxes do not inflate the
            // total.
            m_markedCount += tiles[column] == 0;
            tiles[column] = 1;
        }
    }
}

// Nodes drawn in the last pass but not noted in this one have gone, and what they covered must be
// redrawn. Called before the last note, it would also mark nodes still to come.
void RedrawTracker::end()
{
    for (const Note& before : m_last) {
        if (!before.seen) {
            mark(before.box);
        }
    }
}

// Without earlier notes, the next pass treats each node as changed, but end can no longer mark the
// places of nodes that have gone; begin(true) covers those.
void RedrawTracker::forget()
{
    m_last.clear();
    m_current.clear();
}

// Works in whole tiles, so a box can meet a mark without overlapping the change that caused it.
bool RedrawTracker::meetsMarked(const Box& box) const
{
    const int x0 = std::max(0, box.x0), y0 = std::max(0, box.y0);
    const int x1 = std::min(m_width, box.x1), y1 = std::min(m_height, box.y1);
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    for (int row = y0 / TILE; row <= (y1 - 1) / TILE; ++row) {
        const uint8_t* tiles = m_marked.data() + static_cast<std::ptrdiff_t>(row) * m_columns;
        for (int column = x0 / TILE; column <= (x1 - 1) / TILE; ++column) {
            if (tiles[column]) {
                return true;
            }
        }
    }
    return false;
}

bool RedrawTracker::touchesMarked(Node& node) const
{
    const Node::DrawnMark& drawn = node.drawnMark();
    // A node without a valid note from this pass has no known box, so the answer leans towards
    // redrawing.
    if (drawn.pass != m_pass || drawn.index >= m_current.size() || m_current[drawn.index].node != &node) {
        return true;
    }
    return meetsMarked(m_current[drawn.index].box);
}

std::vector<RedrawTracker::Box> RedrawTracker::markedBoxes() const
{
    std::vector<Box> boxes;
    for (int row = 0; row < m_rows; ++row) {
        const uint8_t* tiles = m_marked.data() + static_cast<std::ptrdiff_t>(row) * m_columns;
        for (int column = 0; column < m_columns;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            // Joins neighbouring marked tiles within a row: columns 1, 2 and 4 give two boxes.
            // Rows are not joined, so the boxes never overlap.
            const int start = column;
            while (column < m_columns && tiles[column]) {
                ++column;
            }
            boxes.push_back(
                {start * TILE, row * TILE, std::min(m_width, column * TILE), std::min(m_height, (row + 1) * TILE)});
        }
    }
    return boxes;
}

} // namespace engine
