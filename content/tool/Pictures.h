#pragma once

#include "content/tool/Raster.h"

#include <json/json.h>

#include <string>

// A picture from JSON: {"size": [w, h], "draw": [op, ...]} with the ops, in painting order,
//   {"gradient": ["#top", "#bottom"]}     {"shape": <Shape>, "colour": "#rrggbb[aa]"}
// False with a message on a bad definition.
bool drawPicture(const Json::Value& definition, Raster& out, std::string& error);

// Every picture and sheet of the pack's picture list:
//   {"pictures": {"res/x.png": picture, ...}, "sheets": {"res/common/group": {"frame.png": picture, ...}}}
// written under outDir.
bool buildPictures(const Json::Value& list, const std::string& outDir, std::string& error);
