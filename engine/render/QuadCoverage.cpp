/*
 * Works out how much of each pixel a convex quad covers. The constructor turns the corners into
 * edges with inward unit normals; share gives one edge's coverage from a pixel centre's distance
 * to it, and coverage multiplies the shares of the edges. row solves the same distances for the
 * touched and wholly covered pixels and caches the answer, so that fill runs the costly product
 * only on the pixels between.
 */
#include "engine/render/QuadCoverage.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Far enough past any target, near enough for an int.
constexpr float FAR = 1 << 24;

// Clamped first because converting a float outside int's range is undefined.
int toInt(float v)
{
    return static_cast<int>(std::clamp(v, -FAR, FAR));
}

// workOutRow returns either zeros or x0 < x1, so x0 > x1 cannot be mistaken for a finished row.
constexpr QuadCoverage::Span UNKNOWN{1, 0, 0, 0};

} // namespace

QuadCoverage::QuadCoverage(const Vec2 (&corners)[4])
{
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        m_corners[i] = corners[i];
        const Vec2& p = corners[i];
        const Vec2& q = corners[(i + 1) % 4];
        // Sums to twice the signed area; its sign tells the winding.
        area += p.x * q.y - q.x * p.y;
    }
    // Written as a negation so that a NaN area also leaves the quad empty.
    if (!(std::fabs(area) > 1e-6f)) {
        return;
    }
    // Inward normals: left of each edge for one winding, right for the other.
    const float inward = area > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
        const Vec2& p = corners[i];
        const Vec2& q = corners[(i + 1) % 4];
        const float dx = q.x - p.x, dy = q.y - p.y;
        const float length = std::hypot(dx, dy);
        Edge& e = m_edges[i];
        // A corner given twice makes an edge that bounds nothing.
        e.bounds = length > 0;
        if (!e.bounds) {
            continue;
        }
        // For the square (0,0), (10,0), (10,10), (0,10) the sum is 200, and the first edge gets
        // the normal (0, 1), pointing into the square.
        e.nx = -dy / length * inward;
        e.ny = dx / length * inward;
        e.c = e.nx * p.x + e.ny * p.y;
        // half is half the pixel's extent along the normal. An upright edge has a = 1, b = 0, so
        // half and knee are both 0.5 and the share is purely linear; at 45 degrees knee is 0 and
        // it is purely quadratic.
        const float a = std::max(std::fabs(e.nx), std::fabs(e.ny)), b = std::min(std::fabs(e.nx), std::fabs(e.ny));
        e.half = (a + b) / 2;
        e.wide = a;
        e.knee = (a - b) / 2;
        e.rampScale = b > 1e-6f ? 1 / (2 * a * b) : 0;
        e.acrossX = std::fabs(e.nx) < 1e-6f ? 0 : 1 / e.nx;
    }
    m_empty = false;
    const Bounds b = boundsOf(corners, 4);
    constexpr float MOST_ROWS = 4096;
    // The table has a spare row above and below: a quad from y 2.3 to 5.6 gets rows 1 to 6. A
    // taller quad gets no table, and row then works out each request afresh.
    if (b.maxY - b.minY < MOST_ROWS) {
        m_firstRow = toInt(std::floor(b.minY)) - 1;
        m_rows.assign(static_cast<std::size_t>(toInt(std::ceil(b.maxY)) + 1 - m_firstRow), UNKNOWN);
    }
}

// At 45 degrees a centre on the edge gives 0.5, and one about 0.354 outside it gives 0.125. The
// branches meet at ±knee with equal values, so the coverage has no jump there.
float QuadCoverage::share(const Edge& e, float d)
{
    if (d >= e.half) {
        return 1;
    }
    if (d <= -e.half) {
        return 0;
    }
    if (d < -e.knee) {
        const float t = d + e.half;
        return t * t * e.rampScale;
    }
    if (d <= e.knee) {
        return 0.5f + d / e.wide;
    }
    const float t = e.half - d;
    return 1 - t * t * e.rampScale;
}

