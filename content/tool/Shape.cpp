/*
 * Turns a one-member JSON object into a bounding box and a point test. The member's name picks a
 * branch of parseShape, which checks its arguments with numbers before it fills the result. Stars
 * and hearts are first sampled into vertices, so they share polygonShape with plain polygons,
 * while a union parses its parts recursively. The result is written only once parsing has
 * succeeded, and each test keeps its own copy of its data, independent of the JSON.
 */
#include "content/tool/Shape.h"

#include "content/tool/Raster.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A count of 0 accepts an array of any length, even an empty one, so that caller must check the
// size itself. After a failure, out may hold the values read so far.
bool numbers(const Json::Value& value, std::size_t count, std::vector<double>& out, std::string& error)
{
    out.clear();
    if (!value.isArray() || (count != 0 && value.size() != count)) {
        error = "expected " + std::to_string(count) + " numbers";
        return false;
    }
    for (const Json::Value& v : value) {
        if (!v.isNumeric()) {
            error = "expected numbers";
            return false;
        }
        out.push_back(v.asDouble());
    }
    return true;
}

void setBox(Shape& s, double l, double t, double r, double b)
{
    // Rounding outwards keeps partly covered pixels in the box: 10.4 to 20.2 becomes 10 to 21, and
    // -0.5 becomes -1 where a plain cast would give 0.
    s.left = static_cast<int>(std::floor(l));
    s.top = static_cast<int>(std::floor(t));
    s.right = static_cast<int>(std::ceil(r));
    s.bottom = static_cast<int>(std::ceil(b));
}

// Needs at least one x, y pair, since the first one starts the box.
Shape polygonShape(std::vector<double> xy)
{
    Shape s;
    double l = xy[0], r = xy[0], t = xy[1], b = xy[1];
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        l = std::min(l, xy[i]);
        r = std::max(r, xy[i]);
        t = std::min(t, xy[i + 1]);
        b = std::max(b, xy[i + 1]);
    }
    setBox(s, l, t, r, b);
    // Moved only after the box has been measured; copies of the shape then share one vertex list.
    auto points = std::make_shared<std::vector<double>>(std::move(xy));
    s.inside = [points](double x, double y) { return insidePolygon(x, y, *points); };
    return s;
}

} // namespace

bool parseShape(const Json::Value& value, Shape& out, std::string& error)
{
    if (!value.isObject() || value.size() != 1) {
        error = "a shape is an object with one member";
        return false;
    }
    const std::string kind = value.getMemberNames()[0];
    const Json::Value& args = value[kind];
    std::vector<double> n;
    if (kind == "ellipse") {
        if (!numbers(args, 4, n, error))
            return false;
        // Radii reach both ways from the centre: [100, 50, 30, 20] gives the box 70, 30 to 130,
        // 70.
        setBox(out, n[0] - n[2], n[1] - n[3], n[0] + n[2], n[1] + n[3]);
        out.inside = [n](double x, double y) { return insideEllipse(x, y, n[0], n[1], n[2], n[3]); };
        return true;
    }
    if (kind == "rect") {
        if (!numbers(args, 5, n, error))
            return false;
        setBox(out, n[0], n[1], n[0] + n[2], n[1] + n[3]);
        out.inside = [n](double x, double y) { return insideRoundedRect(x, y, n[0], n[1], n[2], n[3], n[4]); };
        return true;
    }
    if (kind == "polygon") {
        if (!numbers(args, 0, n, error))
            return false;
        // Six values make three x, y pairs; an odd count would leave an x without its y.
        if (n.size() < 6 || n.size() % 2 != 0) {
            error = "a polygon needs at least three points";
            return false;
        }
        out = polygonShape(n);
        return true;
    }
    if (kind == "star") {
        if (!numbers(args, 5, n, error))
            return false;
        const int points = static_cast<int>(n[4]);
        std::vector<double> xy;
        for (int i = 0; i < 2 * points; ++i) {
            // Starts straight up, as y grows downwards, and alternates outer and inner vertices: 5
            // points give 10 vertices, 36 degrees apart.
            const double angle = -M_PI / 2 + i * M_PI / points;
            const double radius = i % 2 == 0 ? n[2] : n[3];
            xy.push_back(n[0] + radius * std::cos(angle));
            xy.push_back(n[1] + radius * std::sin(angle));
        }
        out = polygonShape(xy);
        return true;
    }
    if (kind == "heart") {
        if (!numbers(args, 3, n, error))
            return false;
        std::vector<double> xy;
        for (int i = 0; i < 96; ++i) {
            const double t = 2 * M_PI * i / 96;
            const double hx = 16 * std::pow(std::sin(t), 3);
            const double hy = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            // The curve spans 16 to each side and 17 down to its tip, so dividing by 17 puts the
            // tip half the size below the centre. Size 34 gives a heart 32 wide. The y term is
            // subtracted because the curve's y points up.
            xy.push_back(n[0] + hx / 17 * n[2] / 2);
            xy.push_back(n[1] - hy / 17 * n[2] / 2);
        }
        out = polygonShape(xy);
        return true;
    }
    if (kind == "union") {
        if (!args.isArray() || args.empty()) {
            error = "a union needs shapes";
            return false;
        }
        std::vector<Shape> parts;
        for (const Json::Value& part : args) {
            Shape s;
            if (!parseShape(part, s, error))
                return false;
            parts.push_back(std::move(s));
        }
        // Starts from a real part, because the default zeros would stretch the box to the origin.
        out.left = parts[0].left;
        out.top = parts[0].top;
        out.right = parts[0].right;
        out.bottom = parts[0].bottom;
        for (const Shape& s : parts) {
            out.left = std::min(out.left, s.left);
            out.top = std::min(out.top, s.top);
            out.right = std::max(out.right, s.right);
            out.bottom = std::max(out.bottom, s.bottom);
        }
        out.inside = [parts](double x, double y) {
            return std::any_of(parts.begin(), parts.end(), [&](const Shape& s) { return s.inside(x, y); });
        };
        return true;
    }
    error = "unknown shape \"" + kind + "\"";
    return false;
}
