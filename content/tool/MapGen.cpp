#include "content/tool/MapGen.h"

#include "content/tool/Files.h"
#include "content/tool/Tables.h"
#include "game/data/Csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// The sheet the loading screen brings for the map.
constexpr const char* SHEET = "res/common/stage";
// As wide as the screen: the map has no sideways range to scroll, so a node and its title never
// leave the screen's sides (zooming in leaves that to the player's fingers).
constexpr double MAP_WIDTH = 640;
// Three lanes a stage can stand in: titles run right of the left and middle lanes and left of
// the right one, so that the middle lane's lines pass clear of the titles beside it. The middle
// lane never stands level with the right one (their titles would meet).
enum Lane { LEFT, MIDDLE, RIGHT };
const double kLaneX[] = {58, 342, 582};
constexpr double LANE_STAGGER = 95; // the least height between the middle and the right lane
constexpr double BOTTOM = 420;      // stage 1, with room below for the first tutorial's bubble
constexpr double STEP = 190;        // from a stage to the next
constexpr double FORK_STEP = 250;   // from a fork to its branches
constexpr double FORK_NODE = 120;   // from a fork to its fork button
constexpr double ABOVE_TOP = 520;   // map above the highest stage
constexpr double LINE_MARGIN = 10;  // around a line's curve in its picture
constexpr double DOT_GAP = 15;
constexpr double END_CLEARANCE = 47;
constexpr double BUTTON_RADIUS = 42;
constexpr double TITLE_WIDTH = 170;
// A right-lane title's box ends this far left of its button's left edge, less the slide that
// the map adds by the title's length (its width over its characters).
constexpr double LEFT_TITLE_GAP = 48;
constexpr double ENDING_TITLE_WIDTH = 180;
constexpr double ENDING_BUTTON_SIZE = 90;
constexpr int SCENERY_TRIES = 2600;

constexpr int SCENERY_MOST = 190;
constexpr double SCENERY_ROOM = 24; // kept free around each piece
const char* const kScenery[] = {"deco_tree_1.png",   "deco_tree_2.png",  "deco_bush.png",   "deco_flower_1.png",
                                "deco_flower_2.png", "deco_rock.png",    "deco_tree_2.png", "deco_tree_1.png",
                                "deco_flower_3.png", "deco_mushroom.png"};
// Half sizes of the scenery pictures, for keeping them apart.
const double kSceneryRadius[] = {44, 42, 30, 16, 16, 22, 42, 44, 16, 18};

struct Stage {
    int sid = 0, collection = 0, chapter = 0, stage = 0, last = 0;
    bool fork = false, ending = false;
    std::vector<int> next;
    std::vector<int> children;
    double x = 0, y = 0;
    Lane lane = MIDDLE;
};

struct Point {
    double x, y;
};

std::string triple(const char* prefix, const Stage& s, const char* suffix = "")
{
    char text[64];
    std::snprintf(text, sizeof text, "%s%d_%d_%d%s", prefix, s.collection, s.chapter, s.stage, suffix);
    return text;
}

Json::Value pair(double a, double b)
{
    Json::Value v(Json::arrayValue);
    v.append(std::round(a * 10) / 10);
    v.append(std::round(b * 10) / 10);
    return v;
}

Json::Value colour(int r, int g, int b)
{
    Json::Value v(Json::arrayValue);
    v.append(r);
    v.append(g);
    v.append(b);
    return v;
}

bool readStages(const std::string& src, std::map<int, Stage>& stages, std::string& error)
{
    std::string text;
    if (!readText(src + "/csv/Stage01.csv", text, error))
        return false;
    Csv csv;
    csv.parse(withCrLf(text));
    csv.setHeader();
    for (unsigned r = 1; r < csv.size(); ++r) {
        const Row& row = csv[r];
        Stage s;
        s.sid = std::atoi(row["Sid"].c_str());
        s.collection = std::atoi(row["Collection"].c_str());
        s.chapter = std::atoi(row["Chapter"].c_str());
        s.stage = std::atoi(row["Stage"].c_str());
        s.last = std::atoi(row["LastStage"].c_str());
        s.fork = std::atoi(row["IsForks"].c_str()) != 0;
        s.ending = std::atoi(row["IsStoryEnd"].c_str()) != 0;
        for (int n = 1; row.hasColumn("Next" + std::to_string(n)); ++n) {
            const std::string& cell = row["Next" + std::to_string(n)];
            if (cell.empty())
                break;
            s.next.push_back(std::atoi(cell.c_str()));
        }
        stages[s.sid] = s;
    }
    if (!stages.count(1)) {
        error = "Stage01.csv has no stage 1 to root the map";
        return false;
    }
    return true;
}

