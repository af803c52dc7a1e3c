// The colour table "GameColor.csv" (encrypted): any file gives its colours or a data error.
#include "game/stage/GameColorMgr.h"
#include "tests/fuzz/TableFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::readTable("GameColor.csv", true, data, size, [] { GameColorMgr::readColors(); });
    return 0;
}
