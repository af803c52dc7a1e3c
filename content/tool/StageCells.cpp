#include "content/tool/StageCells.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the width of the transparent seam between neighbouring blocks, in pixels.
constexpr double HALF_SEAM = 1.25;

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
            int nearest = -1;
            double nearestD = 0;
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                if (blocks[i].part != part)
                    continue;
                const double d = (px - blocks[i].seedX) * (px - blocks[i].seedX) + (py - blocks[i].seedY) * (py - blocks[i].seedY);
                if (nearest < 0 || d < nearestD) {
                    nearest = static_cast<int>(i);
                    nearestD = d;
                }
            }
            if (nearest < 0)
                continue;
            // Distance from the pixel to its cell's nearest border, in grid pixels.
            double margin = 1e9;
            const StageBlock& c = blocks[nearest];
            for (std::size_t j = 0; j < blocks.size(); ++j) {
                if (static_cast<int>(j) == nearest || blocks[j].part != part)
                    continue;
                const double dx = blocks[j].seedX - c.seedX, dy = blocks[j].seedY - c.seedY;
                const double dj = (px - blocks[j].seedX) * (px - blocks[j].seedX) + (py - blocks[j].seedY) * (py - blocks[j].seedY);
                margin = std::min(margin, (dj - nearestD) / (2 * std::sqrt(dx * dx + dy * dy)) * scale);
            }
            CellPixel& pixel = pixels[static_cast<std::size_t>(y) * gridWidth + x];
            if (best >= 0.5f)
                pixel.label = nearest;
            pixel.owner = nearest;
            pixel.alpha = best * static_cast<float>(std::clamp(margin - HALF_SEAM + 0.5, 0.0, 1.0));
            pixel.shade = 1.0f - 0.14f * static_cast<float>(std::clamp(1.0 - (margin - HALF_SEAM) / 8.0, 0.0, 1.0));
        }
    }
    return pixels;
}
