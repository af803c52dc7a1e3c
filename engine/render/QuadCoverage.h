#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// The share of each pixel that a convex quad covers, row by row, for a clip to a turned
// rectangle with smooth edges: the pixels of a row it touches, those wholly inside, and for
// the pixels between, the area inside it (exact along one edge; where two edges meet, the
// product of their shares).
class QuadCoverage {
public:
    // corners: in order around the quad (either way), in target pixels, y down. A quad with no
    // area covers nothing.
    explicit QuadCoverage(const Vec2 (&corners)[4]);

    const Vec2 (&corners() const)[4] { return m_corners; }

    // Row y's pixels the quad touches, x0 <= x < x1 (none when x0 >= x1), and those it covers
    // wholly, in0 <= x < in1, a part of them (none when in0 >= in1).
    struct Span {
        int x0, x1, in0, in1;
    };
    Span row(int y) const;
    // The coverage, 0 to 255, of count pixels of row y from x, into out.
    void coverage(int x, int y, int count, uint8_t* out) const;
    // The same for x0 <= x < x1, worked out only where the row is neither clear nor covered.
    void fill(int y, int x0, int x1, uint8_t* out) const;

private:
    struct Edge {
        bool bounds = false;
        // Signed distance of a point inside: nx·x + ny·y − c, the normal of unit length.
        float nx = 0, ny = 0, c = 0;
        // The distances from which the edge starts and stops covering a pixel: ±half.
        float half = 0;
        // Between ±knee the share grows linearly (a pixel's width across the edge: wide);
        // outside it, quadratically (through a corner of the pixel).
        float wide = 1, knee = 0, rampScale = 0;
        // 1 / nx, or 0 for an edge along the rows.
        float acrossX = 0;
    };
    static float share(const Edge& edge, float distance);
    Span workOutRow(int y) const;

    Vec2 m_corners[4];
    Edge m_edges[4];
    bool m_empty = true;
    // The rows worked out so far (x0 > x1 for one not yet), from m_firstRow: every drawing in
    // the clip asks for the rows it lies on.
    int m_firstRow = 0;
    mutable std::vector<Span> m_rows;
};

} // namespace engine
