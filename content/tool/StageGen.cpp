#include "content/tool/StageGen.h"

#include "content/tool/Files.h"
#include "content/tool/LayoutNode.h"
#include "content/tool/Raster.h"
#include "content/tool/Shape.h"
#include "content/tool/Sheet.h"
#include "content/tool/Tables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace {

// Half the width of the transparent seam between neighbouring blocks, in pixels.
constexpr double HALF_SEAM = 1.25;
// Width of the soft bevel inside a block's edge, in pixels.
constexpr double BEVEL = 8;
// A pixel farther than this from its cell's border is neither in the seam nor in the bevel.
constexpr double MARGIN_REACH = HALF_SEAM + BEVEL;
// Shared border pixels below which two cells only touch at a corner.
constexpr int MIN_BORDER = 4;
constexpr double SCREEN_W = 640;
constexpr double SCREEN_H = 1136;
// Where the tutorial's bubble and texts sit: below the picture, clear of the guide character.
constexpr double TEXT_X = 360;
constexpr double TEXT_Y = 200;

struct Block {
    std::string id, name, colour, slotName;
    double seedX = 0, seedY = 0;
    int part = 0; // 1-based
    bool exchange = false;
    bool hasSlot = false;
    double slotX = 0, slotY = 0;
    // Crop of the cell in picture pixels.
    int left = 0, top = 0, right = -1, bottom = -1;
    std::set<int> neighbours;
};

struct Pixel {
    int label = -1; // block index at the pixel centre, -1 outside every part
    int owner = -1; // block whose picture the pixel's alpha belongs to
    float alpha = 0;
    float shade = 1;
};

// The seeds of one part bucketed in square cells, so that a pixel looks only at the seeds
// near it: a picture of thousands of blocks builds in seconds, with the same result.
class SeedGrid {
public:
    SeedGrid(const std::vector<Block>& blocks, int part, int width, int height)
    {
        double minX = 0, minY = 0, maxX = width, maxY = height;
        std::size_t count = 0;
        for (const Block& b : blocks) {
            if (b.part != part)
                continue;
            minX = std::min(minX, b.seedX);
            minY = std::min(minY, b.seedY);
            maxX = std::max(maxX, b.seedX);
            maxY = std::max(maxY, b.seedY);
            ++count;
        }
        m_cell = std::max(8.0, std::sqrt((maxX - minX) * (maxY - minY) / static_cast<double>(std::max<std::size_t>(count, 1))));
        m_x0 = minX;
        m_y0 = minY;
        m_cols = static_cast<int>((maxX - minX) / m_cell) + 1;
        m_rows = static_cast<int>((maxY - minY) / m_cell) + 1;
        m_cells.resize(static_cast<std::size_t>(m_cols) * m_rows);
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].part == part)
                m_cells[index(col(blocks[i].seedX), row(blocks[i].seedY))].push_back(static_cast<int>(i));
        m_blocks = &blocks;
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
                    if (std::max(std::abs(x - c), std::abs(y - r)) != ring || x < 0 || y < 0 || x >= m_cols || y >= m_rows)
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
        const Block& b = (*m_blocks)[i];
        return (px - b.seedX) * (px - b.seedX) + (py - b.seedY) * (py - b.seedY);
    }

    const std::vector<Block>* m_blocks = nullptr;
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

// Share of the pixel's 4x4 samples inside the outline; corners decide the plain cases.
float coverage(const Shape& s, int x, int y)
{
    const bool c0 = s.inside(x, y), c1 = s.inside(x + 1, y), c2 = s.inside(x, y + 1), c3 = s.inside(x + 1, y + 1);
    const bool centre = s.inside(x + 0.5, y + 0.5);
    if (c0 == c1 && c1 == c2 && c2 == c3 && c3 == centre)
        return centre ? 1.0f : 0.0f;
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            hits += s.inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
    return hits / 16.0f;
}

