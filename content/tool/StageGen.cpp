/*
 * Turns one stage definition into a sheet of block pictures, an object table, a layout and, on
 * request, a tinted preview. All four start from the same grid of cell pixels, and a block's index
 * in the plan ties them together: it labels pixels, stands in the neighbour sets and, plus one,
 * numbers the block's frame. Crops and neighbours are gathered first, because the later steps read
 * them. Picture y runs down while layout y runs up, so positions are flipped on the picture's
 * height. A failing step returns at once and leaves the files written before it.
 */
#include "content/tool/StageGen.h"

#include "content/tool/Files.h"
#include "content/tool/LayoutNode.h"
#include "content/tool/Raster.h"
#include "content/tool/Shape.h"
#include "content/tool/Sheet.h"
#include "content/tool/StageCells.h"
#include "content/tool/Tables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace {

// Shared border pixels below which two cells only touch at a corner.
constexpr int MIN_BORDER = 4;
constexpr double SCREEN_W = 640;
constexpr double SCREEN_H = 1136;
// The tutorial's texts stand on their point, below the picture, and rise with their lines;
// their bubble rises with them from just below that point, as wide as the texts wrap (0.85 of
// the screen) and a margin, and the guide character sits under its lower edge, clear of them.
constexpr double TEXT_X = 320;
constexpr double TEXT_Y = 200;
// 0.85 * 640 = 544; with a margin of 30 on both sides the bubble is 604 wide, which leaves 18 free
// at each screen edge.
constexpr double TEXT_WIDTH = 0.85 * SCREEN_W;
constexpr double BUBBLE_MARGIN = 30;
// Both guide offsets count from the text point, since the seat hangs in the bubble's group: the
// seat lands at 320 - 230 = 90 and 200 - 93 = 107 on the screen.
constexpr double GUIDE_X = -230;
constexpr double GUIDE_Y = -BUBBLE_MARGIN - 63; // its picture is 150 high

// Leaves x and y untouched unless both numbers are valid, so a caller can preset them with
// defaults.
bool readPoint(const Json::Value& v, double& x, double& y)
{
    if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric())
        return false;
    x = v[0].asDouble();
    y = v[1].asDouble();
    return true;
}

// The column order must match the rows buildStage writes. For 2 columns this gives
// ID,NameInCsb,ColorID,Adjacent1,Adjacent2,IsExchg,InPart,PuzzleName.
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
    n.width = TEXT_WIDTH;
    n.height = 48;
    // Anchored at its lower edge and aligned to the bottom, the text grows upwards from its point.
    n.anchorY = 0;
    n.z = 7;
    n.extra["text"] = "";
    n.extra["font"] = "vnkd.ttf";
    n.extra["fontSize"] = 26;
    n.extra["textColor"] = Json::Value(Json::arrayValue);
    for (int c : {70, 64, 96})
        n.extra["textColor"].append(c);
    n.extra["hAlign"] = "center";
    n.extra["vAlign"] = "bottom";
    // Hidden until a tutorial fades its text in.
    n.extra["opacity"] = 0;
    return n;
}

} // namespace