// The tree by LastStage, children in their parent's Next order, then by Sid.
bool linkTree(std::map<int, Stage>& stages, std::string& error)
{
    for (auto& [sid, s] : stages) {
        if (sid == 1)
            continue;
        if (!stages.count(s.last)) {
            error = "stage " + std::to_string(sid) + " follows stage " + std::to_string(s.last) +
                    ", which is not in the table";
            return false;
        }
        stages[s.last].children.push_back(sid);
    }
    for (auto& [sid, s] : stages) {
        const std::vector<int>& order = s.next;
        std::stable_sort(s.children.begin(), s.children.end(), [&order](int a, int b) {
            const auto ia = std::find(order.begin(), order.end(), a);
            const auto ib = std::find(order.begin(), order.end(), b);
            return ia != ib ? ia < ib : a < b;
        });
    }
    // Every stage must hang from stage 1.
    std::vector<int> todo = {1};
    std::size_t seen = 0;
    while (!todo.empty()) {
        const int sid = todo.back();
        todo.pop_back();
        ++seen;
        for (int child : stages[sid].children)
            todo.push_back(child);
    }
    if (seen != stages.size()) {
        error = "some stages of Stage01.csv do not lead back to stage 1";
        return false;
    }
    return true;
}

// Where a line into a child starts: the fork button of a fork, else the stage's button.
Point exitPoint(const Stage& s);

// The trunk, up to the first fork, turns through the lanes (middle, right, middle, left) and
// reaches its fork in the middle lane; from there each branch keeps to a lane. A fork in the
// middle lane sends its branches left and right; one at a side keeps its first branch in its
// lane and sends the second to the middle, above the first when the fork is on the right.
void placeChain(std::map<int, Stage>& stages, int sid, Lane lane, double y);

void placeChildren(std::map<int, Stage>& stages, const Stage& s)
{
    const Point exit = exitPoint(s);
    if (!s.fork) {
        if (!s.children.empty())
            placeChain(stages, s.children.front(), s.lane, s.y + STEP);
        return;
    }
    const double y = exit.y + FORK_STEP - FORK_NODE;
    const std::vector<int>& c = s.children;
    if (c.empty())
        return;
    if (s.lane == MIDDLE) {
        placeChain(stages, c[0], LEFT, y);
        if (c.size() > 1)
            placeChain(stages, c[1], RIGHT, y);
    } else if (s.lane == LEFT) {
        placeChain(stages, c[0], LEFT, y);
        if (c.size() > 1)
            placeChain(stages, c[1], MIDDLE, y);
    } else {
        placeChain(stages, c[0], MIDDLE, y);
        if (c.size() > 1)
            placeChain(stages, c[1], RIGHT, y + LANE_STAGGER);
    }
}

void placeChain(std::map<int, Stage>& stages, int sid, Lane lane, double y)
{
    Stage& s = stages[sid];
    s.lane = lane;
    s.x = kLaneX[lane];
    s.y = y;
    placeChildren(stages, s);
}

void placeTrunk(std::map<int, Stage>& stages)
{
    std::vector<int> trunk = {1};
    while (!stages[trunk.back()].fork && stages[trunk.back()].children.size() == 1)
        trunk.push_back(stages[trunk.back()].children.front());
    const Lane turns[] = {MIDDLE, RIGHT, MIDDLE, LEFT};
    // The phase that brings the trunk's last stage to the middle lane.
    const std::size_t phase = (trunk.size() - 1) % 2;
    for (std::size_t i = 0; i < trunk.size(); ++i) {
        Stage& s = stages[trunk[i]];
        s.lane = turns[(i + phase) % 4];
        s.x = kLaneX[s.lane];
        s.y = BOTTOM + static_cast<double>(i) * STEP;
    }
    placeChildren(stages, stages[trunk.back()]);
}

