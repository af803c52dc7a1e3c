#pragma once

#include "content/tool/Raster.h"

#include <json/json.h>

#include <string>

// Where the "stage" op finds what it paints: the stage definitions "stage_CC_HH_SS.json" and
// the display colours ("#rrggbb") of the colour table by colour id.
struct PictureSources {
    std::string stagesDir;
    Json::Value colours = Json::Value(Json::objectValue);
};

// A picture from JSON: {"size": [w, h], "draw": [op, ...]} with the ops, in painting order,
//   {"gradient": ["#top", "#bottom"]}     {"shape": <Shape>, "colour": "#rrggbb[aa]"}
//   {"stage": "CC_HH_SS", "solved": colour id, "box": [left, top, w, h]}
// the last being that stage's picture fitted into the box, every block in the one colour the
// finished stage shows. False with a message on a bad definition.
bool drawPicture(const Json::Value& definition, const PictureSources& sources, Raster& out, std::string& error);

// Every picture and sheet of the pack's picture list:
//   {"pictures": {"res/x.png": picture, ...}, "sheets": {"res/common/group": {"frame.png": picture, ...}}}
// written under outDir.
bool buildPictures(const Json::Value& list, const PictureSources& sources, const std::string& outDir,
                   std::string& error);
