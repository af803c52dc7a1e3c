#pragma once

#include <json/json.h>

#include <functional>
#include <string>

// A filled outline read from JSON (coordinates in pixels, y down):
//   {"ellipse": [cx, cy, rx, ry]}            {"rect": [left, top, w, h, radius]}
//   {"polygon": [x1, y1, x2, y2, ...]}        {"star": [cx, cy, outer, inner, points]}
//   {"heart": [cx, cy, size]}                 {"union": [shape, shape, ...]}
struct Shape {
    std::function<bool(double x, double y)> inside;
    // Bounding box, whole pixels.
    int left = 0, top = 0, right = 0, bottom = 0;
};

// False with a message for an unknown kind or a wrong number of values.
bool parseShape(const Json::Value& value, Shape& out, std::string& error);