// Stages of one lane stand a step apart, and the middle lane is never level with the right one.
bool checkLanes(const std::map<int, Stage>& stages, std::string& error)
{
    for (const auto& [a, s] : stages)
        for (const auto& [b, t] : stages) {
            if (b <= a)
                continue;
            const double apart = std::abs(s.y - t.y);
            const bool sameLane = s.lane == t.lane && apart < STEP - 1;
            const bool level = ((s.lane == MIDDLE && t.lane == RIGHT) || (s.lane == RIGHT && t.lane == MIDDLE)) &&
                               apart < LANE_STAGGER - 1;
            if (sameLane || level) {
                error = "the map has no room for stages " + std::to_string(a) + " and " + std::to_string(b) +
                        " side by side";
                return false;
            }
        }
    return true;
}

Point exitPoint(const Stage& s)
{
    return s.fork ? Point{s.x, s.y + FORK_NODE} : Point{s.x, s.y};
}

Json::Value dot(double cx, double cy, double r, const char* colour)
{
    Json::Value op;
    Json::Value& e = op["shape"]["ellipse"] = Json::Value(Json::arrayValue);
    for (double v : {cx, cy, r, r})
        e.append(std::round(v * 10) / 10);
    op["colour"] = colour;
    return op;
}

// A trail of dots in its picture (y down) from the stage below, at the bottom, to the next one
// at the top, on its left or its right: it leaves the first and comes into the second upright
// and crosses over in the middle, so on the map it rises out of one button and into the next,
// clear of the titles beside them. The picture is drawn the way the map shows it (no flip, so
// it stays on the renderer's plain-copy path); the reveal draws it in from the top-left corner.
Json::Value trailPicture(double w, double h, bool rightward, std::vector<Point>& samples)
{
    const double m = LINE_MARGIN;
    const Point p0 = rightward ? Point{m, h - m} : Point{w - m, h - m};
    const Point p3 = rightward ? Point{w - m, m} : Point{m, m};
    const Point p1{p0.x, p3.y}, p2{p3.x, p0.y};
    auto at = [&](double t) {
        const double u = 1 - t;
        return Point{u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                     u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
    };
    std::vector<Point> curve;
    double length = 0;
    Point previous = at(0);
    curve.push_back(previous);
    for (int i = 1; i <= 400; ++i) {
        const Point p = at(i / 400.0);
        length += std::hypot(p.x - previous.x, p.y - previous.y);
        curve.push_back(p);
        previous = p;
    }
    Json::Value picture;
    picture["size"] = Json::Value(Json::arrayValue);
    picture["size"].append(static_cast<int>(std::ceil(w)));
    picture["size"].append(static_cast<int>(std::ceil(h)));
    Json::Value& draw = picture["draw"] = Json::Value(Json::arrayValue);
    const int dots = std::max(2, static_cast<int>(length / DOT_GAP));
    std::vector<Point> centres;
    double walked = 0, next = 0;
    previous = curve.front();
    for (const Point& p : curve) {
        walked += std::hypot(p.x - previous.x, p.y - previous.y);
        previous = p;
        if (walked + 1e-9 >= next) {
            centres.push_back(p);
            next += length / dots;
        }
    }
    // Nothing under the buttons at the two ends: a faded button would show it.
    std::erase_if(centres, [&](const Point& c) {
        return std::hypot(c.x - p0.x, c.y - p0.y) < END_CLEARANCE || std::hypot(c.x - p3.x, c.y - p3.y) < END_CLEARANCE;
    });
    for (const Point& c : centres)
        draw.append(dot(c.x, c.y, 6.5, "#9a6a3c"));
    for (const Point& c : centres)
        draw.append(dot(c.x, c.y, 4.5, "#fff4dc"));
    samples = centres;
    return picture;
}

// The line sprite from a to b with its picture; samples come back in map space.
Json::Value lineNode(const std::string& name, const std::string& frame, Point a, Point b, Json::Value& pictures,
                     std::vector<std::pair<std::string, Point>>& mapSamples)
{
    const double w = std::abs(b.x - a.x) + 2 * LINE_MARGIN;
    const double h = std::abs(b.y - a.y) + 2 * LINE_MARGIN;
    std::vector<Point> samples;
    pictures["sheets"][SHEET][frame] = trailPicture(w, h, b.x >= a.x, samples);
    const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    for (const Point& p : samples)
        mapSamples.push_back({name, {mid.x + p.x - w / 2, mid.y + h / 2 - p.y}});
    Json::Value node;
    node["kind"] = "Sprite";
    node["name"] = name;
    node["picture"] = frame;
    node["position"] = pair(mid.x, mid.y);
    node["visible"] = false;
    node["z"] = -1;
    return node;
}

// Beside the button, at its middle: the map places a title by its box's width, and a box of
// one width for every title keeps them all the same distance from their buttons. The map moves
// a title right by its width and a little; a right-lane title's anchor lies that far and its
// box's width more to the right, so that it ends left of its button.
Json::Value titleNode(const std::string& name, bool ending, double buttonSize, Lane lane = LEFT)
{
    Json::Value text;
    text["kind"] = "Text";
    text["name"] = name;
    text["text"] = "";
    text["font"] = "vnkd.ttf";
    text["fontSize"] = 22;
    text["textColor"] = colour(59, 36, 18);
    const double width = ending ? ENDING_TITLE_WIDTH : TITLE_WIDTH;
    text["hAlign"] = lane == RIGHT ? "right" : "left";
    text["vAlign"] = "center";
    text["anchor"] = lane == RIGHT ? Json::Value(pair(2 + LEFT_TITLE_GAP / width, 0.5)) : pair(0.5, 0.5);
    text["position"] = pair(0, buttonSize / 2);
    text["size"] = ending ? pair(ENDING_TITLE_WIDTH, 84) : pair(TITLE_WIDTH, 30);
    return text;
}

Json::Value stageButton(const Stage& s)
{
    Json::Value button;
    button["kind"] = "Button";
    button["name"] = triple("StageBT_", s);
    button["position"] = pair(s.x, s.y);
    for (const char* state : {"normal", "pressed", "disabled"})
        button[state] = "stage_button_02.png";
    button["visible"] = false;
    button["touchEnabled"] = true;
    Json::Value& children = button["children"] = Json::Value(Json::arrayValue);
    Json::Value shine;
    shine["kind"] = "Sprite";
    shine["name"] = "BTSprite";
    shine["picture"] = "select_bt_shine.png";
    shine["position"] = pair(42, 60);
    children.append(shine);
    children.append(titleNode(triple("StageText_", s), false, 2 * BUTTON_RADIUS, s.lane));
    return button;
}

// The nodes of a fork or ending layout, to sit in the map under that stage's node.
bool innerNodes(const std::string& src, const char* file, Json::Value& out, std::string& error)
{
    Json::Value layout;
    if (!readJson(src + "/layouts/" + file, layout, error))
        return false;
    out = layout["node"]["children"];
    if (!out.isArray()) {
        error = std::string(file) + " has no nodes for the map";
        return false;
    }
    return true;
}

Json::Value* findByName(Json::Value& nodes, const std::string& name)
{
    for (Json::Value& node : nodes) {
        if (node["name"].asString() == name)
            return &node;
        if (node["children"].isArray())
            if (Json::Value* found = findByName(node["children"], name))
                return found;
    }
    return nullptr;
}

// Title widths on the map, from the English texts: letters at the title's font size, roughly.
constexpr double LETTER = 12.5;

std::map<int, double> titleWidths(const std::string& src, const std::map<int, Stage>& stages)
{
    std::map<int, double> widths;
    std::string text, error;
    if (!readText(src + "/csv/Texts.csv", text, error))
        return widths;
    Csv csv;
    csv.parse(withCrLf(text));
    csv.setHeader();
    std::map<std::string, std::string> english;
    for (unsigned r = 1; r < csv.size(); ++r)
        if (csv[r].hasColumn("EN"))
            english[csv[r]["TID"]] = csv[r]["EN"];
    for (const auto& [sid, s] : stages) {
        const std::string id = (s.ending ? "TITLE_TEXT_END_" : "TITLE_TEXT_") + std::to_string(sid);
        widths[sid] = static_cast<double>(english[id].size()) * LETTER;
    }
    return widths;
}

struct Box {
    double left, bottom, right, top;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// Titles hang below their buttons from the left edge; none may lie on another button, another
// title or a line. Reported, not fatal: the pack still builds.
void checkTitles(const std::map<int, Stage>& stages, const std::map<int, double>& widths,
                 const std::vector<std::pair<std::string, Point>>& trail)
{
    std::vector<std::pair<int, Box>> titles, buttons;
    for (const auto& [sid, s] : stages) {
        const double w = widths.count(sid) ? widths.at(sid) : 0;
        const double box = s.ending ? ENDING_TITLE_WIDTH : TITLE_WIDTH;
        const double lines = s.ending ? std::ceil(w / ENDING_TITLE_WIDTH) : 1;
        const double buttonLeft = s.x - (s.ending ? ENDING_BUTTON_SIZE / 2 : BUTTON_RADIUS);
        const double slide = box / std::max(1.0, w / LETTER);
        const double left =
            s.lane == RIGHT ? buttonLeft + slide - LEFT_TITLE_GAP - std::min(w, box) : buttonLeft + box / 2 + slide;
        const double right = left + std::min(w, box);
        titles.push_back({sid, {left, s.y - 14 * lines, right, s.y + 14 * lines}});
        buttons.push_back({sid, {s.x - BUTTON_RADIUS, s.y - BUTTON_RADIUS, s.x + BUTTON_RADIUS, s.y + BUTTON_RADIUS}});
        if (s.fork)
            buttons.push_back({sid,
                               {s.x - BUTTON_RADIUS, s.y + FORK_NODE - BUTTON_RADIUS, s.x + BUTTON_RADIUS,
                                s.y + FORK_NODE + BUTTON_RADIUS}});
    }
    for (const auto& [sid, title] : titles) {
        for (const auto& [other, button] : buttons)
            if (other != sid && title.overlaps(button))
                std::fprintf(stderr, "content_tool: map: the title of stage %d lies on the button of stage %d\n", sid,
                             other);
        for (const auto& [other, box] : titles)
            if (other > sid && title.overlaps(box))
                std::fprintf(stderr, "content_tool: map: the titles of stages %d and %d overlap\n", sid, other);
        std::string crossed;
        for (const auto& [line, p] : trail)
            if (line != crossed && title.overlaps({p.x - 6, p.y - 6, p.x + 6, p.y + 6})) {
                crossed = line;
                std::fprintf(stderr, "content_tool: map: %s crosses the title of stage %d\n", line.c_str(), sid);
            }
    }
}

struct Obstacle {
    double x, y, r;
};

bool clear(const std::vector<Obstacle>& obstacles, double x, double y, double r)
{
    for (const Obstacle& o : obstacles)
        if (std::hypot(o.x - x, o.y - y) < o.r + r)
            return false;
    return true;
}

} // namespace

bool buildMap(const std::string& src, const std::string& layoutDir, Json::Value& pictures, std::string& error)
{
    std::map<int, Stage> stages;
    if (!readStages(src, stages, error) || !linkTree(stages, error))
        return false;
    placeTrunk(stages);
    if (!checkLanes(stages, error))
        return false;

    Json::Value forkNodes, endingNodes;
    if (!innerNodes(src, "choose_choice_bt.json", forkNodes, error) ||
        !innerNodes(src, "choose_storyend_bt.json", endingNodes, error))
        return false;

    Json::Value scroll;
    scroll["kind"] = "ScrollView";
    scroll["name"] = "SelectScroll";
    scroll["size"] = Json::Value(Json::arrayValue);
    scroll["size"].append("100%");
    scroll["size"].append("100%");
    scroll["direction"] = "both";
    scroll["bounce"] = true;
    scroll["inertia"] = true;
    scroll["scrollBar"] = false;
    scroll["touchEnabled"] = true;
    Json::Value& nodes = scroll["children"] = Json::Value(Json::arrayValue);

    std::vector<Obstacle> obstacles;
    std::vector<std::pair<std::string, Point>> trail;
    double top = 0;
    for (auto& [sid, s] : stages) {
        top = std::max(top, s.y);
        obstacles.push_back({s.x, s.y, BUTTON_RADIUS + 26});
        // The title beside the button.
        const double titleWidth = s.ending ? ENDING_TITLE_WIDTH : TITLE_WIDTH;
        const double side = s.lane == RIGHT ? -1 : 1;
        for (double dx = 0; dx <= titleWidth; dx += 30)
            obstacles.push_back({s.x + side * (BUTTON_RADIUS + 16 + dx), s.y, 26});
        if (s.ending) {
            Json::Value ending;
            ending["name"] = triple("StageNode_", s);
            ending["position"] = pair(s.x, s.y);
            ending["children"] = endingNodes;
            Json::Value* button = findByName(ending["children"], "StoryEndBt");
            if (!button) {
                error = "choose_storyend_bt.json has no \"StoryEndBt\"";
                return false;
            }
            (*button)["children"].append(titleNode(triple("StageText_", s), true, ENDING_BUTTON_SIZE, s.lane));
            nodes.append(ending);
        } else {
            nodes.append(stageButton(s));
        }
        if (s.fork) {
            const Point at = exitPoint(s);
            Json::Value fork;
            fork["name"] = triple("ForksNode_", s);
            fork["position"] = pair(at.x, at.y);
            fork["children"] = forkNodes;
            nodes.append(fork);
            obstacles.push_back({at.x, at.y, BUTTON_RADIUS + 26});
            nodes.append(
                lineNode(triple("ForksLine_", s), triple("fork_line_", s, ".png"), {s.x, s.y}, at, pictures, trail));
        }
        if (sid != 1) {
            const Stage& from = stages[s.last];
            nodes.append(lineNode(triple("StageLine_", s), triple("line_", s, ".png"), exitPoint(from), {s.x, s.y},
                                  pictures, trail));
        }
    }
    for (const auto& [line, p] : trail)
        obstacles.push_back({p.x, p.y, 14});
    checkTitles(stages, titleWidths(src, stages), trail);
    const double height = top + ABOVE_TOP;

    // The link to the maker's previous game, beside stage 1.
    const Stage& first = stages[1];
    Json::Value link;
    link["kind"] = "Button";
    link["name"] = "StageBT_vnk1";
    // Its title hangs centred below it, as wide as two lanes.
    const double linkX = first.x > MAP_WIDTH / 2 ? 150 : MAP_WIDTH - 150;
    link["position"] = pair(linkX, BOTTOM - 70);
    for (const char* state : {"normal", "pressed", "disabled"})
        link[state] = "select_link_bt.png";
    link["visible"] = false;
    link["touchEnabled"] = true;
    Json::Value linkText = titleNode("StageText_vnk1", false, 80);
    linkText["anchor"] = pair(0.5, 1);
    linkText["position"] = pair(40, -4);
    linkText["size"] = pair(260, 30);
    linkText["hAlign"] = "center";
    link["children"].append(linkText);
    nodes.append(link);
    obstacles.push_back({linkX, BOTTOM - 70, 120});

    // Scenery: the same scattering on every build.
    uint32_t seed = 20240611u;
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    int placed = 0;
    for (int i = 0; i < SCENERY_TRIES && placed < SCENERY_MOST; ++i) {
        const int kind = static_cast<int>(random() * (sizeof kScenery / sizeof kScenery[0]));
        const double r = kSceneryRadius[kind];
        const double x = 30 + random() * (MAP_WIDTH - 60);
        const double y = 40 + random() * (height - 80);
        if (!clear(obstacles, x, y, r))
            continue;
        Json::Value deco;
        deco["kind"] = "Sprite";
        deco["name"] = "Scenery_" + std::to_string(++placed);
        deco["picture"] = kScenery[kind];
        deco["position"] = pair(x, y);
        deco["z"] = -2;
        nodes.append(deco);
        obstacles.push_back({x, y, r + SCENERY_ROOM});
    }

    scroll["innerSize"] = pair(MAP_WIDTH, height);
    Json::Value layout;
    layout["node"]["name"] = "ChooseRoot";
    layout["node"]["size"] = pair(640, 1136);
    layout["node"]["children"].append(scroll);
    return makeDirs(layoutDir, error) &&
           writeText(layoutDir + "/choose_ui.csb", Json::StyledWriter().write(layout), error);
}
