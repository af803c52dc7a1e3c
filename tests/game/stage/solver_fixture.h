#pragma once

#include "game/stage/BlockObj.h"
#include "game/stage/StageAlgorithm.h"
#include "tests/game/stage/ResFiles.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace solvertest {

// Primaries red, blue and yellow mix into purple, green and orange; white, grey, "10" and "2"
// are plain.
inline std::string colourTable()
{
    return stagetest::csv({"ID,BlockColor,ColorR,ColorG,ColorB,IsPrimary,Member1,Member2,PrimaryColorR,"
                           "PrimaryColorG,PrimaryColorB,MoveUpSound",
                           "red,1,250,0,0,1,,,120,0,0,", "blue,2,0,0,250,1,,,0,0,120,",
                           "yellow,3,250,250,0,1,,,120,120,0,", "purple,4,128,0,128,0,red,blue,0,0,0,",
                           "green,5,0,200,0,0,blue,yellow,0,0,0,", "orange,6,250,128,0,0,yellow,red,0,0,0,",
                           "white,7,255,255,255,0,,,0,0,0,", "grey,8,128,128,128,0,,,0,0,0,",
                           "10,9,10,10,10,0,,,0,0,0,", "2,10,2,2,2,0,,,0,0,0,"});
}

inline BlockObj::Obj block(std::string id, std::string colour, std::vector<std::string> adjacents, int part = 1,
                           bool marked = false)
{
    BlockObj::Obj obj;
    obj.ID = std::move(id);
    obj.ColorID = std::move(colour);
    obj.adjacents = std::move(adjacents);
    obj.InPart = part;
    obj.IsExchg = marked;
    return obj;
}

inline BlockObj::Obj marked(std::string id, std::string colour, std::vector<std::string> adjacents)
{
    return block(std::move(id), std::move(colour), std::move(adjacents), 1, true);
}

inline StageCfg row(int parts, int sid = 1)
{
    StageCfg cfg;
    cfg.Sid = sid;
    cfg.Collection = 1;
    cfg.Chapter = 1;
    cfg.Stage = sid;
    cfg.SpecifiedStep = 9;
    cfg.Parts = parts;
    return cfg;
}

// Moves as "dyer>dyed" texts, so that a whole solution compares in one line.
inline std::vector<std::string> moves(const std::vector<std::vector<DyeParts>>& parts)
{
    std::vector<std::string> texts;
    for (const auto& part : parts)
        for (const DyeParts& move : part)
            texts.push_back(move.dyerID + ">" + move.dyedID);
    return texts;
}

// The colour table in a resource root of the test's own; nothing else is needed to solve.
class SolverTest : protected stagetest::ResFiles, public test::AppHarnessTest {
protected:
    SolverTest() : test::AppHarnessTest(ResFiles::root()) {}

    void SetUp() override
    {
        stagetest::useRoot(root());
        encrypted("GameColor.csv", colourTable());
    }
};

} // namespace solvertest
