#pragma once

#include <json/json.h>

#include <string>

// The stage map "choose_ui.csb", generated from the stage table: every row's button (an
// ending's node, a fork's node) placed on a tree that rises from stage 1 and splits at the
// forks, the lines between them, and scenery scattered clear of the path. The line pictures
// join the map's sheet in pictures (the tool's picture list, before it is built).
//   src: the content folder (csv/Stage01.csv, layouts/choose_choice_bt.json and
//        layouts/choose_storyend_bt.json, whose nodes each fork and ending node holds)
//   layoutDir: where choose_ui.csb goes
bool buildMap(const std::string& src, const std::string& layoutDir, Json::Value& pictures, std::string& error);
