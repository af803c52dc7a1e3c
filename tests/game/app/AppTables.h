#pragma once

#include "engine/platform/Data.h"
#include "game/data/EncryptUtil.h"
#include "tests/support/TempDir.h"

#include <string>

namespace apptest {

// The tables without which the game stops at start-up: one colour and the first stage's
// object table; the stage table too unless the test writes its own.
inline void writeRequiredTables(const test::TempDir& resources, bool withStageTable = true)
{
    const auto encrypted = [&resources](const std::string& name, const std::string& text) {
        EncryptUtil::writeToFile(engine::Data::fromString(text), resources.file("csv/" + name), true);
    };
    if (withStageTable)
        encrypted("Stage01.csv", "Sid,Collection,Chapter,Stage,SpecifiedStep,Parts,HavePuzzle,LastStage,IsForks,"
                                 "IsStoryEnd,ResGroup,Next1\r\n1,1,1,1,10,1,0,0,0,0,,\r\n");
    encrypted("GameColor.csv", "ID,BlockColor,ColorR,ColorG,ColorB,IsPrimary,Member1,Member2,PrimaryColorR,"
                               "PrimaryColorG,PrimaryColorB,MoveUpSound\r\nred,1,250,0,0,1,,,120,0,0,\r\n");
    encrypted("StageObj_01_01_01.csv", "ID,NameInCsb,ColorID,Adjacent1,IsExchg,InPart,PuzzleName\r\na,a,red,,0,1,\r\n");
}

} // namespace apptest
