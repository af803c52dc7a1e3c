#pragma once

#include "content/tool/Shape.h"

#include <json/json.h>

#include <set>
#include <string>
#include <vector>

// One block of a stage definition: its seed point in picture pixels (y down) and its flags.
struct StageBlock {
    std::string id, name, colour, slotName;
    double seedX = 0, seedY = 0;
    int part = 0; // 1-based
    bool exchange = false;
    bool hasSlot = false;
    double slotX = 0, slotY = 0;
    // Crop of the cell in picture pixels.
    int left = 0, top = 0, right = -1, bottom = -1;
    std::set<int> neighbours;
};

// A stage definition read: the picture's size, its outlines and its blocks.
struct StagePlan {
    int width = 0, height = 0;
    std::vector<Shape> parts;
    std::vector<StageBlock> blocks;
};

// What a pixel of a stage picture holds.
struct CellPixel {
    int label = -1; // block index at the pixel centre, -1 outside every part
    int owner = -1; // block whose picture the pixel's alpha belongs to
    float alpha = 0;
    float shade = 1;
};

// size, parts and blocks of a stage definition; false with a message on a bad one.
bool readStagePlan(const Json::Value& definition, StagePlan& out, std::string& error);

// The blocks' cells on a grid of gridWidth x gridHeight pixels whose pixel (x, y) covers the
// picture from (x, y) / scale + origin: each block is the part of its outline nearer to its
// seed than to any other seed of that part (a Voronoi cell), with a thin transparent seam to
// its neighbours and a bevel a little darker towards the seams, both in grid pixels.
std::vector<CellPixel> cutCells(const StagePlan& plan, int gridWidth, int gridHeight, double scale, double originX,
                                double originY);