std::string header(std::size_t adjacentColumns)
{
    std::string h = "ID,NameInCsb,ColorID";
    for (std::size_t i = 1; i <= adjacentColumns; ++i)
        h += ",Adjacent" + std::to_string(i);
    return h + ",IsExchg,InPart,PuzzleName\n";
}

LayoutNode textNode(const std::string& name, double x, double y)
{
    LayoutNode n;
    n.kind = "Text";
    n.name = name;
    n.x = x;
    n.y = y;
    n.hasSize = true;
    n.width = 420;
    n.height = 40;
    n.z = 7;
    n.extra["text"] = "";
    n.extra["font"] = "vnkd.ttf";
    n.extra["fontSize"] = 26;
    n.extra["textColor"] = Json::Value(Json::arrayValue);
    for (int c : {70, 64, 96})
        n.extra["textColor"].append(c);
    n.extra["hAlign"] = "center";
    // Hidden until a tutorial fades its text in.
    n.extra["opacity"] = 0;
    return n;
}

} // namespace

bool buildStage(const std::string& key, const Json::Value& def, const Json::Value& colours, const StageOutput& out,
                std::string& error)
{
    double widthD = 0, heightD = 0;
    if (!readPoint(def["size"], widthD, heightD) || widthD < 8 || heightD < 8) {
        error = "a stage needs \"size\": [w, h]";
        return false;
    }
    const int W = static_cast<int>(widthD), H = static_cast<int>(heightD);
    std::vector<Shape> parts;
    for (const Json::Value& p : def["parts"]) {
        Shape s;
        if (!parseShape(p, s, error))
            return false;
        parts.push_back(std::move(s));
    }
    if (parts.empty()) {
        error = "a stage needs at least one outline in \"parts\"";
        return false;
    }

    std::vector<Block> blocks;
    for (const Json::Value& b : def["blocks"]) {
        // [x, y, colour] or [x, y, colour, {"exchange": true, "slot": [x, y]}]
        Block block;
        const int n = static_cast<int>(blocks.size()) + 1;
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
        for (std::size_t p = 0; p < parts.size() && block.part == 0; ++p)
            if (parts[p].inside(block.seedX, block.seedY))
                block.part = static_cast<int>(p) + 1;
        if (block.part == 0) {
            error = block.id + ": its point lies in no outline";
            return false;
        }
        blocks.push_back(std::move(block));
    }

    // Voronoi cells of each part's seeds, clipped to the part's outline.
    std::vector<SeedGrid> grids;
    for (std::size_t p = 0; p < parts.size(); ++p)
        grids.emplace_back(blocks, static_cast<int>(p) + 1, W, H);
    std::vector<Pixel> pixels(static_cast<std::size_t>(W) * H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            float best = 0;
            int part = 0;
            for (std::size_t p = 0; p < parts.size(); ++p) {
                const float c = coverage(parts[p], x, y);
                if (c > best) {
                    best = c;
                    part = static_cast<int>(p) + 1;
                }
            }
            if (part == 0)
                continue;
            const double px = x + 0.5, py = y + 0.5;
            const SeedGrid& grid = grids[static_cast<std::size_t>(part) - 1];
            double nearestD = 0;
            const int nearest = grid.nearest(px, py, nearestD);
            if (nearest < 0)
                continue;
            // Distance from the pixel to its cell's nearest border, where it is below the reach
            // of the seam and the bevel. A border that near belongs to a seed less than twice
            // the reach farther than the cell's own: (dj - dc) / 2|cj| >= (|pj| - |pc|) / 2.
            double margin = 1e9;
            const Block& c = blocks[nearest];
            grid.forNear(px, py, std::sqrt(nearestD) + 2 * MARGIN_REACH + 1, [&](int j) {
                if (j == nearest)
                    return;
                const double dx = blocks[j].seedX - c.seedX, dy = blocks[j].seedY - c.seedY;
                const double dj = (px - blocks[j].seedX) * (px - blocks[j].seedX) + (py - blocks[j].seedY) * (py - blocks[j].seedY);
                margin = std::min(margin, (dj - nearestD) / (2 * std::sqrt(dx * dx + dy * dy)));
            });
            Pixel& pixel = pixels[static_cast<std::size_t>(y) * W + x];
            if (best >= 0.5f)
                pixel.label = nearest;
            pixel.owner = nearest;
            pixel.alpha = best * static_cast<float>(std::clamp(margin - HALF_SEAM + 0.5, 0.0, 1.0));
            // A soft bevel: a little darker towards the seams.
            pixel.shade = 1.0f - 0.14f * static_cast<float>(std::clamp(1.0 - (margin - HALF_SEAM) / BEVEL, 0.0, 1.0));
        }
    }

    // Crops and shared borders.
    std::map<std::pair<int, int>, int> border;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const Pixel& p = pixels[static_cast<std::size_t>(y) * W + x];
            if (p.owner >= 0 && p.alpha > 0) {
                Block& b = blocks[p.owner];
                if (b.right < b.left) {
                    b.left = b.right = x;
                    b.top = b.bottom = y;
                }
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
            if (p.label < 0)
                continue;
            const int right = x + 1 < W ? pixels[static_cast<std::size_t>(y) * W + x + 1].label : -1;
            const int below = y + 1 < H ? pixels[static_cast<std::size_t>(y + 1) * W + x].label : -1;
            for (int other : {right, below})
                if (other >= 0 && other != p.label)
                    ++border[{std::min(p.label, other), std::max(p.label, other)}];
        }
    }
    for (const auto& [pair, count] : border) {
        if (count >= MIN_BORDER) {
            blocks[pair.first].neighbours.insert(pair.second);
            blocks[pair.second].neighbours.insert(pair.first);
        }
    }

    const std::string group = "blocks_" + key;
    Sheet sheet;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        Block& b = blocks[i];
        if (b.right < b.left) {
            error = b.id + ": its cell is empty (its point lies too close to another)";
            return false;
        }
        Raster picture(b.right - b.left + 1, b.bottom - b.top + 1);
        for (int y = b.top; y <= b.bottom; ++y) {
            for (int x = b.left; x <= b.right; ++x) {
                const Pixel& p = pixels[static_cast<std::size_t>(y) * W + x];
                if (p.owner == static_cast<int>(i))
                    picture.at(x - b.left, y - b.top) = {p.shade, p.shade, p.shade, p.alpha};
            }
        }
        sheet.add(group + "_" + std::to_string(i + 1) + ".png", std::move(picture));
        longest = std::max(longest, b.neighbours.size());
    }
    if (!makeDirs(out.sheetDir, error) || !sheet.write(out.sheetDir, group, error))
        return false;

    // The object table: every adjacency list ends with an empty cell.
    std::ostringstream table;
    table << header(longest + 1);
    for (const Block& b : blocks) {
        table << b.id << ',' << b.name << ',' << b.colour;
        for (int n : b.neighbours)
            table << ',' << blocks[n].id;
        for (std::size_t i = b.neighbours.size(); i < longest + 1; ++i)
            table << ',';
        table << ',' << (b.exchange ? 1 : 0) << ',' << b.part << ',' << b.slotName << '\n';
    }
    if (!writeTable(out.csvDir, "StageObj_" + key + ".csv", table.str(), error))
        return false;

    // The layout: the picture in "Panel_1", centred between the display's bars; its origin is
    // the picture's left edge, which the wide-picture rule counts from.
    const double centreX = SCREEN_W / 2, centreY = 600;
    LayoutNode root;
    root.name = "Stage_" + key;
    root.hasSize = true;
    root.width = SCREEN_W;
    root.height = SCREEN_H;
    root.anchorX = root.anchorY = 0;
    LayoutNode panel;
    panel.kind = "Panel";
    panel.name = "Panel_1";
    panel.x = centreX;
    panel.y = centreY;
    panel.hasSize = true;
    panel.width = W;
    panel.height = H;
    const bool guide = def.get("guide", false).asBool();
    if (guide) {
        LayoutNode dim;
        dim.kind = "Panel";
        dim.name = "GuidePanel";
        dim.hasSize = true;
        dim.width = SCREEN_W;
        dim.height = SCREEN_H;
        dim.x = W / 2.0;
        dim.y = SCREEN_H / 2 - centreY + H / 2.0;
        dim.z = -10;
        dim.extra["backgroundColor"] = Json::Value(Json::arrayValue);
        for (int c : {0, 0, 0})
            dim.extra["backgroundColor"].append(c);
        dim.extra["backgroundOpacity"] = 255;
        // The tutorials set the panel's own opacity when they dim the stage.
        dim.extra["opacity"] = 0;
        panel.add(std::move(dim));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        LayoutNode sprite;
        sprite.kind = "Sprite";
        sprite.name = b.name;
        sprite.frame = group + "_" + std::to_string(i + 1) + ".png";
        const double w = b.right - b.left + 1, h = b.bottom - b.top + 1;
        sprite.x = b.left + w / 2;
        sprite.y = H - (b.top + h / 2);
        panel.add(std::move(sprite));
        if (b.hasSlot) {
            LayoutNode slot;
            slot.name = b.slotName;
            slot.x = b.slotX;
            slot.y = H - b.slotY;
            panel.add(std::move(slot));
        }
    }
    root.add(std::move(panel));
    if (guide) {
        LayoutNode parent;
        parent.name = "GuideParent";
        parent.y = 1000;
        parent.z = 5;
        root.add(std::move(parent));
        LayoutNode bubbleGroup;
        bubbleGroup.name = "TextAnimationNode";
        bubbleGroup.x = TEXT_X;
        bubbleGroup.y = TEXT_Y;
        bubbleGroup.z = 6;
        bubbleGroup.extra["opacity"] = 0;
        LayoutNode bubble;
        bubble.kind = "ImageView";
        bubble.name = "TextBgImage";
        bubble.frame = "guide_bubble.png";
        bubble.hasSize = true;
        bubble.width = 520;
        bubble.height = 60;
        bubble.extra["scale9"] = true;
        bubbleGroup.add(std::move(bubble));
        LayoutNode girl;
        girl.kind = "Sprite";
        girl.name = "GuideGirl";
        girl.frame = "guide_girl.png";
        girl.x = -262;
        girl.y = 10;
        bubbleGroup.add(std::move(girl));
        root.add(std::move(bubbleGroup));
        for (const std::string& name : def["texts"].getMemberNames()) {
            double x = TEXT_X, y = TEXT_Y;
            readPoint(def["texts"][name], x, y);
            root.add(textNode(name, x, y));
        }
    }
    if (!writeText(out.layoutDir + "/stage_" + key + ".csb",
                   Json::StyledWriter().write(layoutDocument(root, Json::Value())), error))
        return false;

    if (out.previewDir.empty())
        return true;
    // A tinted look at the picture: what the stage shows once its blocks take their colours.
    Raster preview(W, H);
    preview.verticalGradient({0.93f, 0.95f, 0.98f, 1}, {0.82f, 0.86f, 0.92f, 1});
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const Pixel& p = pixels[static_cast<std::size_t>(y) * W + x];
            Rgba tint{0, 0, 0, 1};
            if (p.owner < 0 || !parseColour(colours[blocks[p.owner].colour].asString(), tint))
                continue;
            Rgba& d = preview.at(x, y);
            d.r = tint.r * p.shade * p.alpha + d.r * (1 - p.alpha);
            d.g = tint.g * p.shade * p.alpha + d.g * (1 - p.alpha);
            d.b = tint.b * p.shade * p.alpha + d.b * (1 - p.alpha);
        }
    }
    return makeDirs(out.previewDir, error) && preview.savePng(out.previewDir + "/stage_" + key + ".png");
}
