#pragma once

#include <string>
#include <vector>

// One row of the stage table "Stage01.csv". A default-constructed row is the zero row that
// lookups return when they find nothing.
struct StageCfg {
    int Sid = 0;
    int Collection = 0;
    int Chapter = 0;
    int Stage = 0;
    int SpecifiedStep = 0;
    int Parts = 0;
    bool HavePuzzle = false;
    int LastStage = 0;
    bool IsForks = false;
    bool IsStoryEnd = false;
    // The stage's own texture group (column "ResGroup"), loaded after the shared groups.
    std::string ResGroup;
    // Sids of the following stages, from the columns "Next1", "Next2", ... up to the first
    // empty cell.
    std::vector<int> Next;
};
