#include "content/tool/StageCells.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the width of the transparent seam between neighbouring blocks, in pixels.
constexpr double HALF_SEAM = 1.25;
// Width of the soft bevel inside a block's edge, in pixels.
constexpr double BEVEL = 8;
// A pixel farther than this from its cell's border is neither in the seam nor in the bevel.
constexpr double MARGIN_REACH = HALF_SEAM + BEVEL;

// The seeds of one part bucketed in square cells, so that a pixel looks only at the seeds
// near it: a picture of thousands of blocks builds in seconds, with the same result.
class SeedGrid {
public:
    SeedGrid(const std::vector<StageBlock>& blocks, int part, int width, int height) : m_blocks(&blocks)
    {
        double minX = 0, minY = 0, maxX = width, maxY = height;
        std::size_t count = 0;
        for (const StageBlock& b : blocks) {
            if (b.part != part)
                continue;
            minX = std::min(minX, b.seedX);
            minY = std::min(minY, b.seedY);
            maxX = std::max(maxX, b.seedX);
            maxY = std::max(maxY, b.seedY);
            ++count;
        }
        m_cell = std::max(
            8.0, std::sqrt((maxX - minX) * (maxY - minY) / static_cast<double>(std::max<std::size_t>(count, 1))));
        m_x0 = minX;
        m_y0 = minY;
        m_cols = static_cast<int>((maxX - minX) / m_cell) + 1;
        m_rows = static_cast<int>((maxY - minY) / m_cell) + 1;
        m_cells.resize(static_cast<std::size_t>(m_cols) * m_rows);
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].part == part)
                m_cells[index(col(blocks[i].seedX), row(blocks[i].seedY))].push_back(static_cast<int>(i));
    }

    // The seed nearest to (px, py), the first in block order among equals; -1 for none.
    int nearest(double px, double py, double& distance2) const
    {
        const int c = col(px), r = row(py);
        int best = -1;
        for (int ring = 0; ring <= std::max(m_cols, m_rows); ++ring) {
            // Seeds from this ring of cells outwards lie more than ring - 1 cells away.
            const double reach = (ring - 1) * m_cell;
            if (best >= 0 && ring > 0 && distance2 < reach * reach)
                break;
            for (int y = r - ring; y <= r + ring; ++y) {
                for (int x = c - ring; x <= c + ring; ++x) {
                    if (std::max(std::abs(x - c), std::abs(y - r)) != ring || x < 0 || y < 0 || x >= m_cols ||
                        y >= m_rows)
                        continue;
                    for (int i : m_cells[index(x, y)]) {
                        const double d = squared(px, py, i);
                        if (best < 0 || d < distance2 || (d == distance2 && i < best)) {
                            best = i;
                            distance2 = d;
                        }
                    }
                }
            }
        }
        return best;
    }

    // Calls f(i) for every seed within radius of (px, py), and for some a little farther.
    template <class F>
    void forNear(double px, double py, double radius, F&& f) const
    {
        const int c0 = std::max(0, col(px - radius)), c1 = std::min(m_cols - 1, col(px + radius));
        const int r0 = std::max(0, row(py - radius)), r1 = std::min(m_rows - 1, row(py + radius));
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                for (int i : m_cells[index(x, y)])
                    f(i);
    }

private:
    int col(double x) const { return static_cast<int>(std::floor((x - m_x0) / m_cell)); }
    int row(double y) const { return static_cast<int>(std::floor((y - m_y0) / m_cell)); }
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(std::clamp(y, 0, m_rows - 1)) * m_cols + std::clamp(x, 0, m_cols - 1);
    }
    double squared(double px, double py, int i) const
    {
        const StageBlock& b = (*m_blocks)[i];
        return (px - b.seedX) * (px - b.seedX) + (py - b.seedY) * (py - b.seedY);
    }

    const std::vector<StageBlock>* m_blocks;
    double m_cell = 8, m_x0 = 0, m_y0 = 0;
    int m_cols = 1, m_rows = 1;
    std::vector<std::vector<int>> m_cells;
};

bool readPoint(const Json::Value& v, double& x, double& y)
{
    if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric())
        return false;
    x = v[0].asDouble();
    y = v[1].asDouble();
    return true;
}

// Share of the grid pixel's 4x4 samples inside the outline; corners decide the plain cases.
float coverage(const Shape& s, int x, int y, double scale, double originX, double originY)
{
    auto inside = [&](double gx, double gy) { return s.inside(gx / scale + originX, gy / scale + originY); };
    const bool c0 = inside(x, y), c1 = inside(x + 1, y), c2 = inside(x, y + 1), c3 = inside(x + 1, y + 1);
    const bool centre = inside(x + 0.5, y + 0.5);
    if (c0 == c1 && c1 == c2 && c2 == c3 && c3 == centre)
        return centre ? 1.0f : 0.0f;
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
    return hits / 16.0f;
}

} // namespace