bool buildStage(const std::string& key, const Json::Value& def, const Json::Value& colours, const StageOutput& out,
                std::string& error)
{
    StagePlan plan;
    if (!readStagePlan(def, plan, error))
        return false;
    const int W = plan.width, H = plan.height;
    std::vector<StageBlock>& blocks = plan.blocks;
    // Scale 1 and origin 0 make grid pixels equal picture pixels, so the crops found below serve
    // as layout positions without conversion.
    const std::vector<CellPixel> pixels = cutCells(plan, W, H, 1, 0, 0);

    // Crops and shared borders.
    std::map<std::pair<int, int>, int> border;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const CellPixel& p = pixels[static_cast<std::size_t>(y) * W + x];
            // Crops follow owner and alpha, what is really drawn, whereas borders follow label,
            // which does not depend on the transparent seam between two cells.
            if (p.owner >= 0 && p.alpha > 0) {
                StageBlock& b = blocks[p.owner];
                // right < left marks a block without pixels so far. The first pixel has to set all
                // four edges, or the initial 0 would hold left and top at the picture's corner.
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
            // Looking only right and down counts each touching pixel pair once. A straight border
            // 10 pixels long counts 10, under a key with the smaller index first, whichever side
            // is met first.
            const int right = x + 1 < W ? pixels[static_cast<std::size_t>(y) * W + x + 1].label : -1;
            const int below = y + 1 < H ? pixels[static_cast<std::size_t>(y + 1) * W + x].label : -1;
            for (int other : {right, below})
                if (other >= 0 && other != p.label)
                    ++border[{std::min(p.label, other), std::max(p.label, other)}];
        }
    }
    for (const auto& [pair, count] : border) {
        if (count >= MIN_BORDER) {
            // Entered on both sides, so adjacency is always mutual; the sets also keep neighbours
            // in index order, which becomes their order in the table.
            blocks[pair.first].neighbours.insert(pair.second);
            blocks[pair.second].neighbours.insert(pair.first);
        }
    }

    const std::string group = "blocks_" + key;
    Sheet sheet;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        StageBlock& b = blocks[i];
        // An untouched crop would give a picture of width -1 - 0 + 1 = 0, so the stage is refused
        // before anything is written.
        if (b.right < b.left) {
            error = b.id + ": its cell is empty (its point lies too close to another)";
            return false;
        }
        Raster picture(b.right - b.left + 1, b.bottom - b.top + 1);
        for (int y = b.top; y <= b.bottom; ++y) {
            for (int x = b.left; x <= b.right; ++x) {
                const CellPixel& p = pixels[static_cast<std::size_t>(y) * W + x];
                // The crop rectangles of slanting neighbours overlap, so pixels of other blocks
                // inside this one are passed over.
                if (p.owner == static_cast<int>(i))
                    picture.at(x - b.left, y - b.top) = {p.shade, p.shade, p.shade, p.alpha};
            }
        }
        // Frame numbers start at 1; the layout's sprites build the same name and must change
        // together with this one.
        sheet.add(group + "_" + std::to_string(i + 1) + ".png", std::move(picture));
        longest = std::max(longest, b.neighbours.size());
    }
    if (!makeDirs(out.sheetDir, error) || !sheet.write(out.sheetDir, group, error))
        return false;

    // The object table: every adjacency list ends with an empty cell.
    std::ostringstream table;
    // One column more than the longest list leaves even that list its empty end. With at most 3
    // neighbours there are 4 columns, and a block with 2 writes two ids and two empty cells,
    // keeping the later columns aligned.
    table << header(longest + 1);
    for (const StageBlock& b : blocks) {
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
        // Brings the dimmer to the screen's middle, seen from the panel's lower left corner. For H
        // = 800 the panel starts at 600 - 400 = 200, and 568 - 600 + 400 = 368 above that is 568,
        // half of 1136.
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
        const StageBlock& b = blocks[i];
        LayoutNode sprite;
        sprite.kind = "Sprite";
        sprite.name = b.name;
        sprite.frame = group + "_" + std::to_string(i + 1) + ".png";
        // The edges are inclusive, hence the + 1. A crop with top 10 and bottom 19 in a picture
        // 100 high has h = 10 and its centre at 15 from the top, so y = 85.
        const double w = b.right - b.left + 1, h = b.bottom - b.top + 1;
        sprite.x = b.left + w / 2;
        sprite.y = H - (b.top + h / 2);
        panel.add(std::move(sprite));
        // The slot is a bare node marking a point in the panel; its name also fills the table's
        // last column, which links the block's row to it.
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
        // The tip the tutorials show after a tap beside the blocks, styled as their texts; over
        // the bubble, which the texts take turns in.
        LayoutNode parent;
        parent.name = "GuideParent";
        parent.z = 7;
        parent.add(textNode("tipsText", TEXT_X, TEXT_Y));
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
        // Starting one margin below the text point and two margins high, the bubble spans 170 to
        // 230 on the screen at first.
        bubble.width = TEXT_WIDTH + 2 * BUBBLE_MARGIN;
        bubble.height = 2 * BUBBLE_MARGIN;
        bubble.anchorY = 0;
        bubble.y = -BUBBLE_MARGIN;
        bubble.extra["scale9"] = true;
        bubbleGroup.add(std::move(bubble));
        // The guide's timeline bobs the character in its seat.
        LayoutNode seat;
        seat.name = "GuideSeat";
        seat.x = GUIDE_X;
        seat.y = GUIDE_Y;
        LayoutNode girl;
        girl.kind = "Sprite";
        girl.name = "GuideGirl";
        girl.frame = "guide_girl.png";
        seat.add(std::move(girl));
        bubbleGroup.add(std::move(seat));
        root.add(std::move(bubbleGroup));
        // Without "texts" the loop has no names to visit. An entry that is not a point keeps the
        // default position set afresh for each text.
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
            const CellPixel& p = pixels[static_cast<std::size_t>(y) * W + x];
            Rgba tint{0, 0, 0, 1};
            // The owner test must come first, as -1 cannot index the blocks. Where the colour does
            // not parse, the background stays.
            if (p.owner < 0 || !parseColour(colours[blocks[p.owner].colour].asString(), tint))
                continue;
            Rgba& d = preview.at(x, y);
            // Plain blending over the background: tint 0.8, shade 1 and alpha 0.25 over 0.9 give
            // 0.2 + 0.675 = 0.875.
            d.r = tint.r * p.shade * p.alpha + d.r * (1 - p.alpha);
            d.g = tint.g * p.shade * p.alpha + d.g * (1 - p.alpha);
            d.b = tint.b * p.shade * p.alpha + d.b * (1 - p.alpha);
        }
    }
    return makeDirs(out.previewDir, error) && preview.savePng(out.previewDir + "/stage_" + key + ".png");
}
