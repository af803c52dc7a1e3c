// The collection table "Collection_01.csv" (encrypted), one the game can do without: any file
// gives its rows, or none, and never stops the game.
#include "game/map/CollectMgr.h"
#include "tests/fuzz/TableFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::check(fuzz::readTable("Collection_01.csv", true, data, size, [] { CollectMgr::readRows(); }),
                "an optional table never ends the game");
    return 0;
}