bool readStagePlan(const Json::Value& def, StagePlan& out, std::string& error)
{
    double widthD = 0, heightD = 0;
    if (!readPoint(def["size"], widthD, heightD) || widthD < 8 || heightD < 8) {
        error = "a stage needs \"size\": [w, h]";
        return false;
    }
    out = StagePlan();
    out.width = static_cast<int>(widthD);
    out.height = static_cast<int>(heightD);
    for (const Json::Value& p : def["parts"]) {
        Shape s;
        if (!parseShape(p, s, error))
            return false;
        out.parts.push_back(std::move(s));
    }
    if (out.parts.empty()) {
        error = "a stage needs at least one outline in \"parts\"";
        return false;
    }
    for (const Json::Value& b : def["blocks"]) {
        // [x, y, colour] or [x, y, colour, {"exchange": true, "slot": [x, y]}]
        StageBlock block;
        const int n = static_cast<int>(out.blocks.size()) + 1;
        block.id = "C_1_" + std::to_string(n);
        block.name = "Block_" + std::to_string(n);
        const Json::Value flags = b.isArray() && b.size() == 4 ? b[3] : Json::Value(Json::objectValue);
        if (!b.isArray() || b.size() < 3 || !b[0].isNumeric() || !b[1].isNumeric() || !b[2].isString() ||
            !flags.isObject()) {
            error = block.id + ": a block is [x, y, colour] with an optional object of flags";
            return false;
        }
        block.seedX = b[0].asDouble();
        block.seedY = b[1].asDouble();
        block.colour = b[2].asString();
        block.exchange = flags.get("exchange", false).asBool();
        if (flags.isMember("slot")) {
            if (!readPoint(flags["slot"], block.slotX, block.slotY)) {
                error = block.id + ": \"slot\" is [x, y]";
                return false;
            }
            block.hasSlot = true;
            block.slotName = "Slot_" + std::to_string(n);
        }
        for (std::size_t p = 0; p < out.parts.size() && block.part == 0; ++p)
            if (out.parts[p].inside(block.seedX, block.seedY))
                block.part = static_cast<int>(p) + 1;
        if (block.part == 0) {
            error = block.id + ": its point lies in no outline";
            return false;
        }
        out.blocks.push_back(std::move(block));
    }
    return true;
}

std::vector<CellPixel> cutCells(const StagePlan& plan, int gridWidth, int gridHeight, double scale, double originX,
                                double originY)
{
    const std::vector<StageBlock>& blocks = plan.blocks;
    std::vector<SeedGrid> grids;
    for (std::size_t p = 0; p < plan.parts.size(); ++p)
        grids.emplace_back(blocks, static_cast<int>(p) + 1, plan.width, plan.height);
    std::vector<CellPixel> pixels(static_cast<std::size_t>(gridWidth) * gridHeight);
    for (int y = 0; y < gridHeight; ++y) {
        for (int x = 0; x < gridWidth; ++x) {
            float best = 0;
            int part = 0;
            for (std::size_t p = 0; p < plan.parts.size(); ++p) {
                const float c = coverage(plan.parts[p], x, y, scale, originX, originY);
                if (c > best) {
                    best = c;
                    part = static_cast<int>(p) + 1;
                }
            }
            if (part == 0)
                continue;
            const double px = (x + 0.5) / scale + originX, py = (y + 0.5) / scale + originY;
            const SeedGrid& grid = grids[static_cast<std::size_t>(part) - 1];
            double nearestD = 0;
            const int nearest = grid.nearest(px, py, nearestD);
            if (nearest < 0)
                continue;
            // Distance from the pixel to its cell's nearest border, in grid pixels, where it is
            // below the reach of the seam and the bevel. A border that near belongs to a seed
            // less than twice the reach farther than the cell's own: (dj - dc) / 2|cj| >=
            // (|pj| - |pc|) / 2.
            double margin = 1e9;
            const StageBlock& c = blocks[nearest];
            grid.forNear(px, py, std::sqrt(nearestD) + 2 * MARGIN_REACH / scale + 1, [&](int j) {
                if (j == nearest)
                    return;
                const double dx = blocks[j].seedX - c.seedX, dy = blocks[j].seedY - c.seedY;
                const double dj =
                    (px - blocks[j].seedX) * (px - blocks[j].seedX) + (py - blocks[j].seedY) * (py - blocks[j].seedY);
                margin = std::min(margin, (dj - nearestD) / (2 * std::sqrt(dx * dx + dy * dy)) * scale);
            });
            CellPixel& pixel = pixels[static_cast<std::size_t>(y) * gridWidth + x];
            if (best >= 0.5f)
                pixel.label = nearest;
            pixel.owner = nearest;
            pixel.alpha = best * static_cast<float>(std::clamp(margin - HALF_SEAM + 0.5, 0.0, 1.0));
            pixel.shade = 1.0f - 0.14f * static_cast<float>(std::clamp(1.0 - (margin - HALF_SEAM) / BEVEL, 0.0, 1.0));
        }
    }
    return pixels;
}
