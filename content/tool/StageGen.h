#pragma once

#include <json/json.h>

#include <string>

struct StageOutput {
    std::string csvDir;     // object tables
    std::string sheetDir;   // the stage's sheet
    std::string layoutDir;  // the stage layout
    std::string previewDir; // tinted previews; empty for none
};

// Builds one stage from its definition (see content/README.md): the block pictures cut
// from the picture by a Voronoi partition of each part's outline, packed into the sheet
// "blocks_CC_HH_SS"; the layout "stage_CC_HH_SS.csb"; the object table
// "StageObj_CC_HH_SS.csv" with adjacency from shared borders. key is "CC_HH_SS".
// colours maps colour ids to "#rrggbb" for the preview.
bool buildStage(const std::string& key, const Json::Value& definition, const Json::Value& colours,
                const StageOutput& out, std::string& error);
