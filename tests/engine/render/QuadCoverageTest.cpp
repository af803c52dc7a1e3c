/*
 * Compares QuadCoverage with a brute-force reference. Each test quad is laid over a 40 by 40 pixel
 * area, and its shares are checked against a count of sample points that lie inside the same
 * corners. The row spans are checked against those shares, and fill against both. A quad squeezed
 * to a line must give empty spans and zero shares.
 */
#include "engine/render/QuadCoverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// The quad's share of pixel (x, y), counted on a fine grid of sample points.
float sampledShare(const Vec2 (&q)[4], int x, int y)
{
    constexpr int GRID = 64;
    int inside = 0;
    for (int sy = 0; sy < GRID; ++sy) {
        for (int sx = 0; sx < GRID; ++sx) {
            // Samples sit at the centres of a 64 by 64 grid's cells, so the first is 1/128 in from
            // the pixel's edge and none falls on the border with a neighbour.
            const float px = x + (sx + 0.5f) / GRID, py = y + (sy + 0.5f) / GRID;
            int sign = 0;
            bool in = true;
            for (int i = 0; i < 4 && in; ++i) {
                const Vec2 &a = q[i], &b = q[(i + 1) % 4];
                const float cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
                // The cross product's sign tells on which side of the edge the sample lies; zero
                // is on the edge's line and rules nothing out.
                const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
                in = s == 0 || sign == 0 || s == sign;
                // The first nonzero sign sets the side that later edges must match, so corners may
                // run either way round.
                sign = sign == 0 ? s : sign;
            }
            inside += in;
        }
    }
    return static_cast<float>(inside) / (GRID * GRID);
}

struct Quad {
    std::string name;
    Vec2 corners[4];
};

Quad turned(const std::string& name, float degrees, Vec2 centre, float halfWidth, float halfHeight)
{
    const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    Quad quad{name, {}};
    const Vec2 local[4] = {
        {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    for (int i = 0; i < 4; ++i) {
        // Turns each corner about the origin first and then moves it, so the quad turns about its
        // own centre.
        quad.corners[i] = {centre.x + c * local[i].x - s * local[i].y, centre.y + s * local[i].x + c * local[i].y};
    }
    return quad;
}

} // namespace

TEST(QuadCoverageTest, EachPixelGetsTheAreaInsideAndRowsTellWhereItIsWholeOrNone)
{
    const Quad quads[] = {
        turned("45 degrees", 45, {20.3f, 19.6f}, 10, 10),
        turned("12 degrees, wide", 12, {20, 20}, 15.5f, 6.2f),
        turned("a sliver", 80, {20, 20}, 14, 0.7f),
        {"upright", {{3.25f, 4.5f}, {30.75f, 4.5f}, {30.75f, 31.1f}, {3.25f, 31.1f}}},
        {"the other way round", {{5, 5}, {5, 30}, {33, 28}, {30, 6}}},
    };
    for (const Quad& quad : quads) {
        const QuadCoverage coverage(quad.corners);
        int worst = 0;
        for (int y = 0; y < 40; ++y) {
            const QuadCoverage::Span span = coverage.row(y);
            uint8_t shares[40];
            coverage.coverage(0, y, 40, shares);
            uint8_t filled[40];
            coverage.fill(y, 0, 40, filled);
            for (int x = 0; x < 40; ++x) {
                // Brings the sampled share to the 0 to 255 scale of the coverage bytes: half a
                // pixel, 0.5 * 255 = 127.5, becomes 128.
                const int sampled = static_cast<int>(std::lround(sampledShare(quad.corners, x, y) * 255));
                worst = std::max(worst, std::abs(shares[x] - sampled));
                // Both spans are half open: x0 and in0 belong to them, x1 and in1 do not.
                const bool touched = x >= span.x0 && x < span.x1, whole = x >= span.in0 && x < span.in1;
                if (whole) {
                    EXPECT_EQ(shares[x], 255) << quad.name << " at " << x << "," << y;
                }
                // A pixel outside the span may still hold a share of 1, but fill must write 0
                // there.
                if (!touched) {
                    EXPECT_LE(shares[x], 1) << quad.name << " at " << x << "," << y;
                }
                EXPECT_EQ(filled[x], touched ? shares[x] : 0) << quad.name << " at " << x << "," << y;
            }
        }
        // Exact along an edge; where two edges meet, their product is near the area.
        EXPECT_LE(worst, 5) << quad.name;
    }
}

TEST(QuadCoverageTest, AQuadWithNoAreaCoversNothing)
{
    // The corners go out along the diagonal and back, so two of the edges have no length.
    const Vec2 line[4] = {{2, 2}, {20, 20}, {20, 20}, {2, 2}};
    const QuadCoverage coverage(line);
    uint8_t shares[30];
    for (int y = 0; y < 30; ++y) {
        const QuadCoverage::Span span = coverage.row(y);
        EXPECT_GE(span.x0, span.x1);
        coverage.coverage(0, y, 30, shares);
        for (uint8_t share : shares) {
            EXPECT_EQ(share, 0);
        }
    }
}
