#pragma once

#include <string>

// One row of the colour table "GameColor.csv". A default-constructed row is the empty row that
// lookups return for an id that is not in the table.
struct ColorCfg {
    std::string ID;
    int BlockColor = 0;
    int ColorR = 0;
    int ColorG = 0;
    int ColorB = 0;
    bool IsPrimary = false;
    std::string Member1;
    std::string Member2;
    int PrimaryColorR = 0;
    int PrimaryColorG = 0;
    int PrimaryColorB = 0;
    std::string MoveUpSound;
};