// Fills the cache although const, so threads sharing one object need their own locking.
QuadCoverage::Span QuadCoverage::row(int y) const
{
    if (m_empty) {
        return {0, 0, 0, 0};
    }
    if (y < m_firstRow || y - m_firstRow >= static_cast<int>(m_rows.size())) {
        return m_rows.empty() ? workOutRow(y) : Span{0, 0, 0, 0};
    }
    Span& known = m_rows[static_cast<std::size_t>(y - m_firstRow)];
    if (known.x0 > known.x1) {
        known = workOutRow(y);
    }
    return known;
}

QuadCoverage::Span QuadCoverage::workOutRow(int y) const
{
    const float yc = static_cast<float>(y) + 0.5f;
    // Pixel centres touched: lo < xc < hi; wholly inside: inLo <= xc <= inHi.
    float lo = -FAR, hi = FAR, inLo = -FAR, inHi = FAR;
    bool inside = true;
    for (const Edge& e : m_edges) {
        if (!e.bounds) {
            continue;
        }
        const float base = e.ny * yc - e.c;
        // Along a level edge the distance is the same for the whole row, so it either rules the
        // row out or decides whether any pixel can be wholly inside.
        if (e.acrossX == 0) {
            if (base <= -e.half) {
                return {0, 0, 0, 0};
            }
            inside = inside && base >= e.half;
            continue;
        }
        // Solves nx·xc + base = ±half for xc. A negative nx turns the inequality round, making the
        // result an upper limit.
        const float touch = (-e.half - base) * e.acrossX, whole = (e.half - base) * e.acrossX;
        if (e.nx > 0) {
            lo = std::max(lo, touch);
            inLo = std::max(inLo, whole);
        } else {
            hi = std::min(hi, touch);
            inHi = std::min(inHi, whole);
        }
    }
    Span s;
    // An upright left edge at x = 3.25 gives lo = 2.75 and inLo = 3.75: pixels are touched from 3
    // and whole from 4. A centre exactly on lo or hi is left out, one exactly on inLo or inHi is
    // kept.
    s.x0 = toInt(std::floor(lo - 0.5f)) + 1;
    s.x1 = toInt(std::ceil(hi - 0.5f));
    if (s.x0 >= s.x1) {
        return {0, 0, 0, 0};
    }
    s.in0 = std::max(s.x0, toInt(std::ceil(inLo - 0.5f)));
    s.in1 = std::min(s.x1, toInt(std::floor(inHi - 0.5f)) + 1);
    if (!inside || s.in0 >= s.in1) {
        // An empty inner run sits at x0, so fill computes the whole touched span in its second
        // coverage call.
        s.in0 = s.in1 = s.x0;
    }
    return s;
}

void QuadCoverage::coverage(int x, int y, int count, uint8_t* out) const
{
    // An empty quad has no bounding edges, so the product below would stay 1 and report full
    // coverage.
    if (m_empty) {
        std::fill(out, out + count, uint8_t{0});
        return;
    }
    const float xc = static_cast<float>(x) + 0.5f, yc = static_cast<float>(y) + 0.5f;
    for (int i = 0; i < count; ++i) {
        float covered = 1;
        for (const Edge& e : m_edges) {
            if (e.bounds) {
                covered *= share(e, e.nx * (xc + static_cast<float>(i)) + e.ny * yc - e.c);
            }
        }
        out[i] = static_cast<uint8_t>(covered * 255 + 0.5f);
    }
}

void QuadCoverage::fill(int y, int x0, int x1, uint8_t* out) const
{
    const Span span = row(y);
    // Each clamp starts from the one before, so the five stretches are in order and none is
    // negative; x0 must not exceed x1. Touched 3 to 9 and whole 4 to 8, asked for 0 to 6, gives
    // three zeros, one computed pixel and two of 255.
    const int begin = std::clamp(span.x0, x0, x1), end = std::clamp(span.x1, begin, x1);
    const int inBegin = std::clamp(span.in0, begin, end), inEnd = std::clamp(span.in1, inBegin, end);
    std::fill(out, out + (begin - x0), uint8_t{0});
    coverage(begin, y, inBegin - begin, out + (begin - x0));
    std::fill(out + (inBegin - x0), out + (inEnd - x0), uint8_t{255});
    coverage(inEnd, y, end - inEnd, out + (inEnd - x0));
    std::fill(out + (end - x0), out + (x1 - x0), uint8_t{0});
}

} // namespace engine
