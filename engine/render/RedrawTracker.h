#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Node;

// Which 32-pixel tiles of a frame changed since the last one drawn: every node drawn is noted
// with its world transform, drawing version and box; a node whose note differs from the last
// frame's, or that appears, marks the tiles under its new box, and under its old one when it
// had one; a node of the last frame not noted again (gone, hidden, out of the walk) marks its
// old box.
class RedrawTracker {
public:
    static constexpr int TILE = 32;

    // A box of target pixels, x0 <= x < x1 and y0 <= y < y1, rows from the top.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool operator==(const Box&) const = default;
    };

    RedrawTracker(int width, int height);

    // Starts noting a frame; every tile is marked when all.
    void begin(bool all);
    // Notes node as drawn this frame under its placement (Node::getDrawnPlacement); whether it
    // changed since the last (new ones count).
    bool note(Node& node, const AffineTransform& placement, const Box& box);
    // Marks the tiles under box (clipped to the target).
    void mark(const Box& box);
    // Marks the boxes of the last frame's nodes not noted in this one. This frame's notes stay
    // for touchesMarked, and become the last frame's at the next begin.
    void end();
    // Forgets the last frame: the next begin is for a frame drawn from nothing.
    void forget();

    bool anyMarked() const { return m_markedCount > 0; }
    bool allMarked() const { return m_markedCount == m_columns * m_rows; }
    // Whether node's box as noted in this frame meets a marked tile.
    bool touchesMarked(Node& node) const;
    // The marked tiles as rectangles (joined along rows), in target pixels.
    std::vector<Box> markedBoxes() const;

private:
    struct Note {
        const Node* node = nullptr;
        uint64_t version = 0;
        AffineTransform placement;
        Box box;
        bool seen = false;
    };

    bool meetsMarked(const Box& box) const;

    int m_width, m_height;
    int m_columns, m_rows;
    std::vector<uint8_t> m_marked;
    int m_markedCount = 0;
    uint64_t m_pass = 0;
    std::vector<Note> m_last;
    std::vector<Note> m_current;
};

} // namespace engine
