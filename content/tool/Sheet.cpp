/*
 * Collects named pictures, then lays them out in rows, copies them into one raster and records
 * where each landed. The adds come first; write leaves the collected frames in place and only
 * points into them while it works.
 */
#include "content/tool/Sheet.h"

#include "content/tool/Files.h"

#include <json/json.h>

#include <algorithm>

namespace {

constexpr int SHEET_WIDTH = 1024;
constexpr int GAP = 2; // keeps sampled edges of neighbouring frames apart

} // namespace

void Sheet::add(std::string frameName, Raster picture)
{
    m_frames.push_back({std::move(frameName), std::move(picture)});
}

bool Sheet::write(const std::string& dir, const std::string& group, std::string& error)
{
    std::vector<const Frame*> order;
    int widest = GAP;
    for (const Frame& f : m_frames) {
        order.push_back(&f);
        widest = std::max(widest, f.picture.width() + 2 * GAP);
    }
    // Similar heights share a row, which wastes less space; the stable sort keeps equal heights in
    // the order added.
    std::stable_sort(order.begin(), order.end(),
                     [](const Frame* a, const Frame* b) { return a->picture.height() > b->picture.height(); });

    struct Place {
        const Frame* frame;
        int x, y;
    };
    std::vector<Place> places;
    // A picture too wide for the usual sheet widens the limit: 1100 pixels gives 1104.
    const int rowWidth = std::max(widest, SHEET_WIDTH);
    int x = GAP, y = GAP, rowHeight = 0, usedWidth = 0;
    for (const Frame* f : order) {
        // After a frame 600 wide, x is 604, so one 500 wide would need 1106 and starts a new row.
        // The second test stops a row's first frame from wrapping.
        if (x + f->picture.width() + GAP > rowWidth && x > GAP) {
            x = GAP;
            y += rowHeight + GAP;
            rowHeight = 0;
        }
        places.push_back({f, x, y});
        x += f->picture.width() + GAP;
        usedWidth = std::max(usedWidth, x);
        rowHeight = std::max(rowHeight, f->picture.height());
    }
    // Trimmed to the space used: a single 100 by 50 picture gives a 104 by 54 sheet.
    Raster sheet(usedWidth, y + rowHeight + GAP);
    Json::Value frames(Json::objectValue);
    for (const Place& p : places) {
        sheet.blit(p.frame->picture, p.x, p.y);
        // Frames with the same name share one entry, so the last one placed wins.
        Json::Value& entry = frames[p.frame->name];
        entry["x"] = p.x;
        entry["y"] = p.y;
        entry["w"] = p.frame->picture.width();
        entry["h"] = p.frame->picture.height();
    }
    Json::Value list;
    list["texture"] = group + ".png";
    list["frames"] = frames;
    // The picture is saved first, so a failure here leaves the frame list unwritten.
    if (!sheet.savePng(dir + "/" + group + ".png")) {
        error = "cannot write " + dir + "/" + group + ".png";
        return false;
    }
    return writeText(dir + "/" + group + ".plist", Json::StyledWriter().write(list), error);
}
